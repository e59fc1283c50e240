// The program's one wake-up entry with the run-at-time service.
#pragma once

#include "settings.h"
#include "windows.h"

// Replaces the wake-up entry by one 3 seconds before the earliest due channel and records
// that channel in AlarmNextCh; `hwnd` owns the message box of a refused entry.
void ScheduleWakeUp(HWND hwnd, AppSettings& settings);
