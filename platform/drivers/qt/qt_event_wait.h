// The core's wait for events, on Qt's event loop.
#pragma once

#include <cstdint>

namespace ce::qt {

// Runs Qt's event loop until a person's input was delivered to the core, a watched
// descriptor became readable, Wake() was called, or the monotonic clock reached
// `deadlineMs` (-1: no deadline).
void WaitEvents(int64_t deadlineMs);
// Safe from any thread and from signal handlers' helper threads.
void Wake();
// Drops the descriptor watchers (shutdown).
void StopWatchingDescriptors();

}  // namespace ce::qt
