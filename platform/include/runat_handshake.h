// The wake-up handshake between the programs and the run-at-time service, in one place:
// the message a wake-up arrives as, and the times both sides count on. The service reads
// the message number; the programs read all of it.
#pragma once

#include "winuser.h"

// The private message of a start by the run-at-time service, sent to the running frame
// by a second instance or by the service itself.
#define WM_APPRUNATTIME (WM_USER + 200)

// The service starts the program this many seconds before an alarm's instant...
inline constexpr int kWakeLeadSec = 3;
// ...and the program's wake timer, set when the wake-up arrives, makes up the difference.
inline constexpr UINT kWakeDelayMs = 3000;
// A wake-up also asks for a start this much later, should the machine sleep again before
// the wake timer runs out.
inline constexpr int kFallbackWakeSec = 15;
// A wake timer sounds a channel only this close to (or past) the channel's instant: a
// stray or early wake-up does not sound an alarm that is not due.
inline constexpr int kWakeToleranceSec = 3;
// The program's own timer on the real instant sounds the alarm this long after it when no
// wake-up has come (a stopped or dead service).
inline constexpr UINT kBackupDelayMs = 1000;
