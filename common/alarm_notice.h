// The desktop's notification of an alarm. While a channel rings it names the program and
// the channel, says what comes next and offers the stop button's own action ("Snooze"
// while repeats remain, "Stop" on the last ring) and "Turn off". While a channel only
// waits for its next ring, a quiet one says when and keeps "Turn off". It follows the
// records: shown again after every stop and change, withdrawn when no channel waits.
#pragma once

#include "settings.h"
#include "windows.h"

// Posted to the panel by StopAlarm; DefPanelProc answers it with RefreshAlarmNotice once
// the change in progress is done.
#define WM_ALARMNOTICE_REFRESH (WM_USER + 202)

// Shows the ringing notification for channel AlarmNextCh of `settings`, its snooze
// already counted (AdvanceSnooze), sounding from `panel`.
void NotifyChannelRinging(HWND panel, const AppSettings& settings);
// Asks for RefreshAlarmNotice after the message being handled.
void RefreshAlarmNoticeLater(HWND panel);
// With nothing ringing: the quiet notice of the waiting channel due first, or none.
void RefreshAlarmNotice(HWND panel, const AppSettings& settings);
// Withdraws whatever is up (the program's end); nothing when none is.
void WithdrawAlarmNotice(HWND panel);
