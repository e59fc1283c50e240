// The service's loop: one timer on the wall clock for the earliest entry, the folder
// watched for changes, missed entries fired at once.
#include "runat_service.h"

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <string>

#include "runat_delivery.h"
#include "runat_launch.h"
#include "runat_store.h"

namespace ce::runat {
namespace {

int64_t WallNowMs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void SignalReady(int& readyFd) {
  if (readyFd < 0) return;
  char byte = 1;
  (void)!write(readyFd, &byte, 1);
  close(readyFd);
  readyFd = -1;
}

void RecordPid(const FileLock& lock) {
  std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(lock.fd(), 0) == 0) (void)!pwrite(lock.fd(), pid.data(), pid.size(), 0);
}

// The alarm clock wakes a sleeping machine but needs CAP_WAKE_ALARM; a normal user
// gets EPERM and the plain wall clock, which still follows clock changes.
int CreateWallTimer() {
  int fd = timerfd_create(CLOCK_REALTIME_ALARM, TFD_CLOEXEC | TFD_NONBLOCK);
  if (fd < 0) fd = timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK);
  return fd;
}

bool ArmWallTimer(int fd, int64_t dueMs) {
  itimerspec dueSpec{};
  dueSpec.it_value.tv_sec = static_cast<time_t>(dueMs / 1000);
  dueSpec.it_value.tv_nsec = static_cast<long>(dueMs % 1000) * 1000000;
  if (dueSpec.it_value.tv_sec == 0 && dueSpec.it_value.tv_nsec == 0) dueSpec.it_value.tv_nsec = 1;
  // Cancel-on-set: a clock set while we sleep ends the wait so the entries are re-read.
  return timerfd_settime(fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &dueSpec, nullptr) == 0;
}

class Scheduler {
 public:
  explicit Scheduler(std::string folder) : folder_(std::move(folder)) {}

  // File name -> entry, for every readable entry of the folder. A damaged entry is set
  // aside (kept for a person to look at) so it neither fires nor keeps us running.
  std::map<std::string, Entry> Scan() {
    std::map<std::string, Entry> entries;
    DIR* dir = opendir(folder_.c_str());
    if (!dir) return entries;
    while (dirent* item = readdir(dir)) {
      std::string name = item->d_name;
      if (!IsEntryFileName(name)) continue;
      std::string path = folder_ + "/" + name;
      if (std::optional<Entry> entry = ReadEntryFile(path)) {
        entries.emplace(name, std::move(*entry));
      } else if (access(path.c_str(), F_OK) == 0) {
        std::fprintf(stderr, "quorlane-runat: unreadable entry %s set aside\n", path.c_str());
        rename(path.c_str(), (folder_ + "/.bad-" + name).c_str());
      }
    }
    closedir(dir);
    return entries;
  }

  // Hands an entry that is due to its running program, or starts the program when none
  // runs, then removes the entry, unless the program's owner replaced or withdrew it
  // since we read it.
  void Fire(const std::string& name, const Entry& seen) {
    std::optional<Entry> now;
    {
      FileLock entries = FileLock::Acquire(EntriesLockPath(folder_));
      now = ReadEntryFile(folder_ + "/" + name);
      if (!now || now->serial != seen.serial) return;
    }
    // Not under the entries lock: the running program answers only after it stored its
    // next entry, which takes that lock.
    if (DeliverToRunningInstance(*now) == Delivery::NoInstance) StartEntryProgram(*now);
    // Removed also when the start failed: a missing program would fire again at once
    // for ever.
    FileLock entries = FileLock::Acquire(EntriesLockPath(folder_));
    std::optional<Entry> after = ReadEntryFile(folder_ + "/" + name);
    if (after && after->serial == seen.serial) unlink((folder_ + "/" + name).c_str());
  }

 private:
  std::string folder_;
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
  RecordPid(lock);
  signal(SIGCHLD, SIG_IGN);  // the kernel reaps the programs we start

  int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  int timer = CreateWallTimer();
  if (watch < 0 || timer < 0 ||
      inotify_add_watch(watch, folder.c_str(),
                        IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_CLOSE_WRITE) < 0) {
    std::fprintf(stderr, "quorlane-runat: cannot watch %s: %s\n", folder.c_str(), std::strerror(errno));
    SignalReady(readyFd);
    return 1;
  }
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
      RecordPid(lock);
      continue;
    }
    const std::string* earliestName = nullptr;
    int64_t earliest = 0;
    for (const auto& [name, entry] : entries) {
      if (!earliestName || entry.dueMs < earliest) {
        earliestName = &name;
        earliest = entry.dueMs;
      }
    }
    if (earliest <= WallNowMs()) {
      scheduler.Fire(*earliestName, entries.at(*earliestName));
      continue;
    }
    if (!ArmWallTimer(timer, earliest)) {
      std::fprintf(stderr, "quorlane-runat: cannot set the timer: %s\n", std::strerror(errno));
      return 1;
    }
    pollfd fds[2] = {{watch, POLLIN, 0}, {timer, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 && errno != EINTR) return 1;
    char buffer[4096];
    while (read(watch, buffer, sizeof buffer) > 0) {
    }
    uint64_t expirations = 0;
    (void)!read(timer, &expirations, sizeof expirations);  // ECANCELED after a clock set
  }
}

}  // namespace ce::runat
