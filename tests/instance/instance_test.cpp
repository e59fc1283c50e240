// Single instance with real processes: the probe program on the real layer, started the
// way the run-at-time service and a person start the alarm programs.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ce_instance.h"
#include "frozen_peer.h"
#include "plain_user.h"
#include "private_environment.h"
#include "runat_client.h"
#include "runat_store.h"

// Starts copies of the probe as separate processes and judges them by their exit codes and by the
// lines they append to one marker file. A test usually brings up an instance, starts a second with
// the same word, waits for that one to end and then counts marker lines by process id. The fixture
// keeps the pids of children not yet reaped, so that TearDown can kill what a test leaves behind.
// Quit ends an instance by the same forwarding that the tests examine.
extern char** environ;

namespace {

using ce::test::WaitUntil;

int64_t WallNowMs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

class SingleInstance : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env_.Create("instance-test"));
    root_ = env_.root();
    // The children inherit this variable, so the processes of one test share one file under its
    // own root. It has to be set before the first Start.
    setenv("CE_TEST_MARKER", (root_ + "/marker").c_str(), 1);
  }

  void TearDown() override {
    // Finish takes out the pids it has reaped. What is left here is still running or waits to be
    // reaped, so its pid cannot have passed to another process and the kill hits the right one.
    for (pid_t pid : children_) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }

  // Starts the probe; its standard error goes to `errFile` when one is named.
  pid_t Start(std::vector<std::string> args, const std::string& errFile = "") {
    // The program path becomes argv[0]. It goes in before the pointers are collected, because an
    // insertion can move the strings that they point into.
    args.insert(args.begin(), INSTANCE_PROBE);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errFile.empty()) posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT, 0600);
    pid_t pid = 0;
    // The present environment is passed on, so whatever a test changed with setenv before this
    // call reaches the probe.
    const int rc = posix_spawn(&pid, INSTANCE_PROBE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    children_.push_back(pid);
    return pid;
  }

  // The exit code, or -1 when it did not end in time or was killed.
  int Finish(pid_t pid, int timeoutMs = 10000) {
    int status = 0;
    // WNOHANG makes waitpid return 0 while the child still runs, so the poll goes on. After a
    // timeout the pid stays in children_ and TearDown still kills the process.
    bool ended = WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, timeoutMs);
    if (!ended) return -1;
    std::erase(children_, pid);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Runs a start to its end and returns its exit code.
  int Run(std::vector<std::string> args) { return Finish(Start(std::move(args))); }

  // The probe notes "running" only once its window exists, so a start made after this returns
  // meets a finished instance and not one that is still coming up.
  pid_t StartRunning(const std::string& word) {
    pid_t pid = Start({word});
    EXPECT_TRUE(WaitUntil([&] { return Count(pid, "running") == 1; })) << "never came up";
    return pid;
  }

  // Message 0x400 + 1 travels as the decimal text 1025, and the probe leaves its message loop on
  // it. If no instance were running, the sender would become one itself and not end, and Run would
  // give -1 after its time limit.
  void Quit(const std::string& word, pid_t running) {
    EXPECT_EQ(Run({word, "send", std::to_string(WM_USER_VALUE + 1)}), 0);
    EXPECT_EQ(Finish(running), 0);
  }

  std::vector<std::string> Lines() {
    std::ifstream in(root_ + "/marker");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Lines "<pid> <what>" (pid 0: any process).
  int Count(pid_t pid, const std::string& what) {
    // The whole text after the first space must match, so "forwarded 0" and "forwarded 7" are
    // counted apart. The pid is compared as text up to that space, so 12 does not match 123.
    int n = 0;
    for (const std::string& line : Lines()) {
      size_t space = line.find(' ');
      if ((pid == 0 || line.substr(0, space) == std::to_string(pid)) && line.substr(space + 1) == what) ++n;
    }
    return n;
  }

  static constexpr unsigned WM_USER_VALUE = 0x400;
  ce::test::PrivateEnvironment env_;
  std::string root_;
  std::vector<pid_t> children_;
};

