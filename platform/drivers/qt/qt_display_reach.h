// Whether the display Qt would connect to answers, asked before Qt is brought up.
#pragma once

#include <string>

namespace ce::qt {

// Empty when the display Qt will use answers (or needs no server, as offscreen); else
// the variables that name the unreachable display, for the message. With no platform
// chosen and only a Wayland server answering, chooses Wayland for Qt.
std::string UnreachableDisplay();
// Closes the connection the look at the X server kept open; call once Qt has its own.
void ReleaseDisplayProbe();

}  // namespace ce::qt
