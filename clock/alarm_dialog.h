// The Alarm dialog (dialog 105): per channel the time of day, snooze interval, volume
// choice and file.
#pragma once

#include "settings.h"
#include "windows.h"

namespace belvan {

INT_PTR CALLBACK AlarmDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// Fills all four rows from the records. Returns 0.
LRESULT FillAlarmDialog(HWND dialog, const AppSettings& settings);
// Takes the usable entries of all four rows into the records. Returns 0.
LRESULT ReadAlarmDialog(HWND dialog, AppSettings& settings);

}  // namespace belvan
