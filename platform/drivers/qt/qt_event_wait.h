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
// Drops the descriptor watchers and the deadline's timer (shutdown).
void StopEventWait();

// While a loop that Qt runs by itself holds control (a menu's drop-down, a drag, a
// context menu in a chooser), the wait above cannot return: the same timer and
// descriptor notifiers then serve the core from that loop, as the program's loop would
// (posted messages, due timers, readable descriptors, the display), leaving a person's
// input queued and a quit for the program's loop (an open menu is closed for it).

}  // namespace ce::qt
