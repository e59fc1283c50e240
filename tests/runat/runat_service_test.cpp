// The real service, in a private state folder, starting the marker program at due times
// a second or two ahead.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/timerfd.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "private_environment.h"
#include "runat_client.h"
#include "runat_store.h"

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
  ASSERT_TRUE(RequestRunAt(marker_, NowMs() + 1000));
  int64_t due = NowMs() + 2000;
  ASSERT_TRUE(RequestRunAt(marker_, due));
  ASSERT_TRUE(WaitUntil([&] { return !MarkerLines().empty(); }));
  ASSERT_TRUE(WaitUntil([&] { return !ServiceRuns(); }));
  std::vector<std::string> lines = MarkerLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_GE(MarkerTime(lines[0]), due);
}

TEST_F(RunAtService, RemovedEntryDoesNotFire) {
  int64_t due = NowMs() + 1000;
  ASSERT_TRUE(RequestRunAt(marker_, due));
  ASSERT_TRUE(RequestRunAt(marker_, std::nullopt));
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

TEST_F(RunAtService, ProgramThatCannotStartIsDroppedNotRetried) {
  std::string gone = root_ + "/no-such-program";
  ASSERT_TRUE(RequestRunAt(gone, NowMs() - 1000));
  EXPECT_TRUE(WaitUntil([&] { return !ServiceRuns(); }));
  EXPECT_FALSE(EntryExists(gone));
}

TEST_F(RunAtService, OneServicePerUser) {
  ASSERT_TRUE(RequestRunAt(marker_, NowMs() + 60000));
  pid_t first = ServicePid();
  ASSERT_TRUE(EnsureServiceRunning(folder_));
  ASSERT_TRUE(RequestRunAt(OtherProgram(), NowMs() + 60000));
  EXPECT_EQ(ServicePid(), first);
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
  std::string before = StatusReport();
  EXPECT_NE(before.find("next start: " + marker_ + " at " + UtcText(wall)), std::string::npos) << before;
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

// An instant stays where it is whatever the zone does.
TEST_F(RunAtService, InstantEntryKeepsItsTimeAcrossAZoneChange) {
  ZoneFile zone(root_, "Europe/Berlin");
  const int64_t due = NowMs() + 3600 * 1000;
  ASSERT_TRUE(RequestRunAt(marker_, due));
  zone.Install("America/New_York");
  usleep(300000);
  std::string after = StatusReport();
  EXPECT_NE(after.find("next start: " + marker_ + " at " + UtcText(due)), std::string::npos) << after;
  EXPECT_NE(after.find(", instant"), std::string::npos) << after;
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
       {"service: not running", "clock: " + clock + " (a service started now", "entries: none"},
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
    std::string report = StatusReport();
    for (const std::string& text : c.shown)
      EXPECT_NE(report.find(text), std::string::npos) << c.what << ": missing \"" << text << "\" in\n" << report;
    for (const std::string& text : c.absent)
      EXPECT_EQ(report.find(text), std::string::npos) << c.what << ": unexpected \"" << text << "\" in\n" << report;
  }
}

}  // namespace
}  // namespace ce::runat
