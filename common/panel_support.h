// The panel lifetime both programs share: the records loaded at the first WM_INITDIALOG,
// the refresh timer started on a second boundary, the wake-up from the run-at-time
// service, modal dialogs over the panel and the teardown at WM_DESTROY.
#pragma once

#include "settings.h"
#include "windows.h"

// The panel's timer ids; each program names its own.
struct PanelTimerIds {
  UINT_PTR refresh;     // the display refresh
  UINT_PTR foreground;  // brings the window back after a player started
  UINT_PTR wakeBase;    // + channel: the alarm start after a wake-up
};

// Modal dialog `id` over the panel; anything but IDOK when the template is missing.
INT_PTR RunPanelDialog(HWND panel, WORD id, DLGPROC proc);

// A key release that counts as use, so the handheld does not sleep while an alarm starts.
void SendKeepAwakeKey();

// The first call clears and loads the record (options, then status), creates the main
// menu bar and fills ModulePath; later calls (the panel made again) do nothing.
void LoadPanelRecordsOnce(HWND panel);
// The main menu bar LoadPanelRecordsOnce created; null before and after the panel.
HWND PanelMenuBar();

// Blocks until the wall clock's seconds change, so that one-second ticks land just after it.
void WaitForSecondBoundary();
// DisplayRefreshMs, or one second when it is 0 or less (the Option key unreadable).
UINT RefreshPeriodMs(const AppSettings& settings);
// Waits for the next second boundary, then starts `tick` on the refresh timer.
void StartRefreshTimer(HWND panel, const PanelTimerIds& timers, TIMERPROC tick);

// WM_APPRUNATTIME for channel `channel`: the alarm starts 3 s later from `wakeProc` on the
// channel's wake timer; a fallback entry 15 s ahead restarts the program should the
// handheld sleep again first.
void BeginWakeUp(HWND panel, const PanelTimerIds& timers, AlarmChannel channel,
                 TIMERPROC wakeProc);

// WM_DESTROY's shared part: the alarm stopped, every panel timer killed and the menu bar
// destroyed. The program then releases its fonts and the records.
void StopPanel(HWND panel, const PanelTimerIds& timers);
