// The host's time-zone rules between local wall time and real instants (UTC), shared by
// the programs' clock and the run-at-time service. Local wall time is counted as the
// calendar counts it: ms since 1970-01-01 00:00 local, as if local were UTC.
#pragma once

#include <cstdint>
#include <string>

namespace ce {

// The local wall time of a real instant, by the zone in effect now.
int64_t LocalWallMsFromUtcMs(int64_t utcMs);

// The real instant of a local wall time, as a person reads the clock on that day: the
// first occurrence when the hour repeats (autumn), the first valid instant after it when
// the time falls in a skipped hour (spring).
int64_t UtcMsFromLocalWallMs(int64_t wallMs);

// Reads the zone again when its file changed since the last look (a new /etc/localtime,
// or a new file named by TZ); true when it was read again. Cheap enough for every tick:
// one stat.
bool ReloadTimeZoneIfChanged();

// Reads the zone again, changed or not.
void ReloadTimeZone();

// The file the zone comes from: the one TZ names, else /etc/localtime; empty when TZ is
// a rule without a file (such as "CET-1CEST,M3.5.0,M10.5.0/3").
const char* TimeZoneFilePath();

// TZ as the process was given it (nullptr when unset). A privileged process, whose C
// library refuses a zone file outside the zone database, reads that file itself, so its
// zone is the programs' zone; its own TZ then holds only the file's rule after its table.
const char* GivenTimeZone();
// How the zone in effect is read, for a person: empty when TZ (or /etc/localtime) is read
// as usual, else what happens instead.
std::string ZoneReadingNote();
// The zone's abbreviation at an instant ("CEST").
std::string ZoneAbbreviationAt(int64_t utcSeconds);

}  // namespace ce
