// The status report, read from the entry folder and the running service's lock file.
#include "runat_status.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runat_store.h"
#include "runat_trace_log.h"
#include "runat_unanswered.h"
#include "wake_timer.h"
#include "zone_rules.h"

namespace ce::runat {
namespace {

// By the zone rules' reckoning, which is the service's (its C library may not know the zone).
std::string FormatInstant(int64_t ms, bool local) {
  // A local time is shifted to wall-clock milliseconds first, so gmtime_r only splits the count
  // into date and time and adds no zone of its own.
  const int64_t shown = local ? LocalWallMsFromUtcMs(ms) : ms;
  // Division truncates towards zero, so a negative count with a remainder goes one second further
  // down: -1500 ms gives -1 - 1 = -2, while -2000 ms stays -2.
  time_t seconds = static_cast<time_t>(shown / 1000 - (shown % 1000 < 0 ? 1 : 0));
  tm parts{};
  gmtime_r(&seconds, &parts);
  char text[64];
  if (!strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts)) return "?";
  // The abbreviation is looked up by the real instant; the shifted count could fall on the other
  // side of a change of offset.
  const int64_t utcSeconds = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
  return std::string(text) + " " + (local ? ZoneAbbreviationAt(utcSeconds) : "UTC");
}

std::string DueText(int64_t ms) { return FormatInstant(ms, false) + " (" + FormatInstant(ms, true) + ")"; }

// The running service's pid and key=value lines, or nothing when none runs.
std::optional<std::map<std::string, std::string>> RunningServiceState(const std::string& folder) {
  {
    // The lock tells whether a service runs, not the file, which this probe may itself create.
    // Getting it means nobody holds it, and leaving the scope lets go again. Only EWOULDBLOCK
    // means another holder; other errors count as no service.
    FileLock probe = FileLock::TryAcquire(ServiceLockPath(folder));
    if (probe.held() || errno != EWOULDBLOCK) return std::nullopt;
  }
  std::map<std::string, std::string> state;
  std::ifstream in(ServiceLockPath(folder));
  std::string line;
  if (std::getline(in, line)) state["pid"] = line;
  while (std::getline(in, line)) {
    // Split at the first '=', so a value may hold more of them: "next=/opt/a=b" gives "next" and
    // "/opt/a=b". A line without one is skipped.
    size_t eq = line.find('=');
    if (eq != std::string::npos) state[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return state;
}

std::string ZoneText() {
  const std::string note = ZoneReadingNote();
  if (const char* tz = GivenTimeZone()) return std::string(tz) + " (TZ" + (note.empty() ? "" : "; " + note) + ")";
  char target[4096];
  // readlink writes no terminating zero, so the string is built from the returned length. It fails
  // when the file is no symbolic link.
  ssize_t n = readlink("/etc/localtime", target, sizeof target - 1);
  if (n <= 0) return "/etc/localtime";
  std::string path(target, static_cast<size_t>(n));
  size_t at = path.find("zoneinfo/");
  // 9 is the length of "zoneinfo/": "/usr/share/zoneinfo/Europe/Paris" shows as "Europe/Paris",
  // and a target without that part is shown whole.
  return (at == std::string::npos ? path : path.substr(at + 9)) + " (/etc/localtime)";
}

void PrintEntries(std::FILE* out, const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* item = readdir(dir))
      if (IsEntryFileName(item->d_name)) names.push_back(item->d_name);
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  if (names.empty()) std::fprintf(out, "entries: none\n");
  const int64_t now = WallClockNowMs();
  for (const std::string& name : names) {
    std::optional<Entry> entry = ReadEntryFile(folder + "/" + name);
    if (!entry) {
      std::fprintf(out, "entry: %s unreadable (the service sets it aside)\n", name.c_str());
      continue;
    }
    // A wall-clock entry is reckoned anew by the zone in effect, so this can differ from the
    // due_ms in its file.
    const int64_t due = CurrentDueMs(*entry);
    std::fprintf(out, "entry: %s due %s, %s%s\n", entry->app.c_str(), DueText(due).c_str(),
                 entry->wallMs ? "wall clock" : "instant", due <= now ? ", overdue: starts at once" : "");
  }
}

}  // namespace

// The folder is not prepared here: when it is missing, the report says that no service runs and
// that there are no entries.
int PrintStatus(std::FILE* out) {
  std::string folder = EntryFolder();
  std::fprintf(out, "folder: %s\n", folder.c_str());
  std::optional<std::map<std::string, std::string>> service = RunningServiceState(folder);
  if (service) {
    std::fprintf(out, "service: running (pid %s)\n", (*service)["pid"].c_str());
    std::string clock = (*service)["clock"];
    std::fprintf(out, "clock: %s%s\n", clock.empty() ? "?" : clock.c_str(),
                 clock == WallClockName(true) ? " (wakes a suspended machine)"
                                              : " (a suspended machine sleeps through its entries)");
  } else {
    bool alarm = CanUseAlarmClock();
    std::fprintf(out, "service: not running\n");
    std::fprintf(out, "clock: %s (a service started now; %s)\n", WallClockName(alarm),
                 alarm ? "wakes a suspended machine"
                       : "no cap_wake_alarm: a suspended machine sleeps through its entries");
  }
  std::fprintf(out, "zone: %s\n", ZoneText().c_str());
  PrintTraceLog(out, folder);
  PrintEntries(out, folder);
  for (const UnansweredWakeUp& note : ReadUnansweredWakeUps(folder))
    std::fprintf(out, "did not answer: %s at %s, %s: %s\n", note.app.c_str(), note.instance.c_str(),
                 DueText(note.atMs).c_str(), note.what.c_str());
  // Taken from the service's own record, not worked out from the entries above, and printed only
  // when both keys are there.
  if (service && service->count("next") && service->count("next_due_ms")) {
    char* stop = nullptr;
    long long due = std::strtoll((*service)["next_due_ms"].c_str(), &stop, 10);
    std::fprintf(out, "next start: %s at %s\n", (*service)["next"].c_str(), DueText(due).c_str());
  }
  return 0;
}

}  // namespace ce::runat
