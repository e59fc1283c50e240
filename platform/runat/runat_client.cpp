// Storing a program's run-at-time entry and starting the service on demand.
#include "runat_client.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

#include "ce_instance.h"
#include "ce_calendar.h"
#include "runat_store.h"
#include "zone_rules.h"

extern char** environ;

namespace ce::runat {
namespace {

constexpr const char kServiceName[] = "quorlane-runat";

constexpr const char* kCapturedNames[] = {
    "DISPLAY",          "WAYLAND_DISPLAY",    "XAUTHORITY",    "XDG_RUNTIME_DIR",
    "XDG_CONFIG_HOME",  "XDG_STATE_HOME",     "XDG_DATA_HOME", "PULSE_SERVER",
    "PULSE_RUNTIME_PATH", "DBUS_SESSION_BUS_ADDRESS", "HOME", "QT_QPA_PLATFORM",
    "PATH",             "LANG",               "LC_ALL",        "LC_TIME",
    "TZ",
};

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<int64_t> LocalTimeToEpochMs(const SYSTEMTIME& t) {
  std::optional<int64_t> wall = WallMsFromSystemTime(t);
  if (!wall) return std::nullopt;
  return UtcMsFromLocalWallMs(*wall);
}

std::vector<std::pair<std::string, std::string>> CapturedEnvironment() {
  std::vector<std::pair<std::string, std::string>> env;
  for (const char* name : kCapturedNames)
    if (const char* value = std::getenv(name)) env.emplace_back(name, value);
  for (char** var = environ; var && *var; ++var) {
    if (std::strncmp(*var, "CE_", 3) != 0) continue;
    const char* eq = std::strchr(*var, '=');
    if (!eq) continue;
    env.emplace_back(std::string(*var, static_cast<size_t>(eq - *var)), std::string(eq + 1));
  }
  return env;
}

namespace {

// Whether the stored entry already asks for what `wanted` does: the same start, at the same
// time, from the same environment, answered on the same socket (the serial is the writer's).
bool SameRequest(const std::optional<Entry>& stored, const Entry& wanted) {
  return stored && stored->app == wanted.app && stored->dueMs == wanted.dueMs &&
         stored->wallMs == wanted.wallMs && stored->instance == wanted.instance && stored->env == wanted.env;
}

// Stores the entry (or removes the program's entry when there is none) and makes sure a
// service runs to act on it. A request the folder already holds writes nothing: every
// start asks again for what the last run left.
bool StoreRequest(const std::string& app, std::optional<Entry> entry) {
  if (app.empty() || app[0] != '/') return false;
  std::string folder = EntryFolder();
  if (!PrepareEntryFolder(folder)) return false;
  {
    // A holder that kept the lock past the bound is taken as stopped: later requests wait
    // for it only a moment until one gets the lock, so withdrawing an entry and asking
    // for the next fail together, not one bound after the other.
    static bool holderStuck = false;
    const std::string lockPath = EntriesLockPath(folder);
    FileLock entries = FileLock::Acquire(lockPath, holderStuck ? 100 : kEntriesLockPatienceMs);
    const bool stuck = !entries.held() && errno == EWOULDBLOCK;
    if (stuck && !holderStuck)
      std::fprintf(stderr, "%s: another process holds %s and does not let go: the wake-up is not stored\n",
                   app.substr(app.rfind('/') + 1).c_str(), lockPath.c_str());
    holderStuck = stuck;
    if (!entries.held()) return false;
    const std::string path = folder + "/" + EntryFileName(app);
    if (!entry) return access(path.c_str(), F_OK) != 0 && errno == ENOENT ? true : RemoveEntryFile(folder, app);
    entry->app = app;
    entry->env = CapturedEnvironment();
    entry->instance = instance::OwnInstanceSocket();
    if (!SameRequest(ReadEntryFile(path), *entry) && !WriteEntryFile(folder, *entry)) return false;
  }
  // A stored entry nobody acts on would be an alarm that never sounds: say so.
  return EnsureServiceRunning(folder);
}

}  // namespace

bool RequestRunAt(const std::string& app, std::optional<int64_t> dueMs) {
  if (!dueMs) return StoreRequest(app, std::nullopt);
  Entry entry;
  entry.dueMs = *dueMs;
  return StoreRequest(app, entry);
}

bool RequestRunAtWallTime(const std::string& app, int64_t wallMs) {
  Entry entry;
  entry.wallMs = wallMs;
  entry.dueMs = UtcMsFromLocalWallMs(wallMs);
  return StoreRequest(app, entry);
}

std::string FindServiceExecutable() {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    std::string dir(self, static_cast<size_t>(n));
    dir.erase(dir.rfind('/') + 1);
    if (IsExecutableFile(dir + kServiceName)) return dir + kServiceName;
  }
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find(':', start);
    if (end == std::string::npos) end = rest.size();
    std::string dir = rest.substr(start, end - start);
    // Relative PATH parts would depend on where the program happens to run.
    if (!dir.empty() && dir[0] == '/' && IsExecutableFile(dir + "/" + kServiceName))
      return dir + "/" + kServiceName;
    start = end + 1;
  }
  return {};
}

