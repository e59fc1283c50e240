// The service's loop: one timer on the wall clock for the earliest entry, the folder
// watched for changes, missed entries fired at once, and the hand-overs to running
// instances in flight, each with its own deadline.
#include "runat_service.h"

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ce_trace.h"
#include "runat_delivery.h"
#include "runat_launch.h"
#include "runat_store.h"
#include "runat_unanswered.h"
#include "runat_trace_log.h"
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
  if (next) CE_TRACE(RunAt, "waits for %s due %s", next->app.c_str(), TraceInstant(nextDueMs).c_str());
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
  // runs; the hand-over goes on in the loop (Advance) and ends in Finish. The entry counts
  // as fired from now on, whether or not its file can go later: a folder we cannot change
  // must not start the program again and again.
  void Fire(const std::string& name, const Entry& seen) {
    // Writers rename whole files into place, so one read without the lock sees an entry
    // whole; the lock is only needed to remove it.
    std::optional<Entry> now = ReadEntryFile(folder_ + "/" + name);
    if (!now || now->serial != seen.serial) return;
    CE_TRACE(RunAt, "%s due %s: its wake-up goes out", now->app.c_str(), TraceInstant(CurrentDueMs(*now)).c_str());
    fired_.insert(FiredKey(name, seen));
    inFlight_.push_back({name, *now, std::make_unique<InstanceDelivery>(now->instance, MonotonicNowMs())});
    Advance();
  }

  // Moves every delivery in flight on, and finishes those that have an outcome.
  void Advance() {
    const int64_t now = MonotonicNowMs();
    for (auto it = inFlight_.begin(); it != inFlight_.end();) {
      if (std::optional<Delivery> outcome = it->delivery->Advance(now)) {
        Finish(*it, *outcome);
        it = inFlight_.erase(it);
      } else {
        ++it;
      }
    }
  }

  // What the loop waits on for the deliveries, and for how long at most (-1: no bound).
  void AddDescriptors(std::vector<pollfd>& fds) const {
    for (const InFlight& f : inFlight_)
      if (f.delivery->fd() >= 0) fds.push_back({f.delivery->fd(), POLLIN, 0});
  }
  int WaitBoundMs() const {
    int64_t bound = removals_.empty() ? -1 : kRemovalRetryMs;
    const int64_t now = MonotonicNowMs();
    for (const InFlight& f : inFlight_) {
      const int64_t left = std::max<int64_t>(0, f.delivery->NextLookMs() - now);
      if (bound < 0 || left < bound) bound = left;
    }
    return static_cast<int>(bound);
  }
  bool Busy() const { return !inFlight_.empty() || !removals_.empty(); }

  // Removes the fired entries unless their program's owner replaced or withdrew them since
  // we read them. A lock held elsewhere (a writer stopped half-way) is tried again later.
  void RemoveFiredEntries() {
    if (removals_.empty()) return;
    FileLock entries = FileLock::TryAcquire(EntriesLockPath(folder_));
    // Busy: later. Any other failure (a folder that cannot change): go on without it.
    if (!entries.held() && errno == EWOULDBLOCK) return;
    for (const auto& [name, serial] : removals_) {
      const std::string path = folder_ + "/" + name;
      std::optional<Entry> after = ReadEntryFile(path);
      if (after && after->serial == serial && unlink(path.c_str()) != 0 && errno != ENOENT) ReportUnchangeable();
    }
    removals_.clear();
  }

 private:
  static std::string FiredKey(const std::string& name, const Entry& entry) { return name + "\n" + entry.serial; }

  void ReportUnchangeable() {
    if (reportedUnchangeable_) return;
    reportedUnchangeable_ = true;
    std::fprintf(stderr, "quorlane-runat: cannot change %s (%s): its entries fire once and stay\n",
                 folder_.c_str(), std::strerror(errno));
  }

  struct InFlight {
    std::string name;
    Entry entry;
    std::unique_ptr<InstanceDelivery> delivery;
  };

  // A wake-up the instance did not take is not lost: the program is started, and that
  // start, finding the instance's lock held, waits for it and forwards the wake-up once
  // the instance runs again (a second start never becomes a second instance). One it took
  // but did not answer is not sent again: it may still act on it.
  void Finish(const InFlight& f, Delivery outcome) {
    CE_TRACE(RunAt, "wake-up over %s: %s%s", f.entry.instance.c_str(),
             outcome == Delivery::Delivered    ? "handled by the running program"
             : outcome == Delivery::NoInstance ? "no running program"
                                               : "not answered: ",
             outcome == Delivery::NotTaken || outcome == Delivery::Unanswered ? f.delivery->failure().c_str() : "");
    if (outcome == Delivery::NotTaken || outcome == Delivery::NoInstance) StartEntryProgram(f.entry);
    if (outcome == Delivery::NotTaken || outcome == Delivery::Unanswered) {
      std::fprintf(stderr, "quorlane-runat: %s did not answer its wake-up at %s: %s\n", f.entry.app.c_str(),
                   f.entry.instance.c_str(), f.delivery->failure().c_str());
      NoteUnansweredWakeUp(folder_, {f.entry.app, f.entry.instance,
                                     f.delivery->failure() + (outcome == Delivery::NotTaken
                                                                  ? "; its program was started to hand it over"
                                                                  : "; not sent again"),
                                     WallClockNowMs()});
    } else if (outcome == Delivery::Delivered) {
      ForgetUnansweredWakeUp(folder_, f.entry.app);
    }
    // Removed also when the start failed: a missing program would fire again at once for ever.
    removals_.emplace_back(f.name, f.entry.serial);
    RemoveFiredEntries();
  }

  static constexpr int64_t kRemovalRetryMs = 100;

  std::string folder_;
  std::list<InFlight> inFlight_;
  std::vector<std::pair<std::string, std::string>> removals_;  // fired entries (name, serial) to remove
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
  OpenTraceLog(folder);  // only the service holding the lock keeps the file
  WallTimer timer = CreateWallTimer();
  CE_TRACE(RunAt, "service started on %s for %s", WallClockName(timer.wakesMachine), folder.c_str());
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
    KeepTraceLogBounded(folder);
    scheduler.RemoveFiredEntries();
    std::map<std::string, Entry> entries = scheduler.Scan();
    if (entries.empty() && !scheduler.Busy()) {
      // A request written while we were deciding to leave finds our lock still held and
      // starts no service: look once more after letting go.
      lock.Release();
      if (scheduler.Scan().empty()) {
        CE_TRACE(RunAt, "no entry left: the service ends");
        return 0;
      }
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
    if (earliestName && earliest <= WallClockNowMs()) {
      scheduler.Fire(*earliestName, entries.at(*earliestName));
      continue;
    }
    if (earliestName && !ArmWallTimer(timer.fd, earliest)) {
      std::fprintf(stderr, "quorlane-runat: cannot set the timer: %s\n", std::strerror(errno));
      return 1;
    }
    RecordServiceState(lock, timer.wakesMachine, earliestName ? &entries.at(*earliestName) : nullptr, earliest);
    std::vector<pollfd> fds = {{watch, POLLIN, 0}, {timer.fd, POLLIN, 0}};
    for (int fd : zone.Descriptors()) fds.push_back({fd, POLLIN, 0});
    scheduler.AddDescriptors(fds);
    if (poll(fds.data(), fds.size(), scheduler.WaitBoundMs()) < 0 && errno != EINTR) return 1;
    char buffer[4096];
    while (read(watch, buffer, sizeof buffer) > 0) {
    }
    uint64_t expirations = 0;
    (void)!read(timer.fd, &expirations, sizeof expirations);  // ECANCELED after a clock set
    if (zone.TakeZoneChange()) CE_TRACE(RunAt, "the zone may have changed: wall-clock entries read again");
    scheduler.Advance();
  }
}

}  // namespace ce::runat