TEST_F(SingleInstance, PlainSecondStartBringsTheFirstForwardAndSendsNothing) {
  pid_t first = StartRunning("Ticora");
  // The first start may already have noted a foreground change for its own window, so only the
  // increase by one is checked.
  int foregroundBefore = Count(first, "foreground");
  pid_t second = Start({"Ticora"});
  EXPECT_EQ(Finish(second), 0);
  EXPECT_EQ(Count(second, "forwarded 0"), 1);
  EXPECT_EQ(Count(second, "running"), 0);
  EXPECT_EQ(Count(first, "foreground"), foregroundBefore + 1);
  EXPECT_EQ(Count(first, "wake"), 0);
  Quit("Ticora", first);
}

TEST_F(SingleInstance, WakeUpStartDeliversExactlyOneMessageAndItsAnswer) {
  pid_t first = StartRunning("Ticora");
  pid_t second = Start({"Ticora", "AppRunAtTime"});
  EXPECT_EQ(Finish(second), 0);
  EXPECT_EQ(Count(second, "forwarded 7"), 1) << "the running panel's answer comes back";
  EXPECT_EQ(Count(first, "wake"), 1);
  Quit("Ticora", first);
  EXPECT_EQ(Count(0, "wake"), 1);
}

TEST_F(SingleInstance, SystemMessagesFromOutsideAreRefused) {
  pid_t first = StartRunning("Ticora");
  for (unsigned msg : {2u /* WM_DESTROY */, 0x10u /* WM_CLOSE */, 0x0Cu /* WM_SETTEXT */}) {
    EXPECT_EQ(Run({"Ticora", "send", std::to_string(msg)}), 0);
  }
  // An answer of 0 alone would prove little, since a window procedure may return 0 for a message
  // it did handle. The missing "destroyed" line and the wake-up answered afterwards show that the
  // window was left alone.
  EXPECT_EQ(Count(0, "forwarded 0"), 3);
  EXPECT_EQ(Count(first, "destroyed"), 0);
  EXPECT_EQ(Run({"Ticora", "AppRunAtTime"}), 0) << "still there and answering";
  EXPECT_EQ(Count(first, "wake"), 1);
  Quit("Ticora", first);
}

TEST_F(SingleInstance, TenSimultaneousStartsLeaveOneInstanceAndDeliverEveryWakeUp) {
  std::vector<pid_t> starts;
  for (int i = 0; i < 10; ++i) starts.push_back(Start({"Belvan", "AppRunAtTime"}));
  // Nine wake-ups are forwarded and the tenth is the winner's own, which it sends to its window
  // after noting "running". Once ten are there, the loop below can therefore tell the winner from
  // the others.
  ASSERT_TRUE(WaitUntil([&] { return Count(0, "wake") == 10; }));
  int ended = 0;
  pid_t survivor = -1;
  for (pid_t pid : starts) {
    if (Count(pid, "running") == 1) {
      survivor = pid;
    } else {
      EXPECT_EQ(Finish(pid), 0);
      EXPECT_EQ(Count(pid, "forwarded 7"), 1);
      ++ended;
    }
  }
  EXPECT_EQ(ended, 9);
  EXPECT_EQ(Count(0, "running"), 1);
  ASSERT_GT(survivor, 0);
  Quit("Belvan", survivor);
}

