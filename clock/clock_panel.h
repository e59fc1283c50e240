// The clock panel (dialog 104): its dialog procedure and the routines that change every
// channel at once or start a due alarm.
#pragma once

#include "windows.h"

namespace belvan {

// Dialog procedure of the panel; the frame creates the panel with it.
INT_PTR CALLBACK ClockPanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Enable All (40013), Disable All (40014) or CMD_SETTINGS_CHANGED on every channel. Returns 0.
LRESULT ApplyToAllChannels(HWND panel, UINT mode);

// After the zone (or summer time) changed: the channels not in a snooze sequence are armed
// again for their time of day by the clock as it now reads, and the wake-up follows.
void RearmAfterZoneChange(HWND panel);
// One-shot IDT_WAKE + channel: sounds the alarm of AlarmNextCh.
void CALLBACK WakeTimerProc(HWND panel, UINT msg, UINT_PTR timerId, DWORD tickCount);

}  // namespace belvan
