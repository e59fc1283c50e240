// Local wall time against real instants, through the C library's zone rules.
#include "zone_rules.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace ce {
namespace {

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

int64_t OffsetSecondsAt(int64_t utcSeconds) {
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

const char* TimeZoneFilePath() {
  static std::string path;
  const char* tz = std::getenv("TZ");
  if (!tz) return "/etc/localtime";
  if (*tz == ':') ++tz;
  if (*tz == '/') {
    path = tz;
  } else if (*tz && !std::strpbrk(tz, ",<") && !std::strstr(tz, "..")) {
    // A zone name ("Europe/Berlin") is a file of the zone database; a POSIX rule string
    // names none, but glibc tries the database first, so a name that is a file counts.
    const char* dir = std::getenv("TZDIR");
    path = std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + tz;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) path.clear();
  } else {
    path.clear();
  }
  return path.c_str();
}

void ReloadTimeZone() {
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
  const char* tz = std::getenv("TZ");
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