// The run-at-time service hands a due wake-up to the running instance as a second start
// would, and starts the program only when none runs.
TEST_F(SingleInstance, RunAtTimeServiceDeliversToTheRunningInstanceOrStartsTheProgram) {
  std::string path = std::string(RUNAT_SERVICE_DIR) + ":" + (getenv("PATH") ? getenv("PATH") : "");
  setenv("PATH", path.c_str(), 1);
  const std::string entries = ce::runat::EntryFolder();
  ASSERT_TRUE(ce::runat::PrepareEntryFolder(entries));
  auto fireSoon = [&] {
    ce::runat::Entry entry;
    entry.app = INSTANCE_PROBE;  // started as "instance_probe AppRunAtTime": a plain instance
    entry.dueMs = WallNowMs() + 300;
    // The probe uses its word as both class and title, so this is the socket path of an instance
    // started with "Ticora".
    entry.instance = ce::instance::InstanceSocketPath(ce::instance::InstanceFolder(),
                                                      ce::instance::InstanceBaseName("Ticora", "Ticora"));
    entry.env = ce::runat::CapturedEnvironment();
    ASSERT_TRUE(ce::runat::WriteEntryFile(entries, entry));
    ASSERT_TRUE(ce::runat::EnsureServiceRunning(entries));
    // A vanished entry file shows that the entry was taken, not that the wake-up has arrived, so
    // the callers wait for their marker line as well. A failed ASSERT_TRUE in here leaves only the
    // lambda.
    ASSERT_TRUE(WaitUntil([&] { return !std::filesystem::exists(entries + "/" + ce::runat::EntryFileName(entry.app)); }));
  };

  pid_t running = StartRunning("Ticora");
  int foregroundBefore = Count(running, "foreground");
  fireSoon();
  ASSERT_TRUE(WaitUntil([&] { return Count(running, "wake") == 1; }));
  EXPECT_EQ(Count(running, "foreground"), foregroundBefore + 1) << "brought forward first";
  // A newly started probe would write under its own pid, so a line with a foreign pid gives it
  // away.
  for (const std::string& line : Lines())
    EXPECT_EQ(line.substr(0, line.find(' ')), std::to_string(running)) << "no process started: " << line;
  Quit("Ticora", running);

  size_t before = Lines().size();
  fireSoon();
  // Two, because the line of the instance that was just ended is still in the marker file.
  ASSERT_TRUE(WaitUntil([&] { return Count(0, "running") == 2; })) << "nobody listens: a start";
  std::vector<std::string> lines = Lines();
  for (size_t i = before; i < lines.size(); ++i) {
    pid_t started = std::stoi(lines[i]);
    EXPECT_NE(started, running);
    // This process was not started through Start, so children_ does not hold it and TearDown would
    // leave it running.
    if (lines[i].substr(lines[i].find(' ') + 1) == "running") kill(started, SIGKILL);
  }
}

// A program as the service starts it ("PROGRAM AppRunAtTime"): the probe with its word,
// noting the wall time of its start in $CE_TEST_MARKER.starts.
std::string ProgramScript(const std::string& root, const std::string& word) {
  const std::string path = root + "/" + word;
  std::ofstream(path) << "#!/bin/sh\necho \"$(date +%s%3N) " << word << "\" >> \"$CE_TEST_MARKER.starts\"\nexec "
                      << INSTANCE_PROBE << " " << word << " \"$@\"\n";
  chmod(path.c_str(), 0755);
  return path;
}

