// quorlane-runat --status: what a person checks when an alarm did not ring.
#pragma once

#include <cstdio>

namespace ce::runat {

// Prints whether the service runs, the clock it sleeps on (and so whether it wakes a
// suspended machine), the zone, every entry with its due time in UTC and local time, the
// instances that did not answer their wake-up, and what the running service waits for.
// Returns the exit code.
int PrintStatus(std::FILE* out);

}  // namespace ce::runat
