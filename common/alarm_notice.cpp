// The desktop's notification of an alarm.
#include "alarm_notice.h"

#include <string>

#include "notify.h"
#include "program_description.h"
#include "shell_ids.h"
#include "volume_fade.h"
#include "wakeup.h"

namespace {

// The text up, empty when nothing is: a refresh that changes nothing shows nothing again.
std::u16string& TextUp() {
  static std::u16string text;
  return text;
}

std::u16string Formatted(const WCHAR* format, int a) {
  WCHAR text[128] = {};
  wsprintfW(text, format, a);
  return text;
}

bool RepeatsRemain(const AppSettings& s, AlarmChannel c) {
  return (s.AlarmEnabled & (1 << c)) && s.AlarmRepeat[c] < s.AlarmMaxRepeat;
}

// "Rings again at 07:05, 2 of 25" (the next ring and its number), or the last ring.
std::u16string WhatComesNext(const AppSettings& s, AlarmChannel c) {
  if (!RepeatsRemain(s, c)) return u"This is the last ring.";
  DateTime next = LocalFromUtc(ChannelDueUtc(s, c));
  WCHAR text[64] = {};
  wsprintfW(text, u"Rings again at %02d:%02d, %d of %d", next.GetHour(), next.GetMinute(),
            int(s.AlarmRepeat[c] + 1), int(s.AlarmMaxRepeat));
  return text;
}

std::u16string Body(const WCHAR* firstLine, const AppSettings& s, AlarmChannel c) {
  std::u16string body = Formatted(firstLine, c + 1) + u"\n" + WhatComesNext(s, c);
  if (Program().turnOffText) body += u"\n" + Formatted(Program().turnOffText, c + 1);
  return body;
}

void Show(HWND panel, const std::u16string& body, DWORD flags, CE_NOTICE_ACTION first, AlarmChannel c) {
  CE_ALARM_NOTICE notice{panel, Program().word, body.c_str(), flags,
                         {first, {int(shell_ids::kCmdTurnOffChannel) + c, u"Turn off"}}};
  CeShowAlarmNotice(&notice);
  TextUp() = body;
}

// The channel that has rung and waits for its next ring, due first; -1 for none.
AlarmChannel WaitingChannel(const AppSettings& s) {
  AlarmChannel best = -1;
  DateTime bestDue;
  for (AlarmChannel c = 0; c < ALARM_CHANNELS; ++c) {
    if (!RepeatsRemain(s, c) || s.AlarmRepeat[c] <= 0) continue;
    DateTime due = ChannelDueUtc(s, c);
    if (!due.IsValid()) continue;
    if (best < 0 || due < bestDue) best = c, bestDue = due;
  }
  return best;
}

}  // namespace

void NotifyChannelRinging(HWND panel, const AppSettings& settings) {
  const AlarmChannel c = NextAlarmChannel(settings);
  // The stop button's action, named by what it does now.
  CE_NOTICE_ACTION stop{Program().stopButton, RepeatsRemain(settings, c) ? u"Snooze" : u"Stop"};
  Show(panel, Body(Program().ringingText, settings, c), 0, stop, c);
}

void RefreshAlarmNoticeLater(HWND panel) { PostMessageW(panel, WM_ALARMNOTICE_REFRESH, 0, 0); }

void RefreshAlarmNotice(HWND panel, const AppSettings& settings) {
  // A ringing notice stands until its ring stops.
  if (IsWindowEnabled(GetDlgItem(panel, Program().stopButton))) return;
  const AlarmChannel c = WaitingChannel(settings);
  if (c < 0) {
    WithdrawAlarmNotice(panel);
    return;
  }
  const std::u16string body = Body(Program().snoozingText, settings, c);
  if (body != TextUp()) Show(panel, body, CE_NOTICE_QUIET, CE_NOTICE_ACTION{0, nullptr}, c);
}

void WithdrawAlarmNotice(HWND panel) {
  TextUp().clear();
  CeWithdrawAlarmNotice(panel);
}
