// The program's one wake-up entry with the run-at-time service.
#pragma once

#include "settings.h"
#include "windows.h"

// Replaces the wake-up entry by one 3 seconds before the earliest due channel and records
// that channel in AlarmNextCh; `hwnd` owns the message box of a refused entry. The panel's
// own timer IDT_WAKE_BACKUP is set a second after the time the wake-up would sound that
// channel, so the alarm rings even when the service never wakes the program.
void ScheduleWakeUp(HWND hwnd, AppSettings& settings);

// A wake-up arrived since the last ScheduleWakeUp: its wake timer sounds the alarm, not
// the panel's own timer.
void NoteWakeUpArrived();
bool WakeUpArrivedSinceScheduled();
// The panel's own timer ran out more than a second after its time (the machine slept, or
// the clock went forward past it): the service, which wakes at the same moment, delivers
// its missed entry first. The timer is set once more, for the wake timer's delay and a
// second from now; true when it was.
bool PutOffLateWakeBackup(HWND hwnd);

// Whether channel `c` may sound now: on, with repeats left, and due within
// kWakeToleranceSec (or past). A stray wake-up (a start by hand, a stale or late entry)
// must not sound a channel that is off, used up or not due yet.
bool IsDueNow(const AppSettings& settings, AlarmChannel c);
// Milliseconds from now to `due` (0 or less once it has come), from one reading of the
// clock: DateTime keeps whole seconds only.
int64_t MsUntil(const DateTime& due);

// When channel `c` is next due, as a real instant in UTC; invalid when it has no instant.
// A countdown's instant is kept in UTC; a clock's is a wall-clock time, read by the zone.
DateTime ChannelDueUtc(const AppSettings& settings, AlarmChannel c);

// Asks the service to start the program at the real instant `utc`. The countdown asks for
// that instant; the clock for the wall-clock time it shows then, which the service reads
// again if the zone changes. False when refused.
bool RequestWakeUpAt(LPCWSTR app, const DateTime& utc);

// At a start that is not a wake-up, and after a resume: puts the entry back in agreement
// with the records loaded (the choice above) and saves the channel it chose, whatever a run
// killed in the middle of a change left with the service. One request replaces the entry
// (or removes it when no channel is due), so the service is not started twice for it.
void RestoreWakeUp(HWND hwnd, AppSettings& settings);
