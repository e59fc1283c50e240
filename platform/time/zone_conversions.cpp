// Local time and UTC of the programs' SYSTEMTIMEs, by the host's zone rules.
#include "ce_calendar.h"
#include "winbase.h"
#include "zone_rules.h"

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
