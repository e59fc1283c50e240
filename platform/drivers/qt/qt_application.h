// The one QApplication of the process, brought up on first use.
#pragma once

namespace ce::qt {

// Creates the QApplication unless it exists. Without any display it says so once on
// standard error and ends the process with status 1, as Qt does when the display goes.
// Called by the driver's entry points that need Qt, never by init: a start that only
// hands its command line to the running instance never connects to the display.
void EnsureApplication();
// Whether this process has brought Qt up.
bool ApplicationStarted();

}  // namespace ce::qt
