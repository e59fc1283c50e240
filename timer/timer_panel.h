// The countdown panel (dialog 104): its dialog procedure and the routines that change
// every channel at once or start a due alarm.
#pragma once

#include "windows.h"

namespace ticora {

// Dialog procedure of the panel; the frame creates the panel with it.
INT_PTR CALLBACK TimerPanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Start All (40020), Stop All (40021) or CMD_SETTINGS_CHANGED on every channel. Returns 0.
LRESULT ApplyToAllChannels(HWND panel, UINT mode);

// One-shot IDT_WAKE + channel: sounds the alarm of AlarmNextCh.
void CALLBACK WakeTimerProc(HWND panel, UINT msg, UINT_PTR timerId, DWORD tickCount);

}  // namespace ticora
