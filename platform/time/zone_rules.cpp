// Local wall time against real instants, through the C library's zone rules.
#include "zone_rules.h"

#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include "zone_file.h"

namespace ce {
namespace {

constexpr const char kZoneDatabase[] = "/usr/share/zoneinfo";

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The file a TZ value names, as the C library finds it; empty for none.
std::string FileNamedBy(const char* tz) {
  if (*tz == ':') ++tz;
  if (*tz == '/') return tz;
  if (!*tz) return {};
  const char* dir = std::getenv("TZDIR");
  return std::string(dir && *dir ? dir : kZoneDatabase) + "/" + tz;
}

// A privileged process (one started with a file capability, as the run-at-time service
// is) runs the C library in its secure mode, which reads no zone file outside the zone
// database and /etc/localtime and then goes on in UTC, where the programs read the file.
bool CLibraryRefusesZone(const char* tz) {
  if (getauxval(AT_SECURE) == 0) return false;
  if (*tz == ':') ++tz;
  if (std::strstr(tz, "../")) return true;
  return *tz == '/' && std::strcmp(tz, "/etc/localtime") != 0 &&
         std::strncmp(tz, kZoneDatabase, sizeof kZoneDatabase - 1) != 0;
}

// The zone read by us where the C library refuses its file. The C library then holds the
// file's rule after its table (a rule it reads in any mode) in the process's TZ, and the
// table is looked up here; the TZ given is kept for everything that names the zone.
struct OwnZone {
  bool active = false;
  std::string givenTz;
  std::optional<ZoneFileRules> rules;
};

void ReadOwnZone(OwnZone& zone) {
  zone.rules = ReadZoneFile(FileNamedBy(zone.givenTz.c_str()));
  // An unreadable file leaves the programs' C library in UTC too.
  setenv("TZ", zone.rules && !zone.rules->ruleAfter.empty() ? zone.rules->ruleAfter.c_str() : "UTC0", 1);
  tzset();
}

OwnZone& Own() {
  static OwnZone zone = [] {
    OwnZone z;
    const char* tz = std::getenv("TZ");
    if (tz && CLibraryRefusesZone(tz)) {
      z.active = true;
      z.givenTz = tz;
      ReadOwnZone(z);
    }
    return z;
  }();
  return zone;
}

const ZoneFileRules::Kind* OwnKindAt(int64_t utcSeconds) {
  const OwnZone& zone = Own();
  return zone.active && zone.rules ? zone.rules->KindAt(utcSeconds) : nullptr;
}

int64_t OffsetSecondsAt(int64_t utcSeconds) {
  if (const ZoneFileRules::Kind* kind = OwnKindAt(utcSeconds)) return kind->offsetSeconds;
  time_t t = time_t(utcSeconds);
  tm local{};
  localtime_r(&t, &local);
  return local.tm_gmtoff;
}

int64_t LocalSecondsOf(int64_t utcSeconds) { return utcSeconds + OffsetSecondsAt(utcSeconds); }

struct FileIdentity {
  dev_t dev = 0;
  ino_t ino = 0;
  timespec mtime{};
  off_t size = -1;
  bool operator==(const FileIdentity& o) const {
    return dev == o.dev && ino == o.ino && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec && size == o.size;
  }
};

FileIdentity IdentityOf(const char* path) {
  FileIdentity id;
  struct stat st {};
  if (path[0] && stat(path, &st) == 0) {
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.mtime = st.st_mtim;
    id.size = st.st_size;
  }
  return id;
}

}  // namespace

int64_t LocalWallMsFromUtcMs(int64_t utcMs) {
  int64_t seconds = FloorDiv(utcMs, 1000);
  return utcMs + OffsetSecondsAt(seconds) * 1000;
}

int64_t UtcMsFromLocalWallMs(int64_t wallMs) {
  const int64_t wall = FloorDiv(wallMs, 1000);
  const int64_t ms = wallMs - wall * 1000;
  // The offsets in force within a day either side cover every rule change near `wall`.
  const int64_t offsets[] = {OffsetSecondsAt(wall - 86400), OffsetSecondsAt(wall),
                             OffsetSecondsAt(wall + 86400)};
  bool found = false;
  int64_t first = 0, lowest = 0, highest = 0;
  for (size_t i = 0; i < 3; ++i) {
    int64_t candidate = wall - offsets[i];
    if (i == 0 || candidate < lowest) lowest = candidate;
    if (i == 0 || candidate > highest) highest = candidate;
    if (LocalSecondsOf(candidate) == wall && (!found || candidate < first)) {
      first = candidate;
      found = true;
    }
  }
  if (found) return first * 1000 + ms;
  // A skipped wall time: the first instant whose local time is past it, which is the
  // moment the clocks jumped.
  int64_t lo = lowest, hi = highest;
  while (lo < hi) {
    int64_t mid = lo + (hi - lo) / 2;
    if (LocalSecondsOf(mid) >= wall) hi = mid;
    else lo = mid + 1;
  }
  return lo * 1000;
}

const char* GivenTimeZone() {
  const OwnZone& zone = Own();
  return zone.active ? zone.givenTz.c_str() : std::getenv("TZ");
}

std::string ZoneAbbreviationAt(int64_t utcSeconds) {
  if (const ZoneFileRules::Kind* kind = OwnKindAt(utcSeconds)) return kind->abbreviation;
  time_t t = time_t(utcSeconds);
  tm local{};
  localtime_r(&t, &local);
  return local.tm_zone ? local.tm_zone : "";
}

std::string ZoneReadingNote() {
  const OwnZone& zone = Own();
  if (zone.active)
    return zone.rules ? "a file outside the zone database, read by the service itself"
                      : "its file cannot be read: UTC";
  const char* tz = std::getenv("TZ");
  if (!tz) return {};
  const char* name = *tz == ':' ? tz + 1 : tz;
  if (*name == '/' && access(name, R_OK) != 0) return "its file cannot be read: UTC";
  return {};
}

const char* TimeZoneFilePath() {
  static std::string path;
  const char* tz = GivenTimeZone();
  if (!tz) return "/etc/localtime";
  if (*tz == ':') ++tz;
  if (*tz == '/') {
    path = tz;
  } else if (*tz && !std::strpbrk(tz, ",<") && !std::strstr(tz, "..")) {
    // A zone name ("Europe/Berlin") is a file of the zone database; a POSIX rule string
    // names none, but glibc tries the database first, so a name that is a file counts.
    path = FileNamedBy(tz);
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) path.clear();
  } else {
    path.clear();
  }
  return path.c_str();
}

void ReloadTimeZone() {
  if (OwnZone& zone = Own(); zone.active) {
    ReadOwnZone(zone);
    return;
  }
  // The C library skips the file when TZ reads as before: change TZ for a moment.
  const char* tz = std::getenv("TZ");
  std::string kept = tz ? tz : "";
  setenv("TZ", "UTC0", 1);
  tzset();
  if (tz) setenv("TZ", kept.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

bool ReloadTimeZoneIfChanged() {
  static bool seen = false;
  static FileIdentity last;
  static std::string lastTz;
  const char* tz = GivenTimeZone();
  std::string tzText = tz ? std::string("=") + tz : "";
  FileIdentity now = IdentityOf(TimeZoneFilePath());
  bool changed = seen && (!(now == last) || tzText != lastTz);
  seen = true;
  last = now;
  lastTz = tzText;
  if (changed) ReloadTimeZone();
  return changed;
}

}  // namespace ce