// An instance that stops answering (stopped by a signal, with room in its queue or none)
// holds back no other program's wake-up, and its own is not lost: the service starts the
// program, whose start waits for the instance and forwards the wake-up once it runs again.
TEST_F(SingleInstance, StoppedInstanceHoldsBackNoOtherWakeUpAndGetsItsOwnWhenResumed) {
  std::string path = std::string(RUNAT_SERVICE_DIR) + ":" + (getenv("PATH") ? getenv("PATH") : "");
  setenv("PATH", path.c_str(), 1);
  const std::string entries = ce::runat::EntryFolder();
  ASSERT_TRUE(ce::runat::PrepareEntryFolder(entries));
  const std::string folder = ce::instance::InstanceFolder();
  const std::string ticoraSocket =
      ce::instance::InstanceSocketPath(folder, ce::instance::InstanceBaseName("Ticora", "Ticora"));
  const std::string ticora = ProgramScript(root_, "Ticora"), belvan = ProgramScript(root_, "Belvan");
  const struct {
    const char* what;
    bool fillQueue;
  } cases[] = {{"stopped", false}, {"stopped, its queue full", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(root_ + "/marker");
    std::filesystem::remove(root_ + "/marker.starts");
    pid_t running = StartRunning("Ticora");
    ASSERT_EQ(kill(running, SIGSTOP), 0);
    std::vector<int> queued;
    while (c.fillQueue && queued.size() < 100) {
      const int fd = ce::test::QueueConnection(ticoraSocket);
      if (fd < 0) break;
      queued.push_back(fd);
    }
    const int64_t due = WallNowMs() + 500, otherDue = due + 300;
    for (const auto& [app, at, socket] : {std::tuple{ticora, due, ticoraSocket}, std::tuple{belvan, otherDue, std::string()}}) {
      ce::runat::Entry entry;
      entry.app = app;
      entry.dueMs = at;
      entry.instance = socket;
      entry.env = ce::runat::CapturedEnvironment();
      ASSERT_TRUE(ce::runat::WriteEntryFile(entries, entry));
    }
    ASSERT_TRUE(ce::runat::EnsureServiceRunning(entries));

    int64_t otherStart = 0;
    EXPECT_TRUE(WaitUntil([&] {
      std::ifstream in(root_ + "/marker.starts");
      for (std::string line; std::getline(in, line);)
        if (line.ends_with(" Belvan")) otherStart = std::stoll(line);
      return otherStart != 0;
    }, 20000));
    EXPECT_LT(otherStart - otherDue, 1000) << "the other program's start came " << otherStart - otherDue << " ms late";
    // The stopped program's start (after the service's bound) waits for it.
    EXPECT_TRUE(WaitUntil([&] {
      std::ifstream in(root_ + "/marker.starts");
      for (std::string line; std::getline(in, line);)
        if (line.ends_with(" Ticora")) return true;
      return false;
    }, 15000)) << "the stopped program's wake-up was dropped";
    EXPECT_EQ(Count(running, "wake"), 0);
    ASSERT_EQ(kill(running, SIGCONT), 0);
    for (int fd : queued) close(fd);
    EXPECT_TRUE(WaitUntil([&] { return Count(running, "wake") == 1; })) << "resumed without its wake-up";
    EXPECT_EQ(Count(0, "running"), 2) << "one instance of each program";
    for (const std::string& line : Lines()) {
      const pid_t pid = std::stoi(line);
      if (pid != running && line.ends_with(" running")) kill(pid, SIGKILL);
    }
    Quit("Ticora", running);
    EXPECT_TRUE(WaitUntil([&] { return !std::filesystem::exists(entries + "/" + ce::runat::EntryFileName(ticora)); }));
  }
}

TEST_F(SingleInstance, InstanceKilledWithoutCleanupDoesNotBlockTheNextStart) {
  pid_t crashed = StartRunning("Ticora");
  kill(crashed, SIGKILL);
  // Reaps the killed process, so that it is surely gone before the next start. The result is -1
  // for a death by signal and is of no interest here.
  Finish(crashed);
  std::string folder = ce::instance::InstanceFolder();
  std::string socketPath =
      ce::instance::InstanceSocketPath(folder, ce::instance::InstanceBaseName("Ticora", "Ticora"));
  ASSERT_TRUE(std::filesystem::exists(socketPath)) << "the dead instance's socket file stays";

  pid_t next = StartRunning("Ticora");
  EXPECT_EQ(Run({"Ticora", "AppRunAtTime"}), 0);
  EXPECT_EQ(Count(next, "wake"), 1);
  Quit("Ticora", next);
}

TEST_F(SingleInstance, SecondStartWaitsForASlowFirstAsLongAsItLives) {
  // Longer than a second start's patience for a window that is being made.
  pid_t first = Start({"Ticora", "slow", "7000"});
  // The probe notes "starting" after it has looked for a running window and before it sleeps, so
  // the second start falls into the time when the first has no window yet.
  ASSERT_TRUE(WaitUntil([&] { return Count(first, "starting") == 1; }));
  const std::string err = root_ + "/second.err";
  pid_t second = Start({"Ticora", "AppRunAtTime"}, err);
  EXPECT_EQ(Finish(second, 20000), 0);
  EXPECT_EQ(Count(second, "running"), 0) << "became a second instance";
  EXPECT_EQ(Count(second, "forwarded 7"), 1);
  EXPECT_EQ(Count(first, "wake"), 1);
  std::ifstream in(err);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 1u) << "says once that it waits";
  EXPECT_NE(lines[0].find("waiting"), std::string::npos) << lines[0];
  Quit("Ticora", first);
}

