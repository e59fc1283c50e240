// The program's one wake-up entry with the run-at-time service.
#pragma once

#include "settings.h"
#include "windows.h"

// Replaces the wake-up entry by one 3 seconds before the earliest due channel and records
// that channel in AlarmNextCh; `hwnd` owns the message box of a refused entry.
void ScheduleWakeUp(HWND hwnd, AppSettings& settings);

// When channel `c` is next due, as a real instant in UTC; invalid when it has no instant.
// A countdown's instant is kept in UTC; a clock's is a wall-clock time, read by the zone.
DateTime ChannelDueUtc(const AppSettings& settings, AlarmChannel c);

// Asks the service to start the program at the real instant `utc`. The countdown asks for
// that instant; the clock for the wall-clock time it shows then, which the service reads
// again if the zone changes. False when refused.
bool RequestWakeUpAt(LPCWSTR app, const DateTime& utc);

// At a start that is not a wake-up: puts the entry back in agreement with the records
// loaded (the choice above) and saves the channel it chose, whatever a run killed in the
// middle of a change left with the service.
void RestoreWakeUp(HWND hwnd, AppSettings& settings);
