// TimerPanelProc: the countdown panel's messages and commands, the changes of all channels
// and the wake-up path. Every change of channel state ends with a status save; the orders
// of schedule, save and redraw per path are part of the behaviour.
#include "timer_panel.h"

#include "alarm_dialog.h"
#include "alarm_notice.h"
#include "alarm_sound.h"
#include "app_shell.h"
#include "channel_controls.h"
#include "channel_switches.h"
#include "countdown_tick.h"
#include "dialog_controls.h"
#include "font_dialog.h"
#include "menu_bar.h"
#include "missed_alarm.h"
#include "option_dialog.h"
#include "panel_fonts.h"
#include "panel_support.h"
#include "panel_timers.h"
#include "settings.h"
#include "timer_ids.h"
#include "wakeup.h"

namespace ticora {

namespace {

// Changes only the duration used at the next start; a running countdown goes on.
void ResetDuration(HWND panel, AlarmChannel c) {
  for (int id : {kHoursList[c], kMinutesList[c], kSecondsList[c]})
    SendDlgItemMessageW(panel, id, CB_SETCURSEL, 0, 0);
  ReadDuration(panel, gAppSettings, c);
  SaveStatus(gAppSettings);
  CountdownTick(panel, WM_TIMER, ForceChannel(c), 0);
}

void DurationChanged(HWND panel, AlarmChannel c) {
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

// The end of a channel's start or stop by a person: armed or stopped, labelled, the
// wake-up entry, the save, the channel drawn.
void FinishChannelSwitch(HWND panel, AlarmChannel c) {
  ArmCountdown(panel, gAppSettings, c);
  ShowRepeatLabel(panel, gAppSettings, c);
  ScheduleWakeUp(panel, gAppSettings);
  SaveStatus(gAppSettings);
  CountdownTick(panel, WM_TIMER, ForceChannel(c), 0);
}

AlarmChannel DurationListChannel(int id) {
  for (const auto* table : {&kHoursList, &kMinutesList, &kSecondsList})
    if (AlarmChannel c = ChannelOf(*table, id); c >= 0) return c;
  return -1;
}

// WM_COMMAND: the panel's buttons and lists, then the commands of menu 102 and the menu
// bar (id = low word, notification code = high word, lParam = the control).
INT_PTR OnCommand(HWND panel, WPARAM wParam, LPARAM lParam) {
  int id = LOWORD(wParam);
  switch (HIWORD(wParam)) {
    case BN_CLICKED:  // also a menu command
      if (id == kStopAlarmButton) {
        // The next repeat was scheduled when this sounding started: only silence it.
        StopAlarm(panel);
        return 0;
      }
      if (AlarmChannel c = ChannelOf(kResetButton, id); c >= 0) {
        ResetDuration(panel, c);
        return 0;
      }
      if (AlarmChannel c = ChannelOf(kChannelCheck, id); c >= 0) {
        if (ToggleChannelAndStopAlarm(panel, c)) FinishChannelSwitch(panel, c);
        return 0;
      }
      if (AlarmChannel c = TurnOffCommandChannel(id); c >= 0) {
        // "Turn off" in the notification: as unticking, whatever rings or is due by now.
        if (TurnChannelOffAndStopAlarm(panel, c, kChannelCheck[c])) FinishChannelSwitch(panel, c);
        return 0;
      }
      break;
    case CBN_SELCHANGE:
    case CBN_KILLFOCUS:
      if (AlarmChannel c = DurationListChannel(id); c >= 0) {
        if (HIWORD(wParam) == CBN_SELCHANGE)
          CopySelectionToEdit(CommandControl(panel, wParam, lParam));
        DurationChanged(panel, c);
        return 0;
      }
      break;
  }

  switch (id) {
    case kCmdOption:
      if (StopAlarmAndRunDialog(panel, kOptionDialogResource, OptionDialogProc))
        ApplyToAllChannels(panel, CMD_SETTINGS_CHANGED);
      return 0;
    case kCmdStartAll:
    case kCmdStopAll:
      return ApplyToAllChannels(panel, id);
    case kCmdAlarm:
      if (StopAlarmAndRunDialog(panel, kAlarmDialogResource, AlarmDialogProc))
        ApplyToAllChannels(panel, CMD_SETTINGS_CHANGED);
      return 0;
    case kCmdLock:
      ToggleLock();
      for (AlarmChannel c = 0; c < ALARM_CHANNELS; ++c)
        EnableDurationInputs(panel, c, !gAppSettings.LockAlarmEnable);
      SaveStatus(gAppSettings);
      return 0;
    case kCmdFont:
      if (RunPanelDialog(panel, kFontDialogResource, FontDialogProc) == IDOK)
        ApplyPanelFonts(panel, gAppSettings);
      return 0;
  }
  return DefPanelProc(panel, WM_COMMAND, wParam, lParam);
}

}  // namespace

INT_PTR CALLBACK TimerPanelProc(HWND panel, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      BeginPanel(panel, static_cast<PanelStart>(lParam));
      ApplyPanelFonts(panel, gAppSettings);
      CountdownTick(panel, WM_TIMER, kForceAllChannels, 0);
      StartRefreshTimer(panel, CountdownTick);
      return TRUE;

    case WM_COMMAND:
      return OnCommand(panel, wParam, lParam);

    case WM_APPRUNATTIME:
      // A wake-up from the run-at-time service, for the channel due first.
      BeginWakeUp(panel, DueChannel(gAppSettings), WakeTimerProc);
      return 0;

    case WM_POWERBROADCAST:
      // Before a suspend a ringing alarm stops; after the resume the countdowns are shown
      // and the due instants handed to the service at once, not at the next timer.
      if (wParam == PBT_APMSUSPEND) {
        // The ringing notice goes quiet now, not after the suspend: it holds the machine.
        StopAlarm(panel);
        RefreshAlarmNotice(panel, gAppSettings);
      } else if (wParam == PBT_APMRESUMEAUTOMATIC) {
        CountdownTick(panel, WM_TIMER, kForceAllChannels, 0);
        RestoreWakeUp(panel, gAppSettings);
      }
      return TRUE;

    case WM_TIMER:
      if (wParam != IDT_WAKE_BACKUP) break;
      SoundWithoutWakeUp(panel, DueChannel(gAppSettings), WakeTimerProc);
      return TRUE;

    case WM_DESTROY:
      StopPanel(panel);
      ReleasePanelFonts();
      FreeSettings();
      return 0;

    case WM_CTLCOLORSTATIC:
      return reinterpret_cast<INT_PTR>(PanelStaticColor(
          reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), gAppSettings));
  }
  return DefPanelProc(panel, msg, wParam, lParam);
}

