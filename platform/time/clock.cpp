// The clocks of the programs: local and UTC wall time, the tick count and Sleep,
// all taken from the driver (a real clock, or the headless driver's virtual one).
#include <ctime>

#include "ce_driver.h"

namespace {

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Civil date from days since 1970-01-01 (proleptic Gregorian).
void FillFromMs(int64_t ms, SYSTEMTIME* st) {
  int64_t days = FloorDiv(ms, 86400000);
  int64_t inDay = ms - days * 86400000;
  int64_t z = days + 719468;
  int64_t era = FloorDiv(z, 146097);
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int64_t d = doy - (153 * mp + 2) / 5 + 1;
  int64_t m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
  st->wYear = WORD(y);
  st->wMonth = WORD(m);
  st->wDay = WORD(d);
  st->wDayOfWeek = WORD(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
  st->wHour = WORD(inDay / 3600000);
  st->wMinute = WORD(inDay / 60000 % 60);
  st->wSecond = WORD(inDay / 1000 % 60);
  st->wMilliseconds = WORD(inDay % 1000);
}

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
  if (st) FillFromMs(ce::Driver().local_wall_ms(), st);
}

void GetSystemTime(LPSYSTEMTIME st) {
  if (!st) return;
  int64_t local = ce::Driver().local_wall_ms();
  FillFromMs(local - ZoneOffsetMsAtLocal(local), st);
}

DWORD GetTickCount() { return DWORD(ce::Driver().monotonic_ms()); }

void Sleep(DWORD ms) { ce::Driver().sleep_ms(ms); }
