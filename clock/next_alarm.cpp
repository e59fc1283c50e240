// Next alarm instants of the clock's channels: today or tomorrow, then a fixed snooze grid.
#include "next_alarm.h"

#include "clock_ids.h"
#include "panel_timers.h"
#include "snooze_grid.h"
#include "volume_fade.h"

namespace belvan {

namespace {

// What a channel offers before anyone set its time: a plain morning alarm.
constexpr TimeOfDay kNeverSetTime = {7, 0, 0};

void SetCheck(HWND panel, AlarmChannel c, WPARAM state) {
  SendDlgItemMessageW(panel, kChannelCheck[c], BM_SETCHECK, state, 0);
}

// A wall-clock time as the clock will show it: a time in the hour skipped in spring is
// the first valid time after it (the hour repeated in autumn stays, at its first
// occurrence).
DateTime ShownWallTime(const DateTime& local) {
  DateTime shown = LocalFromUtc(UtcFromLocal(local));
  return shown.IsValid() ? shown : local;
}

}  // namespace

TimeOfDay AlarmTimeOfDay(const AppSettings& s, AlarmChannel c) {
  const DateTime& time = s.AlarmTime[c].timeOfDay;
  if (!time.IsValid()) return kNeverSetTime;
  return {time.GetHour(), time.GetMinute(), time.GetSecond()};
}

DateTime MidnightOf(const DateTime& instant) {
  return instant - DateTimeSpan(0, instant.GetHour(), instant.GetMinute(), instant.GetSecond());
}

DateTime TodayMidnight() { return MidnightOf(DateTime::Now()); }

void ArmChannel(HWND panel, AppSettings& s, AlarmChannel c) {
  KillTimer(panel, IDT_WAKE + c);
  if (s.AlarmEnabled & (1 << c)) {
    SetCheck(panel, c, BST_CHECKED);
    DateTime now = DateTime::Now();
    TimeOfDay time = AlarmTimeOfDay(s, c);
    // One reading of the clock: a second boundary at midnight between two readings would
    // arm two days ahead.
    DateTime next = MidnightOf(now) + DateTimeSpan(0, time.hour, time.minute, time.second);
    // Past, or too close to be woken for in time: the same time tomorrow.
    if ((next - now).GetTotalSeconds() < kMinimumLeadSec) next += DateTimeSpan(1, 0, 0, 0);
    s.AlarmNextDt[c] = ShownWallTime(next);
  } else {
    SetCheck(panel, c, BST_UNCHECKED);
  }
  s.AlarmRepeat[c] = 0;
}

void AdvanceSnooze(HWND panel, AppSettings& s) {
  AlarmChannel c = NextAlarmChannel(s);
  SetCheck(panel, c, BST_INDETERMINATE);
  // On the grid of the scheduled instant, not of the moment it actually sounded; a late
  // wake-up skips the repeats it missed.
  DateTime next = s.AlarmNextDt[c];
  // Used up (a negative interval from a damaged store counts as none), AlarmNextDt is the
  // grid's last instant, the one this sounding stands for, also after a late wake-up.
  if (!StepSnoozeGrid(s.AlarmRepeat[c], next, s.AlarmIntervalMin[c], s.AlarmMaxRepeat, DateTime::Now()))
    s.AlarmRepeat[c] = s.AlarmMaxRepeat;
  s.AlarmNextDt[c] = ShownWallTime(next);
}

bool IsChannelDue(const AppSettings& s, AlarmChannel c) {
  return (s.AlarmEnabled & (1 << c)) && s.AlarmRepeat[c] < s.AlarmMaxRepeat;
}

}  // namespace belvan
