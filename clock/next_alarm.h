// A daily alarm channel turned into instants: arming for today or tomorrow, and the
// snooze steps of one sequence. They change the records and the channel's check box only;
// labels, scheduling and saving are the caller's.
#pragma once

#include "settings.h"
#include "windows.h"

namespace belvan {

// An alarm closer than this is armed for tomorrow.
inline constexpr int kMinimumLeadSec = 18;

struct TimeOfDay {
  int hour;
  int minute;
  int second;
};

// The channel's alarm time of day; 07:00:00 for a channel whose time was never set.
TimeOfDay AlarmTimeOfDay(const AppSettings& settings, AlarmChannel channel);
// 00:00:00 of the day of `instant`.
DateTime MidnightOf(const DateTime& instant);
// Today at 00:00:00.
DateTime TodayMidnight();

// Arms or disarms the channel by its AlarmEnabled bit; drops a pending wake timer.
void ArmChannel(HWND panel, AppSettings& settings, AlarmChannel channel);
// Moves channel AlarmNextCh on after its alarm started: next snooze, or used up.
void AdvanceSnooze(HWND panel, AppSettings& settings);
// Whether the channel is enabled and has soundings left in its sequence.
bool IsChannelDue(const AppSettings& settings, AlarmChannel channel);

}  // namespace belvan
