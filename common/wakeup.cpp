// The one wake-up entry: the system starts the program 3 seconds before the earliest due
// channel, and that start leads to the alarm.
#include "wakeup.h"

namespace {

// The start comes this early; the panel's 3000 ms wake timer makes up the difference.
const DateTimeSpan kWakeLead(0, 0, 0, 3);

// Asks for a start at `when`; false when the service refused or `when` is no instant
// (an instant before year 1 cannot be handed over).
bool RequestStart(LPCWSTR app, const DateTime& when) {
  SYSTEMTIME st;
  if (!when.GetAsSystemTime(st)) return false;
  return CeRunAppAtTime(app, &st) != FALSE;
}

}  // namespace

void ScheduleWakeUp(HWND hwnd, AppSettings& settings) {
  LPCWSTR app = settings.ModulePath ? settings.ModulePath : u"";
  // Withdraw the previous entry: first move it out of reach, then remove it.
  RequestStart(app, DateTime(9999, 1, 1, 0, 0, 0));
  CeRunAppAtTime(app, nullptr);
  if (settings.AlarmEnabled == 0) return;

  // The earliest enabled channel whose repeats are not used up; ties keep the lower one.
  // A channel without a valid due instant (a damaged store) is not due, so that it cannot
  // hold back the others.
  int choice = -1;
  for (int channel = 0; channel < ALARM_CHANNELS; ++channel) {
    if (!(settings.AlarmEnabled & (1 << channel))) continue;
    if (!(settings.AlarmRepeat[channel] < settings.AlarmMaxRepeat)) continue;
    if (!settings.AlarmNextDt[channel].IsValid()) continue;
    if (choice < 0 || settings.AlarmNextDt[choice] > settings.AlarmNextDt[channel]) choice = channel;
  }
  if (choice < 0) return;

  // A due instant in the past goes to the service unchanged: it starts the program at once.
  if (!RequestStart(app, settings.AlarmNextDt[choice] - kWakeLead))
    MessageBoxW(hwnd, u"CeRunAppAtTime failed.", u"Error message", MB_OK);
  settings.AlarmNextCh = choice;
}
