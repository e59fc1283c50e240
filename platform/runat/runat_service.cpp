// The service's loop: one timer on the wall clock for the earliest entry, the folder
// watched for changes, missed entries fired at once.
#include "runat_service.h"

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runat_delivery.h"
#include "runat_launch.h"
#include "runat_store.h"
#include "wake_timer.h"
#include "zone_watch.h"

namespace ce::runat {
namespace {

void SignalReady(int& readyFd) {
  if (readyFd < 0) return;
  char byte = 1;
  (void)!write(readyFd, &byte, 1);
  close(readyFd);
  readyFd = -1;
}

// The lock file tells --status who runs and what it waits for: the pid on the first
// line, then key=value lines.
void RecordServiceState(const FileLock& lock, bool wakesMachine, const Entry* next, int64_t nextDueMs) {
  std::string state = std::to_string(getpid()) + "\n";
  state += std::string("clock=") + WallClockName(wakesMachine) + "\n";
  if (next) state += "next=" + next->app + "\nnext_due_ms=" + std::to_string(nextDueMs) + "\n";
  // Written only when it changed (a reader's open of the lock file wakes us too), and
  // over the old text before cutting it, so a reader never finds it empty.
  static std::string written;
  if (state == written) return;
  written = state;
  if (pwrite(lock.fd(), state.data(), state.size(), 0) == static_cast<ssize_t>(state.size()))
    (void)!ftruncate(lock.fd(), static_cast<off_t>(state.size()));
}

class Scheduler {
 public:
  explicit Scheduler(std::string folder) : folder_(std::move(folder)) {}

  // File name -> entry, for every readable entry of the folder not fired yet. A damaged
  // entry is set aside (kept for a person to look at) so it neither fires nor keeps us
  // running.
  std::map<std::string, Entry> Scan() {
    std::map<std::string, Entry> entries;
    DIR* dir = opendir(folder_.c_str());
    if (!dir) return entries;
    while (dirent* item = readdir(dir)) {
      std::string name = item->d_name;
      if (!IsEntryFileName(name) || unmovable_.count(name)) continue;
      std::string path = folder_ + "/" + name;
      if (std::optional<Entry> entry = ReadEntryFile(path)) {
        if (!fired_.count(FiredKey(name, *entry))) entries.emplace(name, std::move(*entry));
      } else if (access(path.c_str(), F_OK) == 0) {
        if (rename(path.c_str(), (folder_ + "/.bad-" + name).c_str()) == 0) {
          std::fprintf(stderr, "quorlane-runat: unreadable entry %s set aside\n", path.c_str());
        } else {
          ReportUnchangeable();
          unmovable_.insert(name);
        }
      }
    }
    closedir(dir);
    return entries;
  }

  // Hands an entry that is due to its running program, or starts the program when none
  // runs, then removes the entry, unless the program's owner replaced or withdrew it
  // since we read it. The entry counts as fired whether or not its file could go: a
  // folder we cannot change must not start the program again and again.
  void Fire(const std::string& name, const Entry& seen) {
    std::optional<Entry> now;
    {
      FileLock entries = FileLock::Acquire(EntriesLockPath(folder_));
      now = ReadEntryFile(folder_ + "/" + name);
      if (!now || now->serial != seen.serial) return;
    }
    fired_.insert(FiredKey(name, seen));
    // Not under the entries lock: the running program answers only after it stored its
    // next entry, which takes that lock.
    if (DeliverToRunningInstance(*now) == Delivery::NoInstance) StartEntryProgram(*now);
    // Removed also when the start failed: a missing program would fire again at once
    // for ever.
    FileLock entries = FileLock::Acquire(EntriesLockPath(folder_));
    std::optional<Entry> after = ReadEntryFile(folder_ + "/" + name);
    const std::string path = folder_ + "/" + name;
    if (after && after->serial == seen.serial && unlink(path.c_str()) != 0 && errno != ENOENT)
      ReportUnchangeable();
  }

 private:
  static std::string FiredKey(const std::string& name, const Entry& entry) { return name + "\n" + entry.serial; }

  void ReportUnchangeable() {
    if (reportedUnchangeable_) return;
    reportedUnchangeable_ = true;
    std::fprintf(stderr, "quorlane-runat: cannot change %s (%s): its entries fire once and stay\n",
                 folder_.c_str(), std::strerror(errno));
  }

  std::string folder_;
  std::set<std::string> fired_;      // entries (name and serial) this service started
  std::set<std::string> unmovable_;  // damaged entries the folder would not let us set aside
  bool reportedUnchangeable_ = false;
};

}  // namespace

int RunService(int readyFd) {
  std::string folder = EntryFolder();
  if (!PrepareEntryFolder(folder)) {
    std::fprintf(stderr, "quorlane-runat: cannot use %s: %s\n", folder.c_str(), std::strerror(errno));
    return 1;
  }
  FileLock lock = FileLock::TryAcquire(ServiceLockPath(folder));
  if (!lock.held()) {
    SignalReady(readyFd);
    return errno == EWOULDBLOCK ? 0 : 1;  // another service of this user runs
  }
  WallTimer timer = CreateWallTimer();
  RecordServiceState(lock, timer.wakesMachine, nullptr, 0);
  RemoveStaleTemporaries(folder);
  signal(SIGCHLD, SIG_IGN);  // the kernel reaps the programs we start

  int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (watch < 0 || timer.fd < 0 ||
      inotify_add_watch(watch, folder.c_str(),
                        IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_CLOSE_WRITE) < 0) {
    std::fprintf(stderr, "quorlane-runat: cannot watch %s: %s\n", folder.c_str(), std::strerror(errno));
    SignalReady(readyFd);
    return 1;
  }
  // Wall-clock entries are read by the zone in effect: a new zone moves them.
  ZoneWatch zone;
  SignalReady(readyFd);

  Scheduler scheduler(folder);
  for (;;) {
    std::map<std::string, Entry> entries = scheduler.Scan();
    if (entries.empty()) {
      // A request written while we were deciding to leave finds our lock still held and
      // starts no service: look once more after letting go.
      lock.Release();
      if (scheduler.Scan().empty()) return 0;
      lock = FileLock::TryAcquire(ServiceLockPath(folder));
      if (!lock.held()) return 0;  // a newer service took over
      continue;
    }
    const std::string* earliestName = nullptr;
    int64_t earliest = 0;
    for (const auto& [name, entry] : entries) {
      int64_t due = CurrentDueMs(entry);
      if (!earliestName || due < earliest) {
        earliestName = &name;
        earliest = due;
      }
    }
    if (earliest <= WallClockNowMs()) {
      scheduler.Fire(*earliestName, entries.at(*earliestName));
      continue;
    }
    if (!ArmWallTimer(timer.fd, earliest)) {
      std::fprintf(stderr, "quorlane-runat: cannot set the timer: %s\n", std::strerror(errno));
      return 1;
    }
    RecordServiceState(lock, timer.wakesMachine, &entries.at(*earliestName), earliest);
    std::vector<pollfd> fds = {{watch, POLLIN, 0}, {timer.fd, POLLIN, 0}};
    for (int fd : zone.Descriptors()) fds.push_back({fd, POLLIN, 0});
    if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return 1;
    char buffer[4096];
    while (read(watch, buffer, sizeof buffer) > 0) {
    }
    uint64_t expirations = 0;
    (void)!read(timer.fd, &expirations, sizeof expirations);  // ECANCELED after a clock set
    zone.TakeZoneChange();
  }
}

}  // namespace ce::runat