TEST_F(SingleInstance, TheTwoProgramsNeverSeeEachOther) {
  pid_t timer = StartRunning("Ticora");
  pid_t clock = StartRunning("Belvan");
  EXPECT_EQ(Run({"Belvan", "AppRunAtTime"}), 0);
  EXPECT_EQ(Count(clock, "wake"), 1);
  EXPECT_EQ(Count(timer, "wake"), 0);
  Quit("Ticora", timer);
  Quit("Belvan", clock);
}

// What a stranger's connection to `socketPath` gets: 0 no answer, 11 no connection, 12 an
// answer to a forwarded message.
int StrangerAsks(const std::string& socketPath) {
  int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return 11;
  ce::instance::Request request;
  request.kind = ce::instance::kMessage;
  // This is the probe's wake-up message, 1224, which it would note and answer with 7 if it got
  // through.
  request.msg = 0x400 + 200;
  (void)!send(fd, &request, sizeof request, MSG_NOSIGNAL);
  ce::instance::Reply reply;
  // There is no time limit, so this returns only when a reply comes or the other side closes. A
  // closed connection gives 0 bytes, which counts as no answer.
  ssize_t n = recv(fd, &reply, sizeof reply, 0);
  close(fd);
  return n == static_cast<ssize_t>(sizeof reply) ? 12 : 0;
}

