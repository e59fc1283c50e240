// The snooze grid of a channel's sequence: the instants due, due + interval, due + 2
// intervals, ... up to the sequence's count.
#pragma once

#include "datetime.h"
#include "windows.h"

// Moves the sequence on after the sounding of repeat `repeat` (0-based) due at `due`. A
// wake-up that came late (the program closed, the machine asleep, the clock set forward)
// sounds once: the repeats whose instants passed by `now` count as used, and the next is
// the first instant of the grid after `now`. False, with nothing changed, when no repeat
// is left (or the interval is none).
bool StepSnoozeGrid(LONG& repeat, DateTime& due, LONG intervalMin, LONG maxRepeat, const DateTime& now);
