// The programs' side of the run-at-time service: store or remove this program's entry
// and make sure the service is running to act on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "windef.h"

namespace ce::runat {

// A local wall time as the programs give it, in milliseconds since the epoch (UTC) by the
// zone in effect (first occurrence of a repeated hour, the first valid time after a skipped
// one); nothing for a date or time that cannot exist on any calendar.
std::optional<int64_t> LocalTimeToEpochMs(const SYSTEMTIME& time);

// The variables a started program needs to reach the same desktop, sound server, bus and
// files as the program that asked: a fixed list and every CE_* variable.
std::vector<std::pair<std::string, std::string>> CapturedEnvironment();

// Stores `app`'s entry for the instant `dueMs` (replacing an older one), or removes it when
// there is no time. True when the entry is stored (or gone) and the service runs to act on it.
// An entry the folder already holds as asked (or a removal of none) is not written again.
bool RequestRunAt(const std::string& app, std::optional<int64_t> dueMs);
// The same for a wall-clock time (local ms as the calendar counts them): due whenever the
// clock shows it, in the zone in effect then.
bool RequestRunAtWallTime(const std::string& app, int64_t wallMs);

// The service executable: beside our own executable first, then on PATH; empty if none.
std::string FindServiceExecutable();
// Starts the service, detached, unless one already holds its lock. True when one runs.
bool EnsureServiceRunning(const std::string& folder);

// After a wake-up of `app` that never came: starts a service when none holds the lock;
// when one holds it but left `app`'s entry unfired past its time, says so on standard
// error (that service does not answer: stopped, or stuck). True when a service runs and
// is not behind.
bool CheckServiceActsFor(const std::string& app);

}  // namespace ce::runat
