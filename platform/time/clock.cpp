// The clocks of the programs: local and UTC wall time, the tick count and Sleep,
// all taken from the driver (a real clock, or the headless driver's virtual one).
#include "ce_calendar.h"
#include "ce_driver.h"

void GetLocalTime(LPSYSTEMTIME st) {
  if (st) *st = ce::SystemTimeFromWallMs(ce::Driver().local_wall_ms());
}

void GetSystemTime(LPSYSTEMTIME st) {
  if (st) *st = ce::SystemTimeFromWallMs(ce::Driver().utc_wall_ms());
}

DWORD GetTickCount() { return DWORD(ce::Driver().monotonic_ms()); }

void Sleep(DWORD ms) { ce::Driver().sleep_ms(ms); }
