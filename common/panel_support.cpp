// The panel lifetime both programs share.
#include "panel_support.h"

#include "alarm_sound.h"
#include "app_shell.h"
#include "menu_bar.h"
#include "panel_timers.h"
#include "wakeup.h"

namespace {

HWND MenuBar = nullptr;
bool RecordsLoaded = false;

constexpr UINT kFallbackRefreshMs = 1000;
constexpr int kFallbackWakeSec = 15;
constexpr UINT kWakeDelayMs = 3000;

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
  LoadOptions(gAppSettings);
  LoadStatus(gAppSettings);
  MenuBar = CreateMainMenuBar(panel, gAppSettings.LockAlarmEnable);
  gAppSettings.ModulePath = AllocateModulePath();
  GetModuleFileNameW(nullptr, gAppSettings.ModulePath, MAX_PATH);
  RecordsLoaded = true;
}

HWND PanelMenuBar() { return MenuBar; }

void WaitForSecondBoundary() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  WORD second = st.wSecond;
  for (;;) {
    // The rest of the current second at once; the check catches a Sleep that returned
    // early or a clock that was set meanwhile.
    Sleep(st.wMilliseconds < 1000 ? 1000u - st.wMilliseconds : 1u);
    GetLocalTime(&st);
    if (st.wSecond != second) return;
  }
}

UINT RefreshPeriodMs(const AppSettings& settings) {
  LONG period = settings.DisplayRefreshMs;
  return period > 0 ? static_cast<UINT>(period) : kFallbackRefreshMs;
}

void StartRefreshTimer(HWND panel, TIMERPROC tick) {
  WaitForSecondBoundary();
  SetTimer(panel, IDT_REFRESH, RefreshPeriodMs(gAppSettings), tick);
}

void BeginWakeUp(HWND panel, AlarmChannel channel, TIMERPROC wakeProc) {
  KillTimer(panel, IDT_WAKE + channel);
  SendKeepAwakeKey();
  RequestWakeUpAt(gAppSettings.ModulePath, DateTime::UtcNow() + DateTimeSpan(0, 0, 0, kFallbackWakeSec));
  SetTimer(panel, IDT_WAKE + channel, kWakeDelayMs, wakeProc);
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

void StopPanel(HWND panel) {
  StopAlarm(panel);
  for (AlarmChannel c = 0; c < ALARM_CHANNELS; ++c) KillTimer(panel, IDT_WAKE + c);
  KillTimer(panel, IDT_REFRESH);
  KillTimer(panel, IDT_FOREGROUND);
  DestroyWindow(MenuBar);
  MenuBar = nullptr;
}