LRESULT ApplyToAllChannels(HWND panel, UINT mode) {
  StopAlarm(panel);
  if (mode != CMD_SETTINGS_CHANGED && mode != kCmdStartAll && mode != kCmdStopAll) return 0;
  for (AlarmChannel c = 0; c < ALARM_CHANNELS; ++c) {
    if (mode == CMD_SETTINGS_CHANGED) {
      ShowChannelSummary(panel, gAppSettings, c);
    } else if (mode == kCmdStartAll) {
      if (!TurnChannelOn(panel, c, kChannelCheck[c])) continue;
    } else {
      TurnChannelOff(panel, c, kChannelCheck[c]);
    }
    ArmCountdown(panel, gAppSettings, c);
    ShowRepeatLabel(panel, gAppSettings, c);
  }
  ScheduleWakeUp(panel, gAppSettings);
  SaveStatus(gAppSettings);
  CountdownTick(panel, WM_TIMER, kForceAllChannels, 0);
  return 0;
}

void CALLBACK WakeTimerProc(HWND panel, UINT, UINT_PTR timerId, DWORD) {
  KillTimer(panel, timerId);
  AlarmChannel c = DueChannel(gAppSettings);
  if (IsDueNow(gAppSettings, c)) {
    if (WaitForInstant(panel, timerId, c, WakeTimerProc)) return;
    AdvanceSnooze(panel, gAppSettings);
    ShowRepeatLabel(panel, gAppSettings, c);
    SoundUnlessEnded(panel, gAppSettings);
  }
  // Also after a stray wake-up: this puts the right entry back in place of the fallback.
  ScheduleWakeUp(panel, gAppSettings);
  SaveStatus(gAppSettings);
}

}  // namespace ticora
