// The one wake-up entry: the system starts the program 3 seconds before the earliest due
// channel, and that start leads to the alarm.
#include "wakeup.h"

namespace {

// The start comes this early; the panel's 3000 ms wake timer makes up the difference.
const DateTimeSpan kWakeLead(0, 0, 0, 3);

}  // namespace

DateTime ChannelDueUtc(const AppSettings& settings, AlarmChannel c) {
  if (Program().channels == ChannelKind::countdown) return settings.AlarmNextUtc[c];
  return UtcFromLocal(settings.AlarmNextDt[c]);
}

bool RequestWakeUpAt(LPCWSTR app, const DateTime& utc) {
  SYSTEMTIME st;
  if (Program().channels == ChannelKind::dailyAlarm) {
    if (!LocalFromUtc(utc).GetAsSystemTime(st)) return false;
    return CeRunAppAtTime(app, &st) != FALSE;
  }
  if (!utc.GetAsSystemTime(st)) return false;
  return CeRunAppAtUtcTime(app, &st) != FALSE;
}

void ScheduleWakeUp(HWND hwnd, AppSettings& settings) {
  LPCWSTR app = settings.ModulePath ? settings.ModulePath : u"";
  // Withdraw the previous entry: first move it out of reach, then remove it.
  RequestWakeUpAt(app, DateTime(9999, 1, 1, 0, 0, 0));
  CeRunAppAtTime(app, nullptr);
  if (settings.AlarmEnabled == 0) return;

  // The earliest enabled channel whose repeats are not used up; ties keep the lower one.
  // A channel without a valid due instant (a damaged store) is not due, so that it cannot
  // hold back the others.
  int choice = -1;
  DateTime earliest;
  for (int channel = 0; channel < ALARM_CHANNELS; ++channel) {
    if (!(settings.AlarmEnabled & (1 << channel))) continue;
    if (!(settings.AlarmRepeat[channel] < settings.AlarmMaxRepeat)) continue;
    DateTime due = ChannelDueUtc(settings, channel);
    if (!due.IsValid()) continue;
    if (choice < 0 || earliest > due) {
      choice = channel;
      earliest = due;
    }
  }
  if (choice < 0) return;

  // A due instant in the past goes to the service unchanged: it starts the program at once.
  // The lead is real time, also across a change of the clocks.
  if (!RequestWakeUpAt(app, earliest - kWakeLead))
    MessageBoxW(hwnd, u"CeRunAppAtTime failed.", u"Error message", MB_OK);
  settings.AlarmNextCh = choice;
}

void RestoreWakeUp(HWND hwnd, AppSettings& settings) {
  ScheduleWakeUp(hwnd, settings);
  SaveStatus(settings);
}
