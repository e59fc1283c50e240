// The run-at-time entry of the layer's services (CeRunAppAtTime).
#include <optional>
#include <string>

#include "ce_modules.h"
#include "cestring.h"
#include "runat_client.h"

namespace ce {
namespace {

BOOL RunAppAtTime(LPCWSTR app, const SYSTEMTIME* time) {
  if (!app || !app[0]) return FALSE;
  std::optional<int64_t> dueMs;
  if (time) {
    dueMs = runat::LocalTimeToEpochMs(*time);
    if (!dueMs) return FALSE;
  }
  return runat::RequestRunAt(ce_utf16_to_utf8(app), dueMs) ? TRUE : FALSE;
}

}  // namespace

void FillRunAtServices(ServiceOps& services) { services.run_app_at_time = RunAppAtTime; }

}  // namespace ce
