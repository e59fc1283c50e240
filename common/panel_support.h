// The panel lifetime both programs share: the records loaded at the first WM_INITDIALOG,
// the refresh timer aligned to the second boundaries, the wake-up from the run-at-time
// service, modal dialogs over the panel, the end of the program and the teardown at
// WM_DESTROY.
#pragma once

#include "app_shell.h"
#include "settings.h"
#include "windows.h"

// Modal dialog `id` over the panel; anything but IDOK when the template is missing.
INT_PTR RunPanelDialog(HWND panel, WORD id, DLGPROC proc);
// Option... and Alarm...: a sounding alarm stops, then modal dialog `id` runs over the
// panel. True when it was left with Ok.
bool StopAlarmAndRunDialog(HWND panel, WORD id, DLGPROC proc);

// A key release that counts as use, so the handheld does not sleep while an alarm starts.
void SendKeepAwakeKey();

// The first call clears and loads the record (options, then status), creates the main
// menu bar and fills ModulePath; later calls (the panel made again) do nothing.
void LoadPanelRecordsOnce(HWND panel);
// The panel's first frame is on the screen (posted to itself by BeginPanel).
#define WM_PANEL_SHOWN (WM_USER + 203)

// WM_INITDIALOG's shared part: the records loaded once, the wake-up entry put back in
// agreement with them once the first frame is shown (WM_PANEL_SHOWN) unless this is a
// wake-up start (which schedules the next one when it is handled), and the refresh timer
// stopped until the panel has drawn itself.
void BeginPanel(HWND panel, PanelStart start);
// The main menu bar LoadPanelRecordsOnce created; null before and after the panel.
HWND PanelMenuBar();

// DisplayRefreshMs, or one second when it is 0 or less (the Option key unreadable).
UINT RefreshPeriodMs(const AppSettings& settings);
// Starts `tick` on IDT_REFRESH without waiting: first on the next second boundary, then
// every refresh period, so each tick falls just after its second.
void StartRefreshTimer(HWND panel, TIMERPROC tick);

// WM_APPRUNATTIME for channel `channel`: the alarm starts 3 s later from `wakeProc` on
// IDT_WAKE + channel; a fallback entry 15 s ahead restarts the program should the
// handheld sleep again first.
void BeginWakeUp(HWND panel, AlarmChannel channel, TIMERPROC wakeProc);
// An early wake timer of `channel` (its instant within the tolerance but not come yet) is
// set again for the instant itself: true when it was, and the alarm waits.
bool WaitForInstant(HWND panel, UINT_PTR timerId, AlarmChannel channel, TIMERPROC wakeProc);
// IDT_WAKE_BACKUP ran out, a second after the wake-up would have sounded `channel`. When
// no wake-up came (a stopped or dead service), the program asks after the service and
// `wakeProc` sounds the alarm now, as the wake timer would; when one came, its wake timer
// has the alarm in hand.
void SoundWithoutWakeUp(HWND panel, AlarmChannel channel, TIMERPROC wakeProc);

// Exit and WM_CLOSE: the frame is destroyed, which ends the program. Tearing down only the
// panel would leave the program running on released records.
void EndProgram(HWND panel);

// The panel messages both programs answer alike: WM_CLOSE and Exit end the program
// (EndProgram), About... shows the About box, the alarm notice follows a stop
// (WM_ALARMNOTICE_REFRESH), the wake-up entry is put back once the panel is shown
// (WM_PANEL_SHOWN), the dialog's background is the record's brush and is not
// erased apart; everything else goes to DefWindowProcW.
INT_PTR DefPanelProc(HWND panel, UINT msg, WPARAM wParam, LPARAM lParam);

// WM_DESTROY's shared part: the alarm stopped and its notice withdrawn, every panel timer
// killed and the menu bar destroyed. The program then releases its fonts and the records.
void StopPanel(HWND panel);

// Whether the local clock's offset from UTC changed since the previous call (a new time
// zone, or the step to or from summer time); false on the first call.
bool LocalTimeShifted();
