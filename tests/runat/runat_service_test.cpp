// The real service, in a private state folder, starting the marker program at due times
// a second or two ahead.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "frozen_peer.h"
#include "plain_user.h"
#include "private_environment.h"
#include "runat_client.h"
#include "runat_store.h"
#include "runat_trace_log.h"

namespace ce::runat {
namespace {

int64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

using test::WaitUntil;

class RunAtService : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env_.Create("runat-service"));
    root_ = env_.root();
    setenv("CE_TEST_MARKER", (root_ + "/marker").c_str(), 1);
    setenv("CE_TEST_LABEL", "from-request", 1);
    setenv("QUORLANE_TEST_UNLISTED", "1", 1);
    // The service is found on PATH: this test is not beside it.
    std::string path = std::string(RUNAT_SERVICE_DIR) + ":" + (getenv("PATH") ? getenv("PATH") : "");
    setenv("PATH", path.c_str(), 1);
    folder_ = EntryFolder();
  }

  void TearDown() override {
    // Our service only: its pid is in the lock file of our private folder.
    if (ServiceRuns()) {
      pid_t pid = ServicePid();
      if (pid > 0) kill(pid, SIGKILL);
      WaitUntil([&] { return !ServiceRuns(); });
    }
  }

  bool ServiceRuns() {
    FileLock probe = FileLock::TryAcquire(ServiceLockPath(folder_));
    return !probe.held() && errno == EWOULDBLOCK;
  }
  pid_t ServicePid() {
    std::ifstream in(ServiceLockPath(folder_));
    long pid = 0;
    in >> pid;
    return static_cast<pid_t>(pid);
  }
  std::vector<std::string> MarkerLines() {
    std::ifstream in(root_ + "/marker");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  int64_t MarkerTime(const std::string& line) { return std::stoll(line.substr(0, line.find(' '))); }
  bool EntryExists(const std::string& app) {
    return std::filesystem::exists(folder_ + "/" + EntryFileName(app));
  }
  // A second path to the marker program: another program with its own entry.
  std::string OtherProgram() {
    std::string path = root_ + "/other-program";
    std::filesystem::create_symlink(RUNAT_MARKER_PROGRAM, path);
    return path;
  }

  test::PrivateEnvironment env_;
  std::string root_, folder_;
  const std::string marker_ = RUNAT_MARKER_PROGRAM;
};

