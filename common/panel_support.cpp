// The panel lifetime both programs share.
#include "panel_support.h"

#include "alarm_notice.h"
#include "alarm_sound.h"
#include "alarm_volume_mark.h"
#include "app_shell.h"
#include "control_help.h"
#include "menu_bar.h"
#include "panel_timers.h"
#include "runat_handshake.h"
#include "shell_ids.h"
#include "wakeup.h"

namespace {

HWND MenuBar = nullptr;
bool RecordsLoaded = false;

constexpr UINT kFallbackRefreshMs = 1000;

// Released by FreeSettings with the other heap members of the record.
WCHAR* AllocateModulePath() { return new WCHAR[MAX_PATH](); }

}  // namespace

INT_PTR RunPanelDialog(HWND panel, WORD id, DLGPROC proc) {
  LPCDLGTEMPLATEW tmpl = LoadDialogTemplate(id);
  return tmpl ? DialogBoxIndirectParamW(hInst, tmpl, panel, proc, 0) : IDCANCEL;
}

bool StopAlarmAndRunDialog(HWND panel, WORD id, DLGPROC proc) {
  StopAlarm(panel);
  return RunPanelDialog(panel, id, proc) == IDOK;
}

void SendKeepAwakeKey() { keybd_event(VK_RSHIFT, 0, KEYEVENTF_KEYUP | KEYEVENTF_SILENT, 0); }

void LoadPanelRecordsOnce(HWND panel) {
  if (RecordsLoaded) return;
  ClearSettings(gAppSettings);
  RestoreVolumeLeftByAlarm();
  LoadOptions(gAppSettings);
  LoadStatus(gAppSettings);
  MenuBar = CreateMainMenuBar(panel, gAppSettings.LockAlarmEnable);
  gAppSettings.ModulePath = AllocateModulePath();
  GetModuleFileNameW(nullptr, gAppSettings.ModulePath, MAX_PATH);
  RecordsLoaded = true;
}

void BeginPanel(HWND panel, PanelStart start) {
  ExplainWindow(panel, HelpWindow::panel);
  LoadPanelRecordsOnce(panel);
  // A run killed in the middle of a change may have left the service without an entry; the
  // service is asked once the panel is on the screen, which does not need it.
  if (start == PanelStart::Plain) CePostAfterFirstFrame(panel, WM_PANEL_SHOWN, 0, 0);
  KillTimer(panel, IDT_REFRESH);
}

HWND PanelMenuBar() { return MenuBar; }

namespace {
// Milliseconds from now to the next change of the wall clock's seconds (1000 on a
// boundary itself).
UINT MsToNextSecond() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return st.wMilliseconds < 1000 ? 1000u - st.wMilliseconds : 1u;
}
}  // namespace

UINT RefreshPeriodMs(const AppSettings& settings) {
  LONG period = settings.DisplayRefreshMs;
  return period > 0 ? static_cast<UINT>(period) : kFallbackRefreshMs;
}

namespace {
// The panel's tick while the first, shorter period runs; one panel per program.
TIMERPROC RefreshTick = nullptr;

// The first refresh, on the second boundary: the tick, then the timer at its period from
// here, so every later tick also falls just after its second.
void CALLBACK FirstRefreshTick(HWND panel, UINT msg, UINT_PTR id, DWORD time) {
  TIMERPROC tick = RefreshTick;
  SetTimer(panel, id, RefreshPeriodMs(gAppSettings), tick);
  if (tick) tick(panel, msg, id, time);
}
}  // namespace

void StartRefreshTimer(HWND panel, TIMERPROC tick) {
  // The start-up does not wait for the boundary: the window is shown and a wake-up
  // handled at once, and the first tick comes with the next second.
  RefreshTick = tick;
  SetTimer(panel, IDT_REFRESH, MsToNextSecond(), FirstRefreshTick);
}

void BeginWakeUp(HWND panel, AlarmChannel channel, TIMERPROC wakeProc) {
  NoteWakeUpArrived();
  KillTimer(panel, IDT_WAKE + channel);
  // The 3000 ms count from the wake-up itself: the key and the fallback entry (a store
  // write and its flush) come after the timer is set.
  SetTimer(panel, IDT_WAKE + channel, kWakeDelayMs, wakeProc);
  SendKeepAwakeKey();
  RequestWakeUpAt(gAppSettings.ModulePath, DateTime::UtcNow() + DateTimeSpan(0, 0, 0, kFallbackWakeSec));
}

bool WaitForInstant(HWND panel, UINT_PTR timerId, AlarmChannel channel, TIMERPROC wakeProc) {
  // A wake-up that came early (a start by hand before the service's, a timer that ran out
  // early) waits for the instant itself: an alarm never sounds before its time.
  int64_t ahead = MsUntil(ChannelDueUtc(gAppSettings, channel));
  if (ahead <= 0) return false;
  SetTimer(panel, timerId, static_cast<UINT>(ahead), wakeProc);
  return true;
}

void SoundWithoutWakeUp(HWND panel, AlarmChannel channel, TIMERPROC wakeProc) {
  if (WakeUpArrivedSinceScheduled() || PutOffLateWakeBackup(panel)) return;
  CeCheckRunAtService(gAppSettings.ModulePath);
  wakeProc(panel, WM_TIMER, IDT_WAKE + channel, GetTickCount());
}

bool LocalTimeShifted() {
  static bool looked = false;
  static int64_t lastOffset = 0;
  // One reading of the clock, so a second boundary between two readings cannot look
  // like a shift.
  DateTime utc = DateTime::UtcNow();
  int64_t offset = (LocalFromUtc(utc) - utc).GetTotalSeconds();
  bool shifted = looked && offset != lastOffset;
  looked = true;
  lastOffset = offset;
  return shifted;
}

void EndProgram(HWND panel) { SendMessageW(GetParent(panel), WM_DESTROY, 0, 0); }

INT_PTR DefPanelProc(HWND panel, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CLOSE:
      EndProgram(panel);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == shell_ids::kCmdAbout) {
        ShowAboutBox(panel);
        return 0;
      }
      if (LOWORD(wParam) == shell_ids::kCmdExit) {
        EndProgram(panel);
        return 0;
      }
      break;
    case WM_ALARMNOTICE_REFRESH:
      RefreshAlarmNotice(panel, gAppSettings);
      return 0;
    case WM_PANEL_SHOWN:
      // A wake-up handled meanwhile schedules the next entry when its alarm starts.
      if (!WakeUpArrivedSinceScheduled()) RestoreWakeUp(panel, gAppSettings);
      return 0;
    case WM_CTLCOLORDLG:
      return reinterpret_cast<INT_PTR>(gAppSettings.BackBrush);
    case WM_ERASEBKGND:
      return 0;
  }
  return DefWindowProcW(panel, msg, wParam, lParam);
}

void StopPanel(HWND panel) {
  // Withdrawn first and for good: the refresh StopAlarm asks for never comes to a panel
  // that is going.
  WithdrawAlarmNotice(panel);
  StopAlarm(panel);
  for (AlarmChannel c = 0; c < ALARM_CHANNELS; ++c) KillTimer(panel, IDT_WAKE + c);
  KillTimer(panel, IDT_WAKE_BACKUP);
  KillTimer(panel, IDT_REFRESH);
  KillTimer(panel, IDT_FOREGROUND);
  DestroyWindow(MenuBar);
  MenuBar = nullptr;
}
