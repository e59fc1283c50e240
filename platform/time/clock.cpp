// The clocks of the programs: local and UTC wall time, the tick count and Sleep,
// all taken from the driver (a real clock, or the headless driver's virtual one).
#include <ctime>

#include "ce_calendar.h"
#include "ce_driver.h"

namespace {

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The zone offset in effect at a local wall time.
int64_t ZoneOffsetMsAtLocal(int64_t localMs) {
  time_t guess = time_t(FloorDiv(localMs, 1000));
  tm local{};
  localtime_r(&guess, &local);
  time_t corrected = time_t(FloorDiv(localMs, 1000) - local.tm_gmtoff);
  localtime_r(&corrected, &local);
  return int64_t(local.tm_gmtoff) * 1000;
}

}  // namespace

void GetLocalTime(LPSYSTEMTIME st) {
  if (st) *st = ce::SystemTimeFromWallMs(ce::Driver().local_wall_ms());
}

void GetSystemTime(LPSYSTEMTIME st) {
  if (!st) return;
  int64_t local = ce::Driver().local_wall_ms();
  *st = ce::SystemTimeFromWallMs(local - ZoneOffsetMsAtLocal(local));
}

DWORD GetTickCount() { return DWORD(ce::Driver().monotonic_ms()); }

void Sleep(DWORD ms) { ce::Driver().sleep_ms(ms); }
