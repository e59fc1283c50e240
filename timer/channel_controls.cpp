// Duration lists, start and stop, snooze steps and labels of one countdown channel.
#include "channel_controls.h"

#include <limits>

#include "alarm_summary.h"
#include "cestring.h"
#include "control_help.h"
#include "panel_timers.h"
#include "snooze_grid.h"
#include "spoken_state.h"
#include "timer_ids.h"

namespace ticora {

namespace {

// The number at the start of a list's text, or 0 when there is none or it is out of range.
int ReadListNumber(HWND panel, int id, int limit) {
  WCHAR text[32] = {};
  GetDlgItemTextW(panel, id, text, 32);
  int value = 0;
  if (swscanf(text, u"%d", &value) != 1 || value < 0 || value > limit) return 0;
  return value;
}

void SetListNumber(HWND panel, int id, int value) {
  WCHAR text[16];
  wsprintfW(text, u"%02d", value);
  SetDlgItemTextW(panel, id, text);
}

}  // namespace

AlarmChannel DueChannel(AppSettings& settings) {
  if (settings.AlarmNextCh < 0 || settings.AlarmNextCh >= ALARM_CHANNELS)
    settings.AlarmNextCh = 0;
  return settings.AlarmNextCh;
}

void SplitDuration(LONG seconds, int& hours, int& minutes, int& secs) {
  hours = seconds / 3600;
  minutes = seconds / 60 % 60;
  secs = seconds % 60;
}

void ReadDuration(HWND panel, AppSettings& settings, AlarmChannel c) {
  int hours = ReadListNumber(panel, kHoursList[c], 99);
  int minutes = ReadListNumber(panel, kMinutesList[c], 999);
  int seconds = ReadListNumber(panel, kSecondsList[c], 999);
  LONG total = (hours * 60 + minutes) * 60 + seconds;
  if (total > kMaxDurationSec) total = kMaxDurationSec;
  settings.AlarmTime[c].seconds = total;

  SplitDuration(total, hours, minutes, seconds);
  SetListNumber(panel, kHoursList[c], hours);
  SetListNumber(panel, kMinutesList[c], minutes);
  SetListNumber(panel, kSecondsList[c], seconds);
}

void ArmCountdown(HWND panel, AppSettings& settings, AlarmChannel c) {
  KillTimer(panel, IDT_WAKE + c);
  if (settings.AlarmEnabled & (1 << c)) {
    SendDlgItemMessageW(panel, kChannelCheck[c], BM_SETCHECK, BST_CHECKED, 0);
    // A negative duration (damaged store) gets the minimum lead like any short one.
    const LONG duration = settings.AlarmTime[c].seconds;
    LONG lead = duration < kMinimumLeadSec ? kMinimumLeadSec : duration;
    // A duration is real time: counted from the UTC clock, so a change of the clocks or of
    // the zone neither lengthens nor shortens it.
    SetZeroInstant(settings, c, DateTime::UtcNow() + DateTimeSpan::FromSeconds(lead));
  } else {
    SendDlgItemMessageW(panel, kChannelCheck[c], BM_SETCHECK, BST_UNCHECKED, 0);
  }
  settings.AlarmRepeat[c] = 0;
}

void AdvanceSnooze(HWND panel, AppSettings& settings) {
  AlarmChannel c = DueChannel(settings);
  SendDlgItemMessageW(panel, kChannelCheck[c], BM_SETCHECK, BST_INDETERMINATE, 0);
  DateTime next = settings.AlarmNextUtc[c];
  // Used up, the instant is the grid's last (the display counts back from it to the zero
  // instant) and the channel is no longer scheduled.
  if (!StepSnoozeGrid(settings.AlarmRepeat[c], next, settings.AlarmIntervalMin[c], settings.AlarmMaxRepeat,
                      DateTime::UtcNow()))
    settings.AlarmRepeat[c] = settings.AlarmMaxRepeat;
  SetZeroInstant(settings, c, next);
}

void SetZeroInstant(AppSettings& settings, AlarmChannel c, const DateTime& utc) {
  settings.AlarmNextUtc[c] = utc;
  settings.AlarmNextDt[c] = LocalFromUtc(utc);
}

void EnableDurationInputs(HWND panel, AlarmChannel c, BOOL enable) {
  for (int id : {kHoursList[c], kMinutesList[c], kSecondsList[c], kResetButton[c]})
    EnableWindow(GetDlgItem(panel, id), enable);
}

void ShowRepeatLabel(HWND panel, const AppSettings& settings, AlarmChannel c) {
  WCHAR text[32];
  if (!(settings.AlarmEnabled & (1 << c)))
    wsprintfW(text, u"--/%d", settings.AlarmMaxRepeat);
  else if (settings.AlarmRepeat[c] >= settings.AlarmMaxRepeat)
    wsprintfW(text, u"OL/%d", settings.AlarmMaxRepeat);
  else
    wsprintfW(text, u"%d/%d", settings.AlarmRepeat[c] + 1, settings.AlarmMaxRepeat);
  SetDlgItemTextW(panel, kRepeatLabel[c], text);
  WCHAR spoken[64];
  SpokenRepeats(settings, c, spoken, 64);
  DescribeControl(panel, kRepeatLabel[c], spoken);
}

void ShowChannelSummary(HWND panel, const AppSettings& settings, AlarmChannel c) {
  SummaryParts parts = ChannelSummaryParts(settings, c, std::numeric_limits<LONG>::max());
  WCHAR text[32];
  wsprintfW(text, u"%s,%s\n%s", parts.interval, parts.volume, parts.type);
  SetDlgItemTextW(panel, kSummaryLabel[c], text);
  WCHAR spoken[MAX_PATH + 64];
  SpokenChannelSummary(settings, c, spoken, MAX_PATH + 64);
  DescribeControl(panel, kSummaryLabel[c], spoken);
}

}  // namespace ticora
