// The snooze grid of a channel's sequence: the instants due, due + interval, due + 2
// intervals, ... up to the sequence's count.
#pragma once

#include "datetime.h"
#include "windows.h"

// Moves the sequence on after the sounding of repeat `repeat` (0-based) due at `due`. A
// wake-up that came late (the program closed, the machine asleep, the clock set forward)
// sounds once: the repeats whose instants passed by `now` count as used, and the next is
// the first instant of the grid after `now`. False when no repeat is left (or the interval
// is none): `repeat` is unchanged and `due` is the grid's last instant, the one this
// sounding stands for.
bool StepSnoozeGrid(LONG& repeat, DateTime& due, LONG intervalMin, LONG maxRepeat, const DateTime& now);

// The last instant of the grid on which `due` is repeat `repeat` (0-based) of `maxRepeat`:
// `due` itself when no repeat follows or the interval is none; invalid when the grid runs
// past what a date can hold (a damaged store).
DateTime LastGridInstant(const DateTime& due, LONG repeat, LONG intervalMin, LONG maxRepeat);
