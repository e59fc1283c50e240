// The clock face: the refresh tick that rewrites what changed, and the texts of the
// next-alarm line and of each channel's check box and label.
#pragma once

#include "alarm_summary.h"
#include "settings.h"
#include "windows.h"

namespace belvan {

// IDT_REFRESH's routine; timer id 0 is a forced tick that rewrites every text.
void CALLBACK ClockTick(HWND panel, UINT msg, UINT_PTR timerId, DWORD tickCount);
// "(1/25) 07:30", "(1/25) 07:30+" (tomorrow), "(OL/25) --:--" or "(--/25) --:--".
void ShowAlarmLabel(HWND panel, const AppSettings& settings, AlarmChannel channel);
// Time, interval, volume choice and file type, as "07:23 (5,Fa,wa)".
void ShowAlarmSummary(HWND panel, const AppSettings& settings, AlarmChannel channel);
// "Alarm0 12/22/2026 7:30", or "No alarm settings." with no channel enabled.
void ShowNextAlarm(HWND panel, const AppSettings& settings);

}  // namespace belvan
