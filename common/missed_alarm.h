// A sequence that ended unheard. A wake-up handled after the last instant of a channel's
// snooze grid and the alarm's length (the program closed, the machine off or asleep, the
// clock set forward) finds an alarm that would have stopped by itself: it does not sound
// hours late; the person is told instead.
#pragma once

#include "settings.h"
#include "windows.h"

// When channel `c`'s sequence would have ended by itself, as a real instant: the last
// instant of its grid plus AlarmLengthSec. Invalid when there is no such instant (none
// due, or a damaged store's grid beyond any date).
DateTime SequenceEndUtc(const AppSettings& settings, AlarmChannel c);
// Whether `nowUtc` is past that end: the sequence is over, none of it to be sounded.
bool SequenceEndedBy(const AppSettings& settings, AlarmChannel c, const DateTime& nowUtc);

// The wake path's sounding of channel AlarmNextCh, just moved on along its grid (a
// sequence that ended unheard is used up there, its instant the grid's last): the alarm,
// or for an ended sequence no sound and one desktop notification that stays until the
// person closes it. The channel is used up then, so later wake-ups tell it no more.
void SoundUnlessEnded(HWND panel, const AppSettings& settings);
