// ClockTick and the text writers of the clock face. A tick rewrites only what changed
// since the previous one; the record-change paths call the writers directly.
#include "clock_tick.h"

#include "cestring.h"
#include "clock_ids.h"
#include "clock_panel.h"
#include "control_help.h"
#include "next_alarm.h"
#include "panel_support.h"
#include "spoken_state.h"
#include "volume_fade.h"

namespace belvan {

namespace {

// The local time the previous tick showed; all zero before the first.
SYSTEMTIME LastShownTime = {};

constexpr int kTickTextChars = 32;
// Room for two full-width counters from a damaged store, the time and the "+" mark.
constexpr int kLabelChars = 48;
constexpr int kNextDateChars = 64;
constexpr int kNextTimeChars = 16;

bool Is24Hour(const AppSettings& s) { return *Clock24HRField(s) != 0; }

void ShowTimeOfDay(HWND panel, const SYSTEMTIME& now, bool twentyFourHour) {
  WCHAR text[kTickTextChars] = {};
  if (twentyFourHour) {
    SetDlgItemTextW(panel, kAmPmText, u"");
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &now, u"H':'mm", text, kTickTextChars);
  } else {
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &now, u"tt", text, kTickTextChars);
    SetDlgItemTextW(panel, kAmPmText, text);
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &now, u"h':'mm", text, kTickTextChars);
  }
  SetDlgItemTextW(panel, kTimeText, text);
}

// Whether `next` falls on a later calendar date than `now`.
bool IsLaterDate(const DateTime& next, const DateTime& now) {
  if (next.GetYear() != now.GetYear()) return next.GetYear() > now.GetYear();
  return next.GetDayOfYear() > now.GetDayOfYear();
}

}  // namespace

void CALLBACK ClockTick(HWND panel, UINT, UINT_PTR timerId, DWORD) {
  // Daily alarms are wall-clock times: a new zone moves them (a forced tick only redraws).
  if (LocalTimeShifted() && timerId != 0) RearmAfterZoneChange(panel);
  SYSTEMTIME now;
  GetLocalTime(&now);
  const SYSTEMTIME& last = LastShownTime;
  bool forced = timerId == 0;
  // Each test includes the ones after it: a new day rewrites everything. Only the day of
  // the month is compared: a clock set ahead to the same day shows its new date at the
  // next change of day or forced tick.
  bool dayChanged = forced || now.wDay != last.wDay;
  bool minuteChanged = dayChanged || now.wHour != last.wHour || now.wMinute != last.wMinute;
  bool secondChanged = minuteChanged || now.wSecond != last.wSecond;

  if (secondChanged) {
    WCHAR text[kTickTextChars];
    wsprintfW(text, u"%02d", now.wSecond);
    SetDlgItemTextW(panel, kSecondsText, text);
  }
  if (minuteChanged) ShowTimeOfDay(panel, now, Is24Hour(gAppSettings));
  if (dayChanged) {
    WCHAR text[kTickTextChars] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &now, nullptr, text, kTickTextChars);
    SetDlgItemTextW(panel, kDateText, text);
    // The line may cut a long date; its description holds all of it.
    WCHAR whole[80] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &now, nullptr, whole, 80);
    DescribeControl(panel, kDateText, whole);
    // The "+" marks count from today's date.
    for (AlarmChannel c = 0; c < ALARM_CHANNELS; ++c) ShowAlarmLabel(panel, gAppSettings, c);
  }
  LastShownTime = now;

  // The Snooze button is enabled exactly while an alarm sounds: keep the display on.
  if (IsWindowEnabled(GetDlgItem(panel, kSnoozeButton))) SendKeepAwakeKey();
}

void ShowAlarmLabel(HWND panel, const AppSettings& s, AlarmChannel c) {
  WCHAR text[kLabelChars];
  WCHAR spoken[96];
  SpokenRepeats(s, c, spoken, 64);
  if (!(s.AlarmEnabled & (1 << c))) {
    wsprintfW(text, u"(--/%d) --:--", s.AlarmMaxRepeat);
    SetDlgItemTextW(panel, kChannelLabel[c], text);
    DescribeControl(panel, kChannelLabel[c], spoken);
    return;
  }
  const DateTime& next = s.AlarmNextDt[c];
  if (s.AlarmRepeat[c] >= s.AlarmMaxRepeat)
    wsprintfW(text, u"(OL/%d) --:--", s.AlarmMaxRepeat);
  else
    wsprintfW(text, u"(%d/%d) %02d:%02d", s.AlarmRepeat[c] + 1, s.AlarmMaxRepeat, next.GetHour(),
              next.GetMinute());
  const bool later = IsLaterDate(next, DateTime::Now());
  if (later) wcscat(text, u"+");
  SetDlgItemTextW(panel, kChannelLabel[c], text);
  if (s.AlarmRepeat[c] < s.AlarmMaxRepeat) {
    WCHAR at[32];
    wsprintfW(at, later ? u", at %02d:%02d on a later day" : u", at %02d:%02d today", next.GetHour(), next.GetMinute());
    wcscat(spoken, at);
  }
  DescribeControl(panel, kChannelLabel[c], spoken);
}

void ShowAlarmSummary(HWND panel, const AppSettings& s, AlarmChannel c) {
  SummaryParts parts = ChannelSummaryParts(s, c, ALARM_VOLUME_LEVEL20);
  TimeOfDay time = AlarmTimeOfDay(s, c);
  WCHAR text[kTickTextChars];
  wsprintfW(text, u"%02d:%02d (%s,%s,%s)", time.hour, time.minute, parts.interval, parts.volume,
            parts.type);
  SetDlgItemTextW(panel, kChannelCheck[c], text);
  WCHAR spoken[MAX_PATH + 80];
  wsprintfW(spoken, u"Rings at %02d:%02d · ", time.hour, time.minute);
  SpokenChannelSummary(s, c, spoken + wcslen(spoken), MAX_PATH + 60);
  DescribeControl(panel, kChannelCheck[c], spoken);
}

void ShowNextAlarm(HWND panel, const AppSettings& s) {
  if (s.AlarmEnabled == 0) {
    SetDlgItemTextW(panel, kNextAlarmText, u"No alarm settings.");
    return;
  }
  int k = NextAlarmChannel(s);
  WCHAR text[kNextDateChars + kNextTimeChars + 16];
  SYSTEMTIME next;
  if (!s.AlarmNextDt[k].GetAsSystemTime(next)) {
    // Never scheduled (a damaged store): no date to show.
    wsprintfW(text, u"Alarm%d --:--", k);
    SetDlgItemTextW(panel, kNextAlarmText, text);
    return;
  }
  WCHAR date[kNextDateChars] = {};
  WCHAR time[kNextTimeChars] = {};
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &next, nullptr, date, kNextDateChars);
  GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &next, Is24Hour(s) ? u"H':'mm" : u"tt h':'mm", time,
                 kNextTimeChars);
  wsprintfW(text, u"Alarm%d %s %s", k, date, time);
  SetDlgItemTextW(panel, kNextAlarmText, text);
}

}  // namespace belvan
