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

UINT_PTR CeSetTimerAtUtcTime(HWND hwnd, UINT_PTR id, const SYSTEMTIME* utcTime, TIMERPROC proc) {
  if (!utcTime) return 0;
  // The calendar's count of a UTC time is the instant itself.
  std::optional<int64_t> utcMs = ce::WallMsFromSystemTime(*utcTime);
  return utcMs ? ce::SetTimerAtUtcMs(hwnd, id, *utcMs, proc) : 0;
}