TEST_F(SingleInstance, PeersOfAnotherUserGetNoAnswer) {
  // The instance runs as a plain user, as people run the programs; root (our own process)
  // and "nobody" are the other users knocking. Without root there is no other user to be.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
  std::optional<ce::test::PlainUser> user = ce::test::TestPlainUser();
  ASSERT_TRUE(user) << "cannot create the plain test user";
  // A copy the user can reach: the build tree may lie in root's home.
  const std::string probe = root_ + "/instance_probe";
  std::filesystem::copy_file(INSTANCE_PROBE, probe);
  ce::test::HandOver(root_, *user);
  pid_t first = fork();
  if (first == 0) {
    // The user id goes last, because a process that has given up root may no longer change its
    // groups. _exit ends the forked copy without running the test program's own exit handlers.
    if (setgroups(0, nullptr) != 0 || setgid(user->gid) != 0 || setuid(user->uid) != 0) _exit(10);
    execl(probe.c_str(), probe.c_str(), "Ticora", static_cast<char*>(nullptr));
    _exit(11);
  }
  children_.push_back(first);
  ASSERT_TRUE(WaitUntil([&] { return Count(first, "running") == 1; })) << "never came up as the user";
  const std::string folder = std::string(getenv("XDG_RUNTIME_DIR"));
  const std::string socketPath =
      ce::instance::InstanceSocketPath(folder, ce::instance::InstanceBaseName("Ticora", "Ticora"));
  // Open the way to the socket, so that only the peer check stands between.
  chmod(folder.c_str(), 0755);
  chmod(socketPath.c_str(), 0777);

  EXPECT_EQ(StrangerAsks(socketPath), 0) << "root got an answer (11: no connection)";
  pid_t stranger = fork();
  if (stranger == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(10);
    _exit(StrangerAsks(socketPath));
  }
  int status = 0;
  waitpid(stranger, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: cannot become nobody, 11: no connection, 12: answered";
  // Silence towards the sender is not enough: the message must not have been carried out either.
  EXPECT_EQ(Count(first, "wake"), 0);
}

// /tmp/quorlane-<uid> taken before the user's first start, when XDG_RUNTIME_DIR cannot be
// used: the folder is taken only when it is the user's own, 0700 and no link; otherwise the
// starts meet in the second place, or refuse to start. Two starts are never two instances.
class SquattedFallback : public SingleInstance {
 protected:
  void SetUp() override {
    SingleInstance::SetUp();
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make the folder as another user";
    user_ = ce::test::TestPlainUser();
    ASSERT_TRUE(user_) << "cannot create the plain test user";
    shared_ = "/tmp/quorlane-" + std::to_string(user_->uid);
    second_ = root_ + "/state/quorlane/instances";
    // The tests of this kind share the user's one folder in /tmp: one at a time.
    turn_ = open("/tmp/quorlane-squat-tests.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(turn_, 0);
    flock(turn_, LOCK_EX);
    std::filesystem::remove_all(shared_);
  }
  void TearDown() override {
    SingleInstance::TearDown();
    if (turn_ < 0) return;
    std::filesystem::remove_all(shared_);
    close(turn_);
  }

  // A copy of `program` the user can reach (the build tree may lie in root's home).
  std::string Reachable(const std::string& program) {
    const std::string copy = root_ + "/" + std::filesystem::path(program).filename().string();
    if (!std::filesystem::exists(copy)) std::filesystem::copy_file(program, copy);
    return copy;
  }

  // Starts `program` as the user without XDG_RUNTIME_DIR, its standard error to `errFile`.
  pid_t StartAsUser(const std::string& program, std::vector<std::string> args, const std::string& errFile) {
    args.insert(args.begin(), program);
    pid_t pid = fork();
    if (pid == 0) {
      if (setgroups(0, nullptr) != 0 || setgid(user_->gid) != 0 || setuid(user_->uid) != 0) _exit(10);
      unsetenv("XDG_RUNTIME_DIR");
      int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      if (err >= 0) dup2(err, 2);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(11);
    }
    children_.push_back(pid);
    return pid;
  }

  // Another user's folder open to all, where the user's first start would make its own.
  void SquatAsAnotherUser() {
    mkdir(shared_.c_str(), 0777);
    chown(shared_.c_str(), 0, 0);
    chmod(shared_.c_str(), 0777);
  }

  std::optional<ce::test::PlainUser> user_;
  std::string shared_, second_;
  int turn_ = -1;
};

TEST_F(SquattedFallback, TwoStartsGiveOneInstanceWhateverHoldsTheSharedFolder) {
  const std::string probe = Reachable(INSTANCE_PROBE);
  const std::string& shared = shared_;
  const std::string& second = second_;
  const ce::test::PlainUser user = *user_;
  const std::string ours = root_ + "/ours";  // a private folder of the user, for the link
  const uid_t other = 0;  // root: another user than the plain one
  auto owned = [](const std::string& path, uid_t uid, gid_t gid, mode_t mode) {
    lchown(path.c_str(), uid, gid);
    if (!std::filesystem::is_symlink(path)) chmod(path.c_str(), mode);
  };

  struct Case {
    const char* what;
    std::function<void()> squat;  // as root, before the user's starts
    const char* used;             // "shared", "second", or "" (no start runs)
  };
  const Case cases[] = {
      {"no folder yet", [] {}, "shared"},
      {"the user's own 0700 folder", [&] { mkdir(shared.c_str(), 0700); owned(shared, user.uid, user.gid, 0700); },
       "shared"},
      {"another user's folder, 0777", [&] { SquatAsAnotherUser(); }, "second"},
      {"the user's own folder, 0755", [&] { mkdir(shared.c_str(), 0755); owned(shared, user.uid, user.gid, 0755); },
       "second"},
      {"a link to a private folder of the user",
       [&] {
         mkdir(ours.c_str(), 0700);
         owned(ours, user.uid, user.gid, 0700);
         symlink(ours.c_str(), shared.c_str());
       },
       "second"},
      {"a file", [&] { std::ofstream(shared) << "taken\n"; owned(shared, other, other, 0666); }, "second"},
      {"another user's folder, and a file in the second place",
       [&] {
         SquatAsAnotherUser();
         std::filesystem::create_directories(root_ + "/state/quorlane");
         std::ofstream(second) << "taken\n";
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(shared);
    std::filesystem::remove_all(second);
    std::filesystem::remove_all(ours);
    std::filesystem::remove(root_ + "/marker");
    c.squat();
    ce::test::HandOver(root_, user);
    const std::string err = root_ + "/err";
    std::filesystem::remove(err);

    pid_t first = StartAsUser(probe, {"Ticora"}, err);
    if (std::string(c.used).empty()) {
      EXPECT_EQ(Finish(first), 1) << "started without a private folder";
      std::ifstream in(err);
      std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_NE(said.find("not started"), std::string::npos) << said;
      EXPECT_EQ(Count(0, "running"), 0);
      continue;
    }
    ASSERT_TRUE(WaitUntil([&] { return Count(first, "running") == 1; })) << "never came up as the user";
    pid_t again = StartAsUser(probe, {"Ticora", "AppRunAtTime"}, err);
    EXPECT_EQ(Finish(again), 0);
    EXPECT_EQ(Count(again, "running"), 0) << "a second instance runs";
    EXPECT_EQ(Count(again, "forwarded 7"), 1);
    EXPECT_EQ(Count(first, "wake"), 1);
    const std::string folder = std::string(c.used) == "shared" ? shared : second;
    EXPECT_TRUE(std::filesystem::exists(folder + "/quorlane-Ticora-Ticora.sock")) << "not in " << folder;
    struct stat st {};
    if (lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && folder != shared) {
      EXPECT_TRUE(std::filesystem::is_empty(shared)) << "something was left in the squatted folder";
    }
    kill(first, SIGKILL);
    Finish(first);
  }
}

// The real program, as a person starts it twice on a desktop without XDG_RUNTIME_DIR.
TEST_F(SquattedFallback, TheProgramStartedTwiceRunsOnce) {
  const std::string ticora = Reachable(TICORA_PROGRAM);
  SquatAsAnotherUser();
  std::filesystem::create_directories(root_ + "/home");
  ce::test::HandOver(root_, *user_);
  setenv("HOME", (root_ + "/home").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("CE_DRIVER", "qt", 1);
  const std::string err = root_ + "/err";
  pid_t first = StartAsUser(ticora, {}, err);
  const std::string socket = second_ + "/quorlane-Ticora-Ticora.sock";
  // Up once it listens; where, the table above checks.
  WaitUntil([&] { return std::filesystem::exists(socket); }, 10000);
  ASSERT_EQ(Finish(first, 0), -1) << "the first start ended: " << std::ifstream(err).rdbuf();
  pid_t again = StartAsUser(ticora, {}, err);
  EXPECT_EQ(Finish(again, 10000), 0) << "the second start became a second instance";
  EXPECT_EQ(Finish(first, 0), -1) << "the first start ended";
  EXPECT_TRUE(std::filesystem::is_empty(shared_)) << "something was left in the squatted folder";
  unsetenv("QT_QPA_PLATFORM");
  unsetenv("CE_DRIVER");
}

}  // namespace
