// The routines that work on one countdown channel: its duration, its start or stop, its
// snooze step, its inputs under the lock and its two small labels. Saving, scheduling and
// redrawing are the caller's.
#pragma once

#include "settings.h"
#include "windows.h"

namespace ticora {

// Longest duration: 99 hours 59 minutes 59 seconds.
inline constexpr LONG kMaxDurationSec = 359999;
// A channel is never started with its zero instant closer than this.
inline constexpr LONG kMinimumLeadSec = 18;

// Reads the channel's three lists into AlarmTime and writes the values used back.
void ReadDuration(HWND panel, AppSettings& settings, AlarmChannel channel);
// Starts or stops the channel by its AlarmEnabled bit; drops a pending wake timer.
void ArmCountdown(HWND panel, AppSettings& settings, AlarmChannel channel);
// Moves channel AlarmNextCh on after its alarm started: the next snooze on the grid after
// now (the ones passed meanwhile count as used), or used up.
void AdvanceSnooze(HWND panel, AppSettings& settings);
// Sets the channel's next instant (UTC) and the local text kept beside it.
void SetZeroInstant(AppSettings& settings, AlarmChannel channel, const DateTime& utc);
// Enables or disables the channel's duration lists and R button (the lock).
void EnableDurationInputs(HWND panel, AlarmChannel channel, BOOL enable);
// "--/25", "3/25" or "OL/25".
void ShowRepeatLabel(HWND panel, const AppSettings& settings, AlarmChannel channel);
// Interval, volume choice and file type, as "10,Fa\nmp".
void ShowChannelSummary(HWND panel, const AppSettings& settings, AlarmChannel channel);

// AlarmNextCh brought into 0..3 (a damaged Status key can hold anything): channel 0 then.
AlarmChannel DueChannel(AppSettings& settings);
// Splits a duration in seconds into hours, minutes and seconds as the lists show them.
void SplitDuration(LONG seconds, int& hours, int& minutes, int& secs);

}  // namespace ticora
