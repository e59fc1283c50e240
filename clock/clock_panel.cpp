// ClockPanelProc: the clock panel's messages and commands, the changes of all channels and
// the wake-up path. Every change of channel state ends with a status save; the orders of
// schedule, next-alarm line and save per path are part of the behaviour.
#include "clock_panel.h"

#include "alarm_dialog.h"
#include "alarm_notice.h"
#include "alarm_sound.h"
#include "app_shell.h"
#include "channel_switches.h"
#include "clock_ids.h"
#include "clock_tick.h"
#include "font_dialog.h"
#include "menu_bar.h"
#include "missed_alarm.h"
#include "next_alarm.h"
#include "option_dialog.h"
#include "panel_fonts.h"
#include "panel_support.h"
#include "panel_timers.h"
#include "settings.h"
#include "volume_fade.h"
#include "wakeup.h"

namespace belvan {

namespace {

// The end of every change a person makes to the channels: the wake-up entry, the
// next-alarm line, then the save.
void FinishUserChange(HWND panel) {
  ScheduleWakeUp(panel, gAppSettings);
  ShowNextAlarm(panel, gAppSettings);
  SaveStatus(gAppSettings);
}

// The end of an alarm's switch on or off by a person.
void FinishChannelSwitch(HWND panel, AlarmChannel c) {
  ArmChannel(panel, gAppSettings, c);
  ShowAlarmLabel(panel, gAppSettings, c);
  FinishUserChange(panel);
}

// WM_COMMAND: the panel's buttons, then the commands of menu 102 and the menu bar
// (id = low word, notification code = high word).
INT_PTR OnCommand(HWND panel, WPARAM wParam, LPARAM lParam) {
  int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {  // also a menu command
    if (id == kSnoozeButton) {
      // The next repeat was scheduled when this sounding started: only silence it.
      StopAlarm(panel);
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
  }

  switch (id) {
    case kCmdOption:
      if (StopAlarmAndRunDialog(panel, kOptionDialogResource, OptionDialogProc)) {
        ApplyToAllChannels(panel, CMD_SETTINGS_CHANGED);
        // A new 12/24-hour choice shows at once.
        ClockTick(panel, WM_TIMER, 0, 0);
      }
      return 0;
    case kCmdEnableAll:
    case kCmdDisableAll:
      return ApplyToAllChannels(panel, id);
    case kCmdAlarm:
      if (StopAlarmAndRunDialog(panel, kAlarmDialogResource, AlarmDialogProc))
        ApplyToAllChannels(panel, CMD_SETTINGS_CHANGED);
      return 0;
    case kCmdLock:
      ToggleLock();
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

INT_PTR CALLBACK ClockPanelProc(HWND panel, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      BeginPanel(panel, static_cast<PanelStart>(lParam));
      ApplyPanelFonts(panel, gAppSettings);
      ClockTick(panel, WM_TIMER, 0, 0);
      StartRefreshTimer(panel, ClockTick);
      return TRUE;

    case WM_COMMAND:
      return OnCommand(panel, wParam, lParam);

    case WM_APPRUNATTIME:
      // A wake-up from the run-at-time service, for the channel due first.
      BeginWakeUp(panel, NextAlarmChannel(gAppSettings), WakeTimerProc);
      return 0;

    case WM_POWERBROADCAST:
      // Before a suspend a ringing alarm stops; after the resume the clock is shown (a new
      // zone re-arms the alarms) and the due instants handed to the service at once.
      if (wParam == PBT_APMSUSPEND) {
        // The ringing notice goes quiet now, not after the suspend: it holds the machine.
        StopAlarm(panel);
        RefreshAlarmNotice(panel, gAppSettings);
      } else if (wParam == PBT_APMRESUMEAUTOMATIC) {
        ClockTick(panel, WM_TIMER, IDT_REFRESH, 0);
        RestoreWakeUp(panel, gAppSettings);
      }
      return TRUE;

    case WM_TIMER:
      if (wParam != IDT_WAKE_BACKUP) break;
      SoundWithoutWakeUp(panel, NextAlarmChannel(gAppSettings), WakeTimerProc);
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
  if (mode != CMD_SETTINGS_CHANGED && mode != kCmdEnableAll && mode != kCmdDisableAll) return 0;
  for (AlarmChannel c = 0; c < ALARM_CHANNELS; ++c) {
    if (mode == CMD_SETTINGS_CHANGED) {
      ShowAlarmSummary(panel, gAppSettings, c);
    } else if (mode == kCmdEnableAll) {
      if (!TurnChannelOn(panel, c, kChannelCheck[c])) continue;
    } else {
      TurnChannelOff(panel, c, kChannelCheck[c]);
    }
    ArmChannel(panel, gAppSettings, c);
    ShowAlarmLabel(panel, gAppSettings, c);
  }
  FinishUserChange(panel);
  return 0;
}

void RearmAfterZoneChange(HWND panel) {
  // A sequence already sounding keeps its grid; the others are the alarm time of day in
  // the new zone, today or tomorrow.
  for (AlarmChannel c = 0; c < ALARM_CHANNELS; ++c) {
    if (!IsChannelDue(gAppSettings, c) || gAppSettings.AlarmRepeat[c] != 0) continue;
    ArmChannel(panel, gAppSettings, c);
    ShowAlarmLabel(panel, gAppSettings, c);
  }
  FinishUserChange(panel);
}

void CALLBACK WakeTimerProc(HWND panel, UINT, UINT_PTR timerId, DWORD) {
  KillTimer(panel, timerId);
  AlarmChannel c = NextAlarmChannel(gAppSettings);
  if (IsDueNow(gAppSettings, c)) {
    if (WaitForInstant(panel, timerId, c, WakeTimerProc)) return;
    AdvanceSnooze(panel, gAppSettings);
    ShowAlarmLabel(panel, gAppSettings, c);
    SoundUnlessEnded(panel, gAppSettings);
  }
  // Also after a stray wake-up: this puts the right entry back in place of the fallback.
  ScheduleWakeUp(panel, gAppSettings);
  SaveStatus(gAppSettings);
  ShowNextAlarm(panel, gAppSettings);
}

}  // namespace belvan
