// Telling the person that settings cannot be kept. A save that fails is said in a box on
// the user-interface thread as soon as it failed, whichever thread wrote it, and once
// until a save lands again; at the program's end, changes that never reached the disk are
// said before the window goes.
#pragma once

#include <string>

namespace ce::registry {

// Any thread, after each write of the store file; `why` says what went wrong.
void NoteSaveOutcome(bool landed, const std::string& why);
// User-interface thread: from now on a failure noted on another thread wakes the core's
// wait (a watched descriptor), which then tells it. Stop ends that.
void WatchFailuresFromOtherThreads();
void StopWatchingFailuresFromOtherThreads();
// User-interface thread, with no registry lock held (the box runs a message loop): the
// box, when a failed save has not been told yet.
void TellUntoldFailure();
// User-interface thread, at the program's end, after every queued save was written:
// false when the last save did not land, said on standard error and in the box (unless
// the box has said so since that save failed).
bool TellLostChangesAtEnd();

}  // namespace ce::registry
