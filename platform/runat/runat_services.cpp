// The run-at-time entry of the layer's services (CeRunAppAtTime).
#include <optional>
#include <string>

#include "ce_calendar.h"
#include "ce_modules.h"
#include "cestring.h"
#include "runat_client.h"

namespace ce {
namespace {

// A local time is a wall-clock time: the service reads it by the zone in effect.
BOOL RunAppAtTime(LPCWSTR app, const SYSTEMTIME* time) {
  if (!app || !app[0]) return FALSE;
  if (!time) return runat::RequestRunAt(ce_utf16_to_utf8(app), std::nullopt) ? TRUE : FALSE;
  std::optional<int64_t> wallMs = WallMsFromSystemTime(*time);
  if (!wallMs) return FALSE;
  return runat::RequestRunAtWallTime(ce_utf16_to_utf8(app), *wallMs) ? TRUE : FALSE;
}

BOOL RunAppAtUtcTime(LPCWSTR app, const SYSTEMTIME* time) {
  if (!app || !app[0]) return FALSE;
  std::optional<int64_t> dueMs;
  if (time) {
    dueMs = WallMsFromSystemTime(*time);  // the calendar's count of a UTC time is the instant
    if (!dueMs) return FALSE;
  }
  return runat::RequestRunAt(ce_utf16_to_utf8(app), dueMs) ? TRUE : FALSE;
}

BOOL CheckRunAtService(LPCWSTR app) {
  if (!app || !app[0]) return FALSE;
  return runat::CheckServiceActsFor(ce_utf16_to_utf8(app)) ? TRUE : FALSE;
}

}  // namespace

void FillRunAtServices(ServiceOps& services) {
  services.run_app_at_time = RunAppAtTime;
  services.run_app_at_utc_time = RunAppAtUtcTime;
  services.check_run_at_service = CheckRunAtService;
}

}  // namespace ce
