// The real service, in a private state folder, starting the marker program at due times
// a second or two ahead.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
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

}  // namespace
}  // namespace ce::runat
