// The X server's screen saver and display power, as far as the shell needs them. Each call
// makes its own short connection to DISPLAY; X errors are trapped, never fatal. Kept apart
// from the layer's headers because X11's types clash with the handheld's.
#pragma once

#include <optional>

namespace ce::shell {

enum class X11PowerLevel { On, Standby, Suspend, Off };

// Resets the idle timer and ends an active screen saver; false without a display.
bool X11ResetScreenSaver();
// Whether the server has DPMS and the screen is capable of it.
bool X11HasDpms();
// The present level (On when DPMS is disabled); nothing without DPMS.
std::optional<X11PowerLevel> X11GetPowerLevel();
// Forces a level (on also ends the screen saver); false without DPMS or on an X error.
bool X11SetPowerLevel(X11PowerLevel level);

}  // namespace ce::shell
