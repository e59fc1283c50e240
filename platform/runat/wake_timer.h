// The service's timer on the wall clock, and the one capability it may hold for it.
#pragma once

#include <cstdint>

namespace ce::runat {

struct WallTimer {
  int fd = -1;
  bool wakesMachine = false;  // on the alarm clock, which wakes a suspended machine
};

// A timer on the alarm clock where this process may use it (CAP_WAKE_ALARM, from the
// executable's file capability or from root), else on the plain wall clock. Afterwards the
// process keeps CAP_WAKE_ALARM alone, in its effective and permitted sets only (arming the
// timer needs it), or nothing: no other capability, none inheritable or ambient, so no
// program it starts can get one from it.
WallTimer CreateWallTimer();

// Sets the timer for the wall-clock instant `dueMs`; a clock set ends the wait early.
bool ArmWallTimer(int fd, int64_t dueMs);

// "CLOCK_REALTIME_ALARM" or "CLOCK_REALTIME".
const char* WallClockName(bool wakesMachine);

// Whether this process may use the alarm clock, without changing its capabilities.
bool CanUseAlarmClock();

}  // namespace ce::runat
