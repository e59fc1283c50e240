// The clocks of the programs: local and UTC wall time, the tick count and Sleep,
// all taken from the driver (a real clock, or the headless driver's virtual one), and
// the conversions between local time and UTC by the host's zone rules.
#include "ce_calendar.h"
#include "ce_driver.h"
#include "zone_rules.h"

void GetLocalTime(LPSYSTEMTIME st) {
  if (st) *st = ce::SystemTimeFromWallMs(ce::Driver().local_wall_ms());
}

void GetSystemTime(LPSYSTEMTIME st) {
  if (st) *st = ce::SystemTimeFromWallMs(ce::Driver().utc_wall_ms());
}

DWORD GetTickCount() { return DWORD(ce::Driver().monotonic_ms()); }

void Sleep(DWORD ms) { ce::Driver().sleep_ms(ms); }

// Only the zone in effect (a null zone) is supported: the programs ask for no other.
BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* utc,
                                     LPSYSTEMTIME local) {
  if (zone || !utc || !local) return FALSE;
  std::optional<int64_t> utcMs = ce::WallMsFromSystemTime(*utc);
  if (!utcMs) return FALSE;
  *local = ce::SystemTimeFromWallMs(ce::LocalWallMsFromUtcMs(*utcMs));
  return TRUE;
}

BOOL TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* local,
                                     LPSYSTEMTIME utc) {
  if (zone || !local || !utc) return FALSE;
  std::optional<int64_t> wallMs = ce::WallMsFromSystemTime(*local);
  if (!wallMs) return FALSE;
  *utc = ce::SystemTimeFromWallMs(ce::UtcMsFromLocalWallMs(*wallMs));
  return TRUE;
}
