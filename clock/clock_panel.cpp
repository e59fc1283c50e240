// ClockPanelProc: the clock panel's commands, the wake-up path and its lifetime. Every
// change of channel state ends with a status save; the orders of schedule, next-alarm line
// and save per path are part of the behaviour.
#include "clock_panel.h"

#include "alarm_dialog.h"
#include "alarm_sound.h"
#include "app_shell.h"
#include "channel_commands.h"
#include "clock_ids.h"
#include "clock_tick.h"
#include "menu_bar.h"
#include "next_alarm.h"
#include "panel_fonts.h"
#include "panel_frame.h"
#include "panel_support.h"
#include "settings.h"
#include "volume_fade.h"
#include "wakeup.h"

#include "font_dialog.h"
#include "option_dialog.h"

using namespace belvan;

namespace {

constexpr PanelTimerIds kPanelTimers{kRefreshTimer, kForegroundTimer, kWakeTimerBase};
// A wake timer sounds its channel only this close to (or past) the channel's instant.
constexpr int kWakeToleranceSec = 3;

BOOL OnInitDialog(HWND panel) {
  LoadPanelRecordsOnce(panel);
  KillTimer(panel, kRefreshTimer);
  ApplyPanelFonts(panel, gAppSettings);
  ClockTick(panel, WM_TIMER, 0, 0);
  StartRefreshTimer(panel, kPanelTimers, ClockTick);
  return TRUE;
}

// The end of every change a person makes to the channels: the wake-up entry, the
// next-alarm line, then the save.
void FinishUserChange(HWND panel) {
  ScheduleWakeUp(panel, gAppSettings);
  ShowNextAlarm(panel, gAppSettings);
  SaveStatus(gAppSettings);
}

void FinishChannelChange(HWND panel, AlarmChannel) { FinishUserChange(panel); }

constexpr ChannelCommandHandlers kChannelCommands{
    .allOnCommand = kCmdEnableAll,
    .allOffCommand = kCmdDisableAll,
    .channelCheck = kChannelCheck,
    .showSummary = ShowAlarmSummary,
    .arm = ArmChannel,
    .showLabel = ShowAlarmLabel,
    .finishOne = FinishChannelChange,
    .finishAll = FinishUserChange,
};

void ToggleLock() {
  gAppSettings.LockAlarmEnable = gAppSettings.LockAlarmEnable ? 0 : 1;
  ShowLockState(PanelMenuBar(), gAppSettings.LockAlarmEnable);
  SaveStatus(gAppSettings);
}

// The commands of menu 102 and the menu bar.
INT_PTR OnMenuCommand(HWND panel, UINT id, WPARAM wParam, LPARAM lParam) {
  switch (id) {
    case kCmdAbout:
      ShowAboutBox(panel);
      return 0;
    case kCmdExit:
      SendMessageW(GetParent(panel), WM_DESTROY, 0, 0);
      return 0;
    case kCmdOption:
      StopAlarm(panel);
      if (RunPanelDialog(panel, kOptionDialogResource, OptionDialogProc) == IDOK) {
        ApplyToAllChannels(panel, CMD_SETTINGS_CHANGED);
        // A new 12/24-hour choice shows at once.
        ClockTick(panel, WM_TIMER, 0, 0);
      }
      return 0;
    case kCmdEnableAll:
    case kCmdDisableAll:
      return ApplyToAllChannels(panel, id);
    case kCmdAlarm:
      StopAlarm(panel);
      if (RunPanelDialog(panel, kAlarmDialogResource, AlarmDialogProc) == IDOK)
        ApplyToAllChannels(panel, CMD_SETTINGS_CHANGED);
      return 0;
    case kCmdLock:
      ToggleLock();
      return 0;
    case kCmdFont:
      if (RunPanelDialog(panel, kFontDialogResource, FontDialogProc) == IDOK)
        ApplyPanelFonts(panel, gAppSettings);
      return 0;
  }
  return DefWindowProcW(panel, WM_COMMAND, wParam, lParam);
}

INT_PTR OnCommand(HWND panel, WPARAM wParam, LPARAM lParam) {
  int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    if (id == kSnoozeButton) {
      // The next repeat was scheduled when this sounding started: only silence it.
      StopAlarm(panel);
      return 0;
    }
    if (AlarmChannel c = ChannelOf(kChannelCheck, id); c >= 0) {
      ToggleChannelCheck(kChannelCommands, panel, c);
      return 0;
    }
  }
  return OnMenuCommand(panel, id, wParam, lParam);
}

// Wake-up from the run-at-time service for the channel due first.
void OnRunAtTime(HWND panel) {
  BeginWakeUp(panel, kPanelTimers, NextAlarmChannel(gAppSettings), WakeTimerProc);
}

// Whether channel `c` may sound now: a stray wake-up (a start by hand, a stale entry)
// must not sound a channel that is off, used up or not yet due.
bool IsDueNow(const AppSettings& s, AlarmChannel c) {
  if (!IsChannelDue(s, c) || !s.AlarmNextDt[c].IsValid()) return false;
  return (s.AlarmNextDt[c] - DateTime::Now()).GetTotalSeconds() <= kWakeToleranceSec;
}

void OnDestroy(HWND panel) {
  StopPanel(panel, kPanelTimers);
  ReleasePanelFonts();
  FreeSettings();
}

}  // namespace

LRESULT ApplyToAllChannels(HWND panel, UINT mode) {
  return RunAllChannelsPass(kChannelCommands, panel, mode);
}

void CALLBACK WakeTimerProc(HWND panel, UINT, UINT_PTR timerId, DWORD) {
  KillTimer(panel, timerId);
  AlarmChannel c = NextAlarmChannel(gAppSettings);
  if (IsDueNow(gAppSettings, c)) {
    AdvanceSnooze(panel, gAppSettings);
    ShowAlarmLabel(panel, gAppSettings, c);
    StartAlarm(panel, gAppSettings);
  }
  // Also after a stray wake-up: this puts the right entry back in place of the fallback.
  ScheduleWakeUp(panel, gAppSettings);
  SaveStatus(gAppSettings);
  ShowNextAlarm(panel, gAppSettings);
}

INT_PTR CALLBACK ClockPanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  static constexpr PanelHandlers kHandlers{OnInitDialog, OnCommand, OnRunAtTime, OnDestroy,
                                           PanelStaticColor};
  return RunPanelMessage(kHandlers, hwnd, msg, wParam, lParam);
}