TEST_F(RunAtService, ColdStartAtTheEntrysTime) {
  int64_t due = NowMs() + 1500;
  ASSERT_TRUE(RequestRunAt(marker_, due));
  EXPECT_TRUE(ServiceRuns()) << "the request starts the service";
  ASSERT_TRUE(WaitUntil([&] { return !MarkerLines().empty(); }));
  std::vector<std::string> lines = MarkerLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_GE(MarkerTime(lines[0]), due) << "started early";
  EXPECT_NE(lines[0].find(" arg=AppRunAtTime label=from-request"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("unlisted=absent"), std::string::npos) << lines[0];
  EXPECT_TRUE(WaitUntil([&] { return !ServiceRuns(); })) << "leaves with no entry left";
  EXPECT_FALSE(EntryExists(marker_));
}

TEST_F(RunAtService, ReplacedEntryFiresOnceAtTheNewTime) {
  // Seconds apart, so a slow (fsyncing) second request still replaces the first before it is due.
  ASSERT_TRUE(RequestRunAt(marker_, NowMs() + 5000));
  int64_t due = NowMs() + 8000;
  ASSERT_TRUE(RequestRunAt(marker_, due));
  ASSERT_TRUE(WaitUntil([&] { return !MarkerLines().empty(); }, 30000));
  ASSERT_TRUE(WaitUntil([&] { return !ServiceRuns(); }));
  std::vector<std::string> lines = MarkerLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_GE(MarkerTime(lines[0]), due);
}

TEST_F(RunAtService, RemovedEntryDoesNotFire) {
  // Far enough ahead that a slow removal still lands before the entry is due.
  int64_t due = NowMs() + 5000;
  ASSERT_TRUE(RequestRunAt(marker_, due));
  ASSERT_TRUE(RequestRunAt(marker_, std::nullopt));
  ASSERT_LT(NowMs(), due) << "the removal came after the entry was due";
  EXPECT_FALSE(EntryExists(marker_));
  EXPECT_TRUE(WaitUntil([&] { return !ServiceRuns(); }));
  while (NowMs() < due + 1000) usleep(50000);
  EXPECT_TRUE(MarkerLines().empty());
}

TEST_F(RunAtService, MissedEntryFiresAtOnce) {
  ASSERT_TRUE(RequestRunAt(marker_, NowMs() - 3600 * 1000));
  ASSERT_TRUE(WaitUntil([&] { return MarkerLines().size() == 1; }));
  EXPECT_TRUE(WaitUntil([&] { return !ServiceRuns(); }));
}

TEST_F(RunAtService, EntriesOutliveAKilledServiceAndFireAfterItsRestart) {
  std::string other = OtherProgram();
  int64_t due = NowMs() + 2500;
  ASSERT_TRUE(RequestRunAt(marker_, due));
  ASSERT_TRUE(RequestRunAt(other, due + 200));
  pid_t pid = ServicePid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  ASSERT_TRUE(WaitUntil([&] { return !ServiceRuns(); }));
  EXPECT_TRUE(EntryExists(marker_));
  EXPECT_TRUE(EntryExists(other));

  ASSERT_TRUE(EnsureServiceRunning(folder_));
  EXPECT_NE(ServicePid(), pid);
  ASSERT_TRUE(WaitUntil([&] { return MarkerLines().size() == 2; }));
  ASSERT_TRUE(WaitUntil([&] { return !ServiceRuns(); }));
  std::vector<std::string> lines = MarkerLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_GE(MarkerTime(lines[0]), due);
}

TEST_F(RunAtService, DamagedEntryIsSetAsideAndTheOthersStillFire) {
  ASSERT_TRUE(PrepareEntryFolder(folder_));
  std::string damaged = folder_ + "/damaged-0000000000000000.entry";
  std::ofstream(damaged) << "app=relative\nnonsense\n";
  ASSERT_TRUE(RequestRunAt(marker_, NowMs() + 500));
  ASSERT_TRUE(WaitUntil([&] { return MarkerLines().size() == 1; }));
  EXPECT_TRUE(WaitUntil([&] { return !ServiceRuns(); })) << "a damaged entry keeps nothing alive";
  EXPECT_FALSE(std::filesystem::exists(damaged));
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/.bad-damaged-0000000000000000.entry"));
}

// Times no calendar holds, written by hand or by a damaged writer: each such entry is set
// aside as unreadable, and the service lives on to start the others.
TEST_F(RunAtService, EntriesWithExtremeTimesAreSetAsideAndTheOthersFire) {
  ASSERT_TRUE(PrepareEntryFolder(folder_));
  const struct {
    const char* name;
    const char* times;
  } extremes[] = {
      {"wall-lowest", "due_ms=0\nwall_ms=-9223372036854775808\n"},
      {"wall-highest", "due_ms=0\nwall_ms=9223372036854775807\n"},
      {"instant-lowest", "due_ms=-9223372036854775808\n"},
      {"instant-highest", "due_ms=9223372036854775807\n"},
  };
  for (const auto& e : extremes)
    std::ofstream(folder_ + "/" + e.name + "-0000000000000000.entry") << "app=/bin/true\n" << e.times;
  const int64_t due = NowMs() + 1000;
  ASSERT_TRUE(RequestRunAt(marker_, due));
  ASSERT_TRUE(WaitUntil([&] { return MarkerLines().size() == 1; })) << "the other entry never fired";
  EXPECT_LT(MarkerTime(MarkerLines()[0]), due + 1000);
  EXPECT_TRUE(WaitUntil([&] { return !ServiceRuns(); }));
  for (const auto& e : extremes)
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/.bad-" + e.name + "-0000000000000000.entry")) << e.name;
}

TEST_F(RunAtService, ProgramThatCannotStartIsDroppedNotRetried) {
  std::string gone = root_ + "/no-such-program";
  ASSERT_TRUE(RequestRunAt(gone, NowMs() - 1000));
  EXPECT_TRUE(WaitUntil([&] { return !ServiceRuns(); }));
  EXPECT_FALSE(EntryExists(gone));
}

// The service run here in the foreground, its standard error kept in `errFile`; its pid.
pid_t StartForegroundService(const std::string& service, const std::string& errFile) {
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    dup2(fd, 2);
    execl(service.c_str(), "quorlane-runat", static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Its exit code, or -1 when it still ran after `timeoutMs` (it is then killed).
int ServiceExit(pid_t pid, int timeoutMs) {
  int status = 0;
  if (!WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, timeoutMs)) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(RunAtService, EntryInAFolderThatCannotChangeFiresOnceAndIsReportedOnce) {
  // Root may change any folder: the service runs as a plain user, as it does for people.
  std::optional<test::PlainUser> user = test::TestPlainUser();
  std::string service = std::string(RUNAT_SERVICE_DIR) + "/quorlane-runat";
  std::string marker = marker_;
  if (geteuid() == 0) {
    ASSERT_TRUE(user) << "cannot create the plain test user";
    // Copies the user can reach: the build tree may lie in root's home.
    std::filesystem::create_directories(root_ + "/bin");
    std::filesystem::copy_file(service, root_ + "/bin/quorlane-runat");
    std::filesystem::copy_file(marker, root_ + "/bin/runat_marker");
    service = root_ + "/bin/quorlane-runat";
    marker = root_ + "/bin/runat_marker";
    test::HandOver(root_, *user);
  }
  const std::string err = root_ + "/service.err";
  int exitCode = test::AsPlainUser(user, [&] {
    if (!PrepareEntryFolder(folder_)) return 1;
    Entry entry;
    entry.app = marker;
    entry.dueMs = NowMs() - 1000;
    entry.env = CapturedEnvironment();
    if (!WriteEntryFile(folder_, entry)) return 2;
    // The locks exist; only entries can no longer be added or removed.
    FileLock::TryAcquire(ServiceLockPath(folder_));
    FileLock::TryAcquire(EntriesLockPath(folder_));
    if (chmod(folder_.c_str(), 0500) != 0) return 3;
    return ServiceExit(StartForegroundService(service, err), 10000);
  });
  chmod(folder_.c_str(), 0700);
  EXPECT_EQ(exitCode, 0) << "-1: the service did not leave\n" << FileText(err);
  // The service does not wait for the program it started: its line may come after the
  // service has left, and a second start would show by then too.
  EXPECT_TRUE(WaitUntil([&] { return !MarkerLines().empty(); })) << "the entry never fired";
  usleep(500000);
  EXPECT_EQ(MarkerLines().size(), 1u) << "an entry fires once";
  EXPECT_EQ(CountOf(FileText(err), "cannot change"), 1) << FileText(err);
  EXPECT_TRUE(EntryExists(marker)) << "the folder kept it";
}

TEST_F(RunAtService, SpecialFileNamedAsAnEntryDoesNotStopTheOthers) {
  ASSERT_TRUE(PrepareEntryFolder(folder_));
  const std::string fifo = folder_ + "/fifo-0000000000000000.entry";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_TRUE(RequestRunAt(marker_, NowMs() + 500));
  EXPECT_TRUE(WaitUntil([&] { return MarkerLines().size() == 1; })) << "the service hangs on the FIFO";
  EXPECT_TRUE(WaitUntil([&] { return !ServiceRuns(); }));
}

TEST_F(RunAtService, StartingServiceRemovesOnlyItsOwnStaleTemporaries) {
  ASSERT_TRUE(PrepareEntryFolder(folder_));
  const std::string ours = folder_ + "/.tmp-" + EntryFileName(marker_) + "-0123456789abcdef";
  const std::string notOurs = folder_ + "/.tmp-notes";
  std::ofstream(ours) << "app=" << marker_ << "\n";
  std::ofstream(notOurs) << "kept\n";
  ASSERT_TRUE(RequestRunAt(marker_, NowMs() + 500));
  ASSERT_TRUE(WaitUntil([&] { return MarkerLines().size() == 1; }));
  ASSERT_TRUE(WaitUntil([&] { return !ServiceRuns(); }));
  EXPECT_FALSE(std::filesystem::exists(ours));
  EXPECT_TRUE(std::filesystem::exists(notOurs));
}

TEST_F(RunAtService, OneServicePerUser) {
  ASSERT_TRUE(RequestRunAt(marker_, NowMs() + 60000));
  pid_t first = ServicePid();
  ASSERT_TRUE(EnsureServiceRunning(folder_));
  ASSERT_TRUE(RequestRunAt(OtherProgram(), NowMs() + 60000));
  EXPECT_EQ(ServicePid(), first);
}

// A start asks again for what its last run left: the folder keeps that file as it is (no
// write, so nothing for the service to read again), yet a service is started where none
// runs. Anything that differs (the time, the environment a start would get) is written.
TEST_F(RunAtService, RequestTheFolderHoldsIsNotWrittenAgain) {
  const std::string path = folder_ + "/" + EntryFileName(marker_);
  auto inode = [&] {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  const int64_t due = NowMs() + 60000;
  ASSERT_TRUE(RequestRunAt(marker_, due));
  const ino_t written = inode();
  const pid_t service = ServicePid();
  ASSERT_NE(written, ino_t(0));

  ASSERT_TRUE(RequestRunAt(marker_, due));
  EXPECT_EQ(inode(), written) << "the same request was written again";
  EXPECT_EQ(ServicePid(), service);

  kill(service, SIGKILL);
  ASSERT_TRUE(WaitUntil([&] { return !ServiceRuns(); }));
  ASSERT_TRUE(RequestRunAt(marker_, due));
  EXPECT_EQ(inode(), written);
  EXPECT_TRUE(ServiceRuns()) << "the entry stored is left with no service to act on it";

  const std::function<void()> changes[] = {
      [&] { ASSERT_TRUE(RequestRunAt(marker_, due + 1000)); },
      [&] {
        setenv("CE_TEST_LABEL", "from-a-new-session", 1);
        ASSERT_TRUE(RequestRunAt(marker_, due + 1000));
      },
      [&] { ASSERT_TRUE(RequestRunAtWallTime(marker_, due + 1000)); },
  };
  for (const auto& change : changes) {
    const ino_t before = inode();
    change();
    EXPECT_NE(inode(), before) << "a changed request was not written";
  }
  ASSERT_TRUE(RequestRunAt(marker_, std::nullopt));
  EXPECT_EQ(inode(), ino_t(0));
  EXPECT_TRUE(RequestRunAt(marker_, std::nullopt)) << "removing no entry is no failure";
}

std::string StatusReport();

// Two instances that never answer, due together, then another program's entry: each
// delivery has its own bound, so the other program is started at its time; the two
// wake-ups that were not handed over start their programs once their bound has passed
// (such a start waits for the instance that holds its lock, as any second start does),
// and --status names them.
TEST_F(RunAtService, FrozenInstancesHoldBackNoOtherEntry) {
  // Frozen one way: a listener whose queue is full (listen(0) takes one connection).
  const std::string fullQueue = root_ + "/full-queue.sock";
  const int listener = test::ListenAt(fullQueue, 0);
  ASSERT_GE(listener, 0);
  const int filler = test::QueueConnection(fullQueue);
  ASSERT_GE(filler, 0);
  // The other way: a stopped process, its queue open, that reads nothing.
  const std::string stoppedSocket = root_ + "/stopped.sock";
  const pid_t stopped = fork();
  if (stopped == 0) {
    if (test::ListenAt(stoppedSocket, 16) < 0) _exit(1);
    raise(SIGSTOP);
    _exit(0);
  }
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(stoppedSocket); }));

  const struct {
    const char* app;
    const std::string& socket;
  } frozen[] = {{"frozen-by-queue", fullQueue}, {"frozen-by-stop", stoppedSocket}};
  ASSERT_TRUE(PrepareEntryFolder(folder_));
  const int64_t due = NowMs() + 800;
  for (const auto& f : frozen) {
    Entry entry;
    entry.app = root_ + "/" + f.app;
    std::filesystem::create_symlink(RUNAT_MARKER_PROGRAM, entry.app);
    entry.dueMs = due;
    entry.instance = f.socket;
    entry.env = CapturedEnvironment();
    ASSERT_TRUE(WriteEntryFile(folder_, entry));
  }
  const int64_t otherDue = due + 300;
  ASSERT_TRUE(RequestRunAt(marker_, otherDue));

  auto startOf = [&](const std::string& app) -> int64_t {
    for (const std::string& line : MarkerLines())
      if (line.find(" exe=" + app + " ") != std::string::npos) return MarkerTime(line);
    return 0;
  };
  EXPECT_TRUE(WaitUntil([&] { return startOf(marker_) != 0; }, 20000));
  const int64_t otherStart = startOf(marker_);
  EXPECT_GE(otherStart, otherDue);
  EXPECT_LT(otherStart, otherDue + 1000) << "another program's entry came "
                                         << (otherStart ? otherStart - otherDue : -1) << " ms late";
  for (const auto& f : frozen) {
    const std::string app = root_ + "/" + f.app;
    EXPECT_TRUE(WaitUntil([&] { return startOf(app) != 0; }, 15000)) << f.app << ": its wake-up was lost";
    std::string report = StatusReport();
    EXPECT_NE(report.find("did not answer: " + app + " at " + f.socket), std::string::npos) << report;
  }
  EXPECT_TRUE(WaitUntil([&] { return !ServiceRuns(); }));
  kill(stopped, SIGKILL);
  waitpid(stopped, nullptr, 0);
  close(filler);
  close(listener);
}

// A process stopped while it holds the entries' lock (a program frozen half-way through its
// request): a program's request gives up within the bound and fails, as a refused request
// does, and the service still starts the entry that is due, removing it once the lock is free.
TEST_F(RunAtService, EntriesLockHeldByAStoppedProcess) {
  const int64_t due = NowMs() + 2500;
  ASSERT_TRUE(RequestRunAt(marker_, due));
  const pid_t holder = fork();
  if (holder == 0) {
    FileLock lock = FileLock::TryAcquire(EntriesLockPath(folder_));
    if (!lock.held()) _exit(1);
    raise(SIGSTOP);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(holder, &status, WUNTRACED), holder);
  ASSERT_TRUE(WIFSTOPPED(status));
  const std::string other = OtherProgram();
  for (const char* what : {"a first request", "the next one"}) {
    const int64_t asked = NowMs();
    EXPECT_FALSE(RequestRunAt(other, NowMs() + 60000)) << what;
    EXPECT_LT(NowMs() - asked, kEntriesLockPatienceMs + 500) << what << " waited for the stopped holder";
  }
  EXPECT_TRUE(WaitUntil([&] { return !MarkerLines().empty(); }));
  EXPECT_LT(MarkerTime(MarkerLines()[0]), due + 1000);
  EXPECT_TRUE(EntryExists(marker_)) << "removed under another's lock";
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_TRUE(WaitUntil([&] { return !EntryExists(marker_); }));
  EXPECT_TRUE(WaitUntil([&] { return !ServiceRuns(); }));
  EXPECT_EQ(MarkerLines().size(), 1u);
  EXPECT_FALSE(EntryExists(other));
}

// A program whose wake-up did not come asks after the service: a dead one is started
// again and fires the entry it missed; a stopped one holding the lock is named on stderr;
// a sound one is left alone, with nothing said.
TEST_F(RunAtService, AfterAMissedWakeUpADeadServiceIsStartedAgain) {
  const int64_t due = NowMs() + 1000;
  ASSERT_TRUE(RequestRunAt(marker_, due));
  const pid_t dead = ServicePid();
  ASSERT_EQ(kill(dead, SIGKILL), 0);
  ASSERT_TRUE(WaitUntil([&] { return !ServiceRuns(); }));
  while (NowMs() < due + 2500) usleep(50000);
  ASSERT_TRUE(MarkerLines().empty());

  testing::internal::CaptureStderr();
  EXPECT_TRUE(CheckServiceActsFor(marker_));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_NE(ServicePid(), dead);
  EXPECT_TRUE(WaitUntil([&] { return MarkerLines().size() == 1; })) << "the missed entry did not fire";
}

TEST_F(RunAtService, AfterAMissedWakeUpAStoppedServiceIsNamed) {
  const int64_t due = NowMs() + 1000;
  ASSERT_TRUE(RequestRunAt(marker_, NowMs() + 60000));
  testing::internal::CaptureStderr();
  EXPECT_TRUE(CheckServiceActsFor(marker_)) << "a service on time is behind";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  ASSERT_TRUE(RequestRunAt(marker_, due));
  const pid_t stopped = ServicePid();
  ASSERT_EQ(kill(stopped, SIGSTOP), 0);
  while (NowMs() < due + 2500) usleep(50000);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(CheckServiceActsFor(marker_));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("(pid " + std::to_string(stopped) + ", stopped) holds its lock but does not answer"),
            std::string::npos)
      << said;
  EXPECT_EQ(ServicePid(), stopped) << "a second service beside the one holding the lock";
  ASSERT_EQ(kill(stopped, SIGCONT), 0);
  EXPECT_TRUE(WaitUntil([&] { return MarkerLines().size() == 1; }));
}

