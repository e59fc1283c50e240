// The one wake-up entry: the system starts the program 3 seconds before the earliest due
// channel, and that start leads to the alarm; the panel's own timer on the instant rings it
// should the start never come.
#include "wakeup.h"

#include <algorithm>

#include "panel_timers.h"
#include "runat_handshake.h"

namespace {

// The start comes this early; the panel's wake timer makes up the difference.
const DateTimeSpan kWakeLead(0, 0, 0, kWakeLeadSec);

bool WakeUpArrived = false;
// When the panel's own timer runs out (whole seconds, then milliseconds), and whether it
// was put off once already.
DateTime BackupAt;
int BackupAtMs = 0;
bool BackupPutOff = false;

LPCWSTR ProgramPath(const AppSettings& s) { return s.ModulePath ? s.ModulePath : u""; }

// On, with repeats left: a channel ScheduleWakeUp may choose.
bool HasSoundingsLeft(const AppSettings& s, AlarmChannel c) {
  return (s.AlarmEnabled & (1 << c)) && s.AlarmRepeat[c] < s.AlarmMaxRepeat;
}

// Sets the panel's own timer `fromNowMs` ahead, on the real clock.
void SetBackupIn(HWND hwnd, int64_t fromNowMs) {
  SYSTEMTIME now;
  GetSystemTime(&now);
  fromNowMs += now.wMilliseconds;
  BackupAt = DateTime(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond) +
             DateTimeSpan(0, 0, 0, static_cast<LONG>(fromNowMs / 1000));
  BackupAtMs = static_cast<int>(fromNowMs % 1000);
  SYSTEMTIME st;
  if (!BackupAt.GetAsSystemTime(st)) return;
  st.wMilliseconds = static_cast<WORD>(BackupAtMs);
  CeSetTimerAtUtcTime(hwnd, IDT_WAKE_BACKUP, &st, nullptr);
}

// The wake-up path sounds `due` at its instant, or, when the instant is closer than the
// service's lead, the wake timer's delay after the start the service then makes at once:
// the panel's own timer runs out a second after that.
void SetWakeBackup(HWND hwnd, const DateTime& due) {
  BackupPutOff = false;
  SetBackupIn(hwnd, std::max<int64_t>(MsUntil(due), kWakeDelayMs) + kBackupDelayMs);
}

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

void NoteWakeUpArrived() { WakeUpArrived = true; }

bool WakeUpArrivedSinceScheduled() { return WakeUpArrived; }

bool PutOffLateWakeBackup(HWND hwnd) {
  const int64_t lateMs = BackupAtMs - MsUntil(BackupAt);
  if (BackupPutOff || lateMs <= static_cast<int64_t>(kBackupDelayMs)) return false;
  BackupPutOff = true;
  SetBackupIn(hwnd, kWakeDelayMs + kBackupDelayMs);
  return true;
}

int64_t MsUntil(const DateTime& due) {
  SYSTEMTIME st;
  GetSystemTime(&st);
  DateTime now(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
  return (due - now).GetTotalSeconds() * 1000 - st.wMilliseconds;
}

bool IsDueNow(const AppSettings& s, AlarmChannel c) {
  DateTime due = ChannelDueUtc(s, c);
  if (!HasSoundingsLeft(s, c) || !due.IsValid()) return false;
  return (due - DateTime::UtcNow()).GetTotalSeconds() <= kWakeToleranceSec;
}

namespace {

// Asks for the start 3 s before the earliest due channel and records that channel, with
// the panel's own timer behind it; false, asking nothing, when no channel is due.
bool RequestEarliestWakeUp(HWND hwnd, AppSettings& settings) {
  WakeUpArrived = false;
  KillTimer(hwnd, IDT_WAKE_BACKUP);
  if (settings.AlarmEnabled == 0) return false;

  // The earliest enabled channel whose repeats are not used up; ties keep the lower one.
  // A channel without a valid due instant (a damaged store) is not due, so that it cannot
  // hold back the others.
  int choice = -1;
  DateTime earliest;
  for (int channel = 0; channel < ALARM_CHANNELS; ++channel) {
    if (!HasSoundingsLeft(settings, channel)) continue;
    DateTime due = ChannelDueUtc(settings, channel);
    if (!due.IsValid()) continue;
    if (choice < 0 || earliest > due) {
      choice = channel;
      earliest = due;
    }
  }
  if (choice < 0) return false;

  // A due instant in the past goes to the service unchanged: it starts the program at once.
  // The lead is real time, also across a change of the clocks.
  if (!RequestWakeUpAt(ProgramPath(settings), earliest - kWakeLead))
    MessageBoxW(hwnd, u"CeRunAppAtTime failed.", u"Error message", MB_OK);
  settings.AlarmNextCh = choice;
  SetWakeBackup(hwnd, earliest);
  return true;
}

}  // namespace

void ScheduleWakeUp(HWND hwnd, AppSettings& settings) {
  LPCWSTR app = ProgramPath(settings);
  // Withdraw the previous entry: first move it out of reach, then remove it.
  RequestWakeUpAt(app, DateTime(9999, 1, 1, 0, 0, 0));
  CeRunAppAtTime(app, nullptr);
  RequestEarliestWakeUp(hwnd, settings);
}

void RestoreWakeUp(HWND hwnd, AppSettings& settings) {
  // One request, which replaces whatever entry the program had: the service keeps one per
  // program, and is neither written to nor started again for the entry it already holds.
  if (!RequestEarliestWakeUp(hwnd, settings)) CeRunAppAtTime(ProgramPath(settings), nullptr);
  SaveStatus(settings);
}
