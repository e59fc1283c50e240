// TimerPanelProc: the countdown panel's commands, the wake-up path and its lifetime.
// Every change of channel state ends with a status save; the orders of schedule, save and
// redraw per path are part of the behaviour.
#include "timer_panel.h"

#include "alarm_dialog.h"
#include "alarm_sound.h"
#include "app_shell.h"
#include "channel_commands.h"
#include "channel_controls.h"
#include "countdown_tick.h"
#include "font_dialog.h"
#include "menu_bar.h"
#include "option_dialog.h"
#include "panel_fonts.h"
#include "panel_frame.h"
#include "panel_support.h"
#include "settings.h"
#include "timer_ids.h"
#include "wakeup.h"

using namespace ticora;

namespace {

constexpr PanelTimerIds kPanelTimers{kRefreshTimer, kForegroundTimer, kWakeTimerBase};

BOOL OnInitDialog(HWND panel) {
  LoadPanelRecordsOnce(panel);
  KillTimer(panel, kRefreshTimer);
  ApplyPanelFonts(panel, gAppSettings);
  CountdownTick(panel, WM_TIMER, kForceAllChannels, 0);
  StartRefreshTimer(panel, kPanelTimers, CountdownTick);
  return TRUE;
}

// The endings of the channel commands: the wake-up entry, the save, then the redraw.
void FinishChannelChange(HWND panel, AlarmChannel c) {
  ScheduleWakeUp(panel, gAppSettings);
  SaveStatus(gAppSettings);
  CountdownTick(panel, WM_TIMER, ForceChannel(c), 0);
}

void FinishAllChannelsChange(HWND panel) {
  ScheduleWakeUp(panel, gAppSettings);
  SaveStatus(gAppSettings);
  CountdownTick(panel, WM_TIMER, kForceAllChannels, 0);
}

constexpr ChannelCommandHandlers kChannelCommands{
    .allOnCommand = kCmdStartAll,
    .allOffCommand = kCmdStopAll,
    .channelCheck = kChannelCheck,
    .showSummary = ShowChannelSummary,
    .arm = ArmCountdown,
    .showLabel = ShowRepeatLabel,
    .finishOne = FinishChannelChange,
    .finishAll = FinishAllChannelsChange,
};

// Changes only the duration used at the next start; a running countdown goes on.
void ResetDuration(HWND panel, int c) {
  for (int id : {kHoursList[c], kMinutesList[c], kSecondsList[c]})
    SendDlgItemMessageW(panel, id, CB_SETCURSEL, 0, 0);
  ReadDuration(panel, gAppSettings, c);
  SaveStatus(gAppSettings);
  CountdownTick(panel, WM_TIMER, ForceChannel(c), 0);
}

void DurationChanged(HWND panel, int c) {
  ReadDuration(panel, gAppSettings, c);
  SaveStatus(gAppSettings);
  CountdownTick(panel, WM_TIMER, ForceChannel(c), 0);
}

// The edit field still holds the old text while the selection changes: copy the item in.
void CopySelectionToEdit(HWND list) {
  LRESULT index = SendMessageW(list, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return;
  WCHAR text[32] = {};
  if (SendMessageW(list, CB_GETLBTEXTLEN, index, 0) >= 32) return;
  SendMessageW(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
  SetWindowTextW(list, text);
}

int DurationListChannel(int id) {
  for (const auto* table : {&kHoursList, &kMinutesList, &kSecondsList})
    if (int c = ChannelOf(*table, id); c >= 0) return c;
  return -1;
}

void ToggleLock(HWND panel) {
  gAppSettings.LockAlarmEnable = gAppSettings.LockAlarmEnable ? 0 : 1;
  ShowLockState(PanelMenuBar(), gAppSettings.LockAlarmEnable);
  BOOL unlocked = !gAppSettings.LockAlarmEnable;
  for (int c = 0; c < kChannelCount; ++c)
    for (int id : {kHoursList[c], kMinutesList[c], kSecondsList[c], kResetButton[c]})
      EnableWindow(GetDlgItem(panel, id), unlocked);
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
      if (RunPanelDialog(panel, kOptionDialogResource, OptionDialogProc) == IDOK)
        ApplyToAllChannels(panel, CMD_SETTINGS_CHANGED);
      return 0;
    case kCmdStartAll:
    case kCmdStopAll:
      return ApplyToAllChannels(panel, id);
    case kCmdAlarm:
      StopAlarm(panel);
      if (RunPanelDialog(panel, kAlarmDialogResource, AlarmDialogProc) == IDOK)
        ApplyToAllChannels(panel, CMD_SETTINGS_CHANGED);
      return 0;
    case kCmdLock:
      ToggleLock(panel);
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
  int code = HIWORD(wParam);
  if (code == BN_CLICKED) {
    if (id == kStopAlarmButton) {
      // The next repeat was scheduled when this sounding started: only silence it.
      StopAlarm(panel);
      return 0;
    }
    if (int c = ChannelOf(kResetButton, id); c >= 0) {
      ResetDuration(panel, c);
      return 0;
    }
    if (int c = ChannelOf(kChannelCheck, id); c >= 0) {
      ToggleChannelCheck(kChannelCommands, panel, c);
      return 0;
    }
  } else if (code == CBN_SELCHANGE || code == CBN_KILLFOCUS) {
    if (int c = DurationListChannel(id); c >= 0) {
      if (code == CBN_SELCHANGE)
        CopySelectionToEdit(lParam ? reinterpret_cast<HWND>(lParam) : GetDlgItem(panel, id));
      DurationChanged(panel, c);
      return 0;
    }
  }
  return OnMenuCommand(panel, id, wParam, lParam);
}

// Wake-up from the run-at-time service for the channel due first.
void OnRunAtTime(HWND panel) {
  BeginWakeUp(panel, kPanelTimers, DueChannel(gAppSettings), WakeTimerProc);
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
  AlarmChannel c = DueChannel(gAppSettings);
  // A stray wake-up (a stale entry, a start by hand) must not sound a channel that is
  // stopped or used up; it only puts the right entry back.
  bool due = (gAppSettings.AlarmEnabled & (1 << c)) &&
             gAppSettings.AlarmRepeat[c] < gAppSettings.AlarmMaxRepeat;
  if (due) {
    AdvanceSnooze(panel, gAppSettings);
    ShowRepeatLabel(panel, gAppSettings, c);
    StartAlarm(panel, gAppSettings);
  }
  ScheduleWakeUp(panel, gAppSettings);
  SaveStatus(gAppSettings);
}

INT_PTR CALLBACK TimerPanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  static constexpr PanelHandlers kHandlers{OnInitDialog, OnCommand, OnRunAtTime, OnDestroy,
                                           PanelStaticColor};
  return RunPanelMessage(kHandlers, hwnd, msg, wParam, lParam);
}