namespace {

// A running service fires a due entry within milliseconds; one that left it this long
// does not answer.
constexpr int64_t kServicePatienceMs = 2000;

enum class ServiceLock { Free, Held, Unusable };

ServiceLock ProbeServiceLock(const std::string& folder) {
  FileLock probe = FileLock::TryAcquire(ServiceLockPath(folder));
  if (probe.held()) return ServiceLock::Free;
  return errno == EWOULDBLOCK ? ServiceLock::Held : ServiceLock::Unusable;
}

// Starts a service, detached; true when it took the lock (or another did first).
bool StartService() {
  std::string service = FindServiceExecutable();
  if (service.empty()) return false;

  // The service detaches itself and answers only once it holds its lock, so a program
  // that ends right after asking still leaves a running service behind.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char arg0[] = "quorlane-runat";
  char arg1[] = "--detach";
  char* argv[] = {arg0, arg1, nullptr};
  pid_t pid = 0;
  int rc = posix_spawn(&pid, service.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The pid the holder of the lock wrote on its first line, and whether the kernel has that
// process stopped (a signal, a debugger); "?" when unreadable.
std::string LockHolderText(const std::string& folder) {
  std::ifstream lock(ServiceLockPath(folder));
  std::string pid;
  if (!std::getline(lock, pid) || pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos)
    return "pid ?";
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string line;
  std::getline(stat, line);
  // The state follows the command name's closing parenthesis.
  size_t close = line.rfind(')');
  bool stopped = close != std::string::npos && close + 2 < line.size() &&
                 (line[close + 2] == 'T' || line[close + 2] == 't');
  return "pid " + pid + (stopped ? ", stopped" : "");
}

}  // namespace

bool CheckServiceActsFor(const std::string& app) {
  std::string folder = EntryFolder();
  if (!PrepareEntryFolder(folder)) return false;
  switch (ProbeServiceLock(folder)) {
    case ServiceLock::Free: return StartService();
    case ServiceLock::Unusable: return false;
    case ServiceLock::Held: break;
  }
  std::optional<Entry> entry = ReadEntryFile(folder + "/" + EntryFileName(app));
  if (!entry) return true;
  const int64_t late = WallClockNowMs() - CurrentDueMs(*entry);
  if (late <= kServicePatienceMs) return true;
  std::fprintf(stderr,
               "%s: the run-at-time service (%s) holds its lock but does not answer: the wake-up "
               "due %lld s ago never came\n",
               app.substr(app.rfind('/') + 1).c_str(), LockHolderText(folder).c_str(),
               static_cast<long long>(late / 1000));
  return false;
}

bool EnsureServiceRunning(const std::string& folder) {
  switch (ProbeServiceLock(folder)) {
    case ServiceLock::Free: return StartService();
    case ServiceLock::Held: return true;
    case ServiceLock::Unusable: return false;
  }
  return false;
}

}  // namespace ce::runat