// Runs `quorlane-runat --status` and returns what it printed.
std::string StatusReport() {
  std::string command = std::string(RUNAT_SERVICE_DIR) + "/quorlane-runat --status";
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0);
  }
  return text;
}

std::string UtcText(int64_t ms) {
  time_t seconds = static_cast<time_t>(ms / 1000);
  tm parts{};
  gmtime_r(&seconds, &parts);
  char text[40];
  strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
  return text;
}

// Sets TZ to a zone file of the test's own, which the test can replace as a new
// /etc/localtime would be; the service started from here inherits it.
class ZoneFile {
 public:
  ZoneFile(const std::string& root, const char* zone) : path_(root + "/localtime") {
    const char* old = getenv("TZ");
    if (old) old_ = old;
    had_ = old != nullptr;
    Install(zone);
    setenv("TZ", path_.c_str(), 1);
    tzset();
  }
  ~ZoneFile() {
    if (had_) setenv("TZ", old_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  void Install(const char* zone) {
    std::filesystem::copy_file(std::string("/usr/share/zoneinfo/") + zone, path_ + ".new",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(path_ + ".new", path_);
  }

 private:
  std::string path_, old_;
  bool had_ = false;
};

// A wall-clock entry is due when the clock shows its time in the zone in effect: after the
// zone changes, the running service reads it again and starts the program by the new zone.
TEST_F(RunAtService, WallClockEntryMovesWithAZoneChange) {
  ZoneFile zone(root_, "Etc/UTC");
  const int64_t dueInNewZone = NowMs() + 4000;
  const int64_t wall = dueInNewZone + 3600 * 1000;  // the local time in UTC+1 of that instant
  ASSERT_TRUE(RequestRunAtWallTime(marker_, wall));
  // The service reads the entry after it has answered the request.
  std::string before;
  EXPECT_TRUE(WaitUntil([&] {
    before = StatusReport();
    return before.find("next start: " + marker_ + " at " + UtcText(wall)) != std::string::npos;
  })) << before;
  EXPECT_NE(before.find("wall clock"), std::string::npos) << before;

  zone.Install("Etc/GMT-1");  // UTC+1
  std::string after;
  ASSERT_TRUE(WaitUntil([&] {
    after = StatusReport();
    return after.find("next start: " + marker_ + " at " + UtcText(dueInNewZone)) != std::string::npos;
  }, 3000)) << after;
  ASSERT_TRUE(WaitUntil([&] { return !MarkerLines().empty(); }));
  EXPECT_GE(MarkerTime(MarkerLines()[0]), dueInNewZone);
  EXPECT_LT(MarkerTime(MarkerLines()[0]), dueInNewZone + 2000);
}

// timedated's PropertiesChanged on the system bus is a zone change too: here the zone file
// changes where no watched folder sees it (TZ names a link into another folder), so only
// the signal, from a private bus that stands in for the system bus, can move the entry.
TEST_F(RunAtService, TimedateSignalMakesTheZoneBeReadAgain) {
  FILE* daemon = popen("dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1", "r");
  ASSERT_NE(daemon, nullptr);
  char address[512] = {}, pidText[32] = {};
  ASSERT_NE(fgets(address, sizeof address, daemon), nullptr) << "dbus-daemon did not start";
  ASSERT_NE(fgets(pidText, sizeof pidText, daemon), nullptr);
  pclose(daemon);
  address[strcspn(address, "\n")] = 0;
  const pid_t busPid = static_cast<pid_t>(atol(pidText));
  setenv("DBUS_SYSTEM_BUS_ADDRESS", address, 1);

  std::filesystem::create_directories(root_ + "/zones");
  auto installZone = [&](const char* zone) {
    std::filesystem::copy_file(std::string("/usr/share/zoneinfo/") + zone, root_ + "/zones/next",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(root_ + "/zones/next", root_ + "/zones/current");
  };
  installZone("Etc/UTC");
  std::filesystem::create_directories(root_ + "/tz");
  std::filesystem::create_symlink(root_ + "/zones/current", root_ + "/tz/localtime");
  const char* oldTz = getenv("TZ");
  const std::string keptTz = oldTz ? oldTz : "";
  setenv("TZ", (root_ + "/tz/localtime").c_str(), 1);
  tzset();

  const int64_t dueInNewZone = NowMs() + 5000;
  const int64_t wall = dueInNewZone + 3600 * 1000;  // that instant in UTC+1
  ASSERT_TRUE(RequestRunAtWallTime(marker_, wall));
  // The service has read the entry before the zone changes.
  ASSERT_TRUE(WaitUntil([&] {
    return StatusReport().find("next start: " + marker_ + " at " + UtcText(wall)) != std::string::npos;
  }));
  installZone("Etc/GMT-1");
  usleep(500000);
  std::string before = StatusReport();
  EXPECT_NE(before.find("next start: " + marker_ + " at " + UtcText(wall)), std::string::npos)
      << "moved without the signal:\n" << before;
  ASSERT_EQ(system((std::string(RUNAT_TIMEDATE_SIGNAL) + " " + address).c_str()), 0);
  std::string after;
  EXPECT_TRUE(WaitUntil([&] {
    after = StatusReport();
    return after.find("next start: " + marker_ + " at " + UtcText(dueInNewZone)) != std::string::npos;
  }, 3000)) << after;
  EXPECT_TRUE(WaitUntil([&] { return !MarkerLines().empty(); }));

  if (oldTz) setenv("TZ", keptTz.c_str(), 1);
  else unsetenv("TZ");
  tzset();
  unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  if (busPid > 0) kill(busPid, SIGTERM);
}

// An instant stays where it is whatever the zone does.
TEST_F(RunAtService, InstantEntryKeepsItsTimeAcrossAZoneChange) {
  ZoneFile zone(root_, "Europe/Berlin");
  const int64_t due = NowMs() + 3600 * 1000;
  ASSERT_TRUE(RequestRunAt(marker_, due));
  // The service has read the entry before the zone changes.
  ASSERT_TRUE(WaitUntil([&] {
    return StatusReport().find("next start: " + marker_ + " at " + UtcText(due)) != std::string::npos;
  }));
  zone.Install("America/New_York");
  usleep(300000);
  std::string after = StatusReport();
  EXPECT_NE(after.find("next start: " + marker_ + " at " + UtcText(due)), std::string::npos) << after;
  EXPECT_NE(after.find(", instant"), std::string::npos) << after;
}

// The service with cap_wake_alarm runs its C library in the secure mode, which reads no
// zone file outside the zone database. Every form of TZ the programs honour still gives
// the wall-clock entries the programs' due instants, in winter and in summer, and --status
// shows that zone. A real service, a copy with the capability run by a plain user.
TEST_F(RunAtService, EveryFormOfTzGivesTheSameDueInstantsWithTheWakeCapability) {
  if (geteuid() != 0) GTEST_SKIP() << "setting a file capability needs root";
  std::optional<test::PlainUser> user = test::TestPlainUser();
  ASSERT_TRUE(user) << "cannot create the plain test user";
  const std::string service = root_ + "/bin/quorlane-runat";
  std::filesystem::create_directories(root_ + "/bin");
  std::filesystem::create_directories(root_ + "/zones");
  std::filesystem::copy_file(std::string(RUNAT_SERVICE_DIR) + "/quorlane-runat", service);
  std::filesystem::copy_file("/usr/share/zoneinfo/America/New_York", root_ + "/zones/new-york");
  std::filesystem::create_symlink("/usr/share/zoneinfo/America/New_York", root_ + "/zones/link");
  test::HandOver(root_, *user);
  // After the change of owner, which clears a file capability.
  if (system(("setcap cap_wake_alarm+ep " + service + " 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "setcap is refused here: the capability cannot be tested";

  // 12:00 in New York on a winter and a summer day of 2030.
  auto wallMs = [](int month) {
    tm t{};
    t.tm_year = 130;
    t.tm_mon = month - 1;
    t.tm_mday = 15;
    t.tm_hour = 12;
    return static_cast<int64_t>(timegm(&t)) * 1000;
  };
  const std::string winter = root_ + "/winter-program", summer = root_ + "/summer-program";
  const std::string file = root_ + "/zones/new-york";
  const struct {
    const char* form;
    std::string tz;
  } forms[] = {
      {"a zone name", "America/New_York"},
      {"a zone name after a colon", ":America/New_York"},
      {"a file of the zone database", "/usr/share/zoneinfo/America/New_York"},
      {"a file outside the zone database", file},
      {"a file outside, after a colon", ":" + file},
      {"a link outside to the zone database", root_ + "/zones/link"},
      {"a POSIX rule", "EST5EDT,M3.2.0,M11.1.0"},
  };
  // As the plain user under `tz`: stores the two entries and starts the service when asked
  // to, then returns --status once it shows `awaited`.
  auto statusAsUser = [&](const std::string& tz, bool start, const std::string& awaited) {
    const int exitCode = test::AsPlainUser(user, [&] {
      setenv("TZ", tz.c_str(), 1);
      tzset();
      if (start) {
        if (!PrepareEntryFolder(folder_)) return 1;
        for (const auto& [app, month] : {std::pair{winter, 1}, std::pair{summer, 7}}) {
          Entry entry;
          entry.app = app;
          entry.wallMs = wallMs(month);
          entry.dueMs = 0;
          if (!WriteEntryFile(folder_, entry)) return 2;
        }
        if (system((service + " --detach").c_str()) != 0) return 3;
      }
      std::string text;
      WaitUntil([&] {
        text.clear();
        if (FILE* pipe = popen((service + " --status").c_str(), "r")) {
          char buffer[512];
          size_t n;
          while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
          pclose(pipe);
        }
        return text.find(awaited) != std::string::npos;
      });
      std::ofstream(root_ + "/status") << text;
      return 0;
    });
    EXPECT_EQ(exitCode, 0);
    return FileText(root_ + "/status");
  };
  auto stopService = [&] {
    if (!ServiceRuns()) return;
    kill(ServicePid(), SIGKILL);
    EXPECT_TRUE(WaitUntil([&] { return !ServiceRuns(); }));
  };
  for (const auto& f : forms) {
    SCOPED_TRACE(f.form);
    const std::string report = statusAsUser(f.tz, true, "next start: ");
    EXPECT_NE(report.find("clock: CLOCK_REALTIME_ALARM"), std::string::npos) << report;
    EXPECT_NE(report.find("zone: " + f.tz + " (TZ"), std::string::npos) << report;
    EXPECT_EQ(report.find("cannot be read"), std::string::npos) << report;
    EXPECT_NE(report.find("entry: " + winter + " due 2030-01-15 17:00:00 UTC (2030-01-15 12:00:00 EST)"),
              std::string::npos) << report;
    EXPECT_NE(report.find("entry: " + summer + " due 2030-07-15 16:00:00 UTC (2030-07-15 12:00:00 EDT)"),
              std::string::npos) << report;
    EXPECT_NE(report.find("next start: " + winter + " at 2030-01-15 17:00:00 UTC"), std::string::npos)
        << "the running service's reckoning:\n" << report;
    stopService();
  }

  // A new zone in the file outside the database: the service reads that file again.
  const std::string before = statusAsUser(file, true, "next start: " + winter + " at 2030-01-15 17:00:00 UTC");
  ASSERT_NE(before.find("next start: " + winter + " at 2030-01-15 17:00:00 UTC"), std::string::npos) << before;
  std::filesystem::copy_file("/usr/share/zoneinfo/Europe/Berlin", file + ".new");
  std::filesystem::rename(file + ".new", file);
  const std::string moved = "next start: " + winter + " at 2030-01-15 11:00:00 UTC (2030-01-15 12:00:00 CET)";
  const std::string after = statusAsUser(file, false, moved);
  EXPECT_NE(after.find(moved), std::string::npos) << after;
  stopService();
}

// What --status prints, case by case: service, clock, zone, entries, next start.
TEST_F(RunAtService, StatusReport) {
  const std::string clock = [] {
    int fd = timerfd_create(CLOCK_REALTIME_ALARM, TFD_CLOEXEC);
    if (fd >= 0) close(fd);
    return fd >= 0 ? "CLOCK_REALTIME_ALARM" : "CLOCK_REALTIME";
  }();
  ZoneFile zone(root_, "Europe/Berlin");
  const int64_t due = 1824944400000;  // 2027-10-31 01:00 UTC, 02:00 CET after the change
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::vector<std::string> shown, absent;
  } cases[] = {
      {"nothing asked for", [] {},
       {"service: not running", "clock: " + clock + " (a service started now", "entries: none",
        "trace: " + folder_ + "/trace.log (none yet; written while CE_TRACE names runat)"},
       {"next start"}},
      {"a damaged entry, no service yet",
       [&] {
         ASSERT_TRUE(PrepareEntryFolder(folder_));
         std::ofstream(folder_ + "/damaged-0000000000000000.entry") << "nonsense\n";
       },
       {"entry: damaged-0000000000000000.entry unreadable"}, {}},
      {"an instant, service running", [&] { ASSERT_TRUE(RequestRunAt(marker_, due)); },
       {"service: running (pid ", "clock: " + clock + " (",
        "entry: " + marker_ + " due 2027-10-31 01:00:00 UTC (2027-10-31 02:00:00 CET), instant",
        "next start: " + marker_ + " at 2027-10-31 01:00:00 UTC (2027-10-31 02:00:00 CET)"},
       {"entries: none", "overdue"}},
      {"a wall-clock time in the repeated hour: its first occurrence",
       [&] { ASSERT_TRUE(RequestRunAtWallTime(OtherProgram(), 1824949800000)); },  // 02:30 local
       {"/other-program due 2027-10-31 00:30:00 UTC (2027-10-31 02:30:00 CEST), wall clock",
        "next start: " + root_ + "/other-program at 2027-10-31 00:30:00 UTC"},
       {}},
  };
  for (Case& c : cases) {
    c.arrange();
    // The running service names its next start once it has read the entries, which it
    // does after it answered the request (and on the folder's change for a later one).
    std::string report;
    WaitUntil([&] {
      report = StatusReport();
      for (const std::string& text : c.shown)
        if (report.find(text) == std::string::npos) return false;
      return true;
    });
    for (const std::string& text : c.shown)
      EXPECT_NE(report.find(text), std::string::npos) << c.what << ": missing \"" << text << "\" in\n" << report;
    for (const std::string& text : c.absent)
      EXPECT_EQ(report.find(text), std::string::npos) << c.what << ": unexpected \"" << text << "\" in\n" << report;
  }
}

// Sets CE_TRACE for the services started from here while it lives.
class TraceSetting {
 public:
  explicit TraceSetting(const char* channels) { setenv("CE_TRACE", channels, 1); }
  ~TraceSetting() { unsetenv("CE_TRACE"); }
};

// The service a request starts takes the requester's CE_TRACE and writes its lines to
// trace.log (nobody reads its standard error). A full file becomes trace.log.old, at the
// start and while the service runs, so the two files stay near twice the bound.
TEST_F(RunAtService, TraceGoesToABoundedFile) {
  TraceSetting trace("runat");
  ASSERT_TRUE(PrepareEntryFolder(folder_));
  const std::string log = folder_ + "/trace.log";
  const std::string fullLine = "an earlier line\n";
  auto fill = [&] {
    std::ofstream out(log, std::ios::app);
    for (long written = 0; written < kTraceLogMaxBytes; written += static_cast<long>(fullLine.size())) out << fullLine;
  };
  fill();
  const long full = static_cast<long>(std::filesystem::file_size(log));

  std::string other = OtherProgram();
  ASSERT_TRUE(RequestRunAt(marker_, NowMs() + 4000));
  ASSERT_TRUE(WaitUntil([&] { return FileText(log).find("runat: waits for " + marker_) != std::string::npos; }));
  EXPECT_EQ(static_cast<long>(std::filesystem::file_size(log + ".old")), full) << "the full file was not kept aside";
  EXPECT_EQ(FileText(log).find(fullLine), std::string::npos);
  EXPECT_EQ(std::filesystem::status(log).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // Full again while the service runs: the next change it wakes for starts a new file.
  fill();
  ASSERT_TRUE(RequestRunAt(other, NowMs() + 2000));
  ASSERT_TRUE(WaitUntil([&] { return MarkerLines().size() == 2; }, 20000));
  ASSERT_TRUE(WaitUntil([&] { return !ServiceRuns(); }));
  const std::string lines = FileText(log);
  EXPECT_EQ(lines.find(fullLine), std::string::npos) << "the second full file was not moved aside";
  EXPECT_NE(FileText(log + ".old").find("runat: waits for " + marker_), std::string::npos);
  for (const std::string& event : {"runat: waits for " + other + " due ", "runat: " + other + " due ",
                                   "runat: started " + other + " AppRunAtTime (pid ",
                                   "runat: started " + marker_ + " AppRunAtTime (pid ",
                                   std::string("runat: no entry left: the service ends")})
    EXPECT_NE(lines.find(event), std::string::npos) << "missing \"" << event << "\" in\n" << lines;
}

}  // namespace
}  // namespace ce::runat
