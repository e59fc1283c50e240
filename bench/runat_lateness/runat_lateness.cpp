// How late the run-at-time service acts on an entry of a real program after its time.
//
//   runat_lateness RUNS PROGRAM        (in an X session: the program shows its window)
//
// "cold": no instance runs; the service starts PROGRAM, and the lateness is the moment it
// removed the entry, right after the program's exec (posix_spawn returns once the child
// has exec'd). "running": PROGRAM runs; the service hands the wake-up to it over its
// instance socket, and the lateness is the moment the program stored its next entry (the
// 15-s fallback, written just after its wake timer was set). Both moments are taken from
// inotify on the entry folder. Uses private XDG folders; prints median, best and worst.
#include <sys/inotify.h>
#include <sys/socket.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ce_instance.h"
#include "runat_client.h"
#include "runat_store.h"

namespace {

constexpr int64_t kLeadMs = 800;

int64_t WallMicros() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

bool ServiceRuns(const std::string& folder) {
  ce::runat::FileLock probe = ce::runat::FileLock::TryAcquire(ce::runat::ServiceLockPath(folder));
  return !probe.held() && errno == EWOULDBLOCK;
}

std::string InstanceSocket(const std::string& program) {
  std::string word = std::filesystem::path(program).filename().string();
  if (!word.empty()) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
  return ce::instance::InstanceSocketPath(ce::instance::InstanceFolder(), ce::instance::InstanceBaseName(word, word));
}

// The pid of the instance answering on `socketPath` (0 when none answers in 10 s).
pid_t InstancePid(const std::string& socketPath) {
  for (int waited = 0; waited < 10000; waited += 5) {
    int fd = ce::instance::ConnectToInstance(socketPath);
    if (fd >= 0) {
      ucred cred{};
      socklen_t size = sizeof cred;
      getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size);
      close(fd);
      return cred.pid;
    }
    usleep(5000);
  }
  return 0;
}

// Waits for an inotify event of `mask` on the entry file; its wall-clock moment, or -1.
int64_t WaitForEntryEvent(int watch, const std::string& name, uint32_t mask) {
  alignas(inotify_event) char buffer[4096];
  const int64_t end = WallMicros() + 10000000;
  while (WallMicros() < end) {
    pollfd ready{watch, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    ssize_t n = read(watch, buffer, sizeof buffer);
    const int64_t at = WallMicros();
    for (ssize_t off = 0; off < n;) {
      auto* event = reinterpret_cast<inotify_event*>(buffer + off);
      if ((event->mask & mask) && event->len && name == event->name) return at;
      off += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return -1;
}

std::vector<int64_t> Series(const std::string& program, int runs, bool running) {
  const std::string folder = ce::runat::EntryFolder();
  if (!ce::runat::PrepareEntryFolder(folder)) return {};
  const std::string name = ce::runat::EntryFileName(program);
  const std::string socket = InstanceSocket(program);
  pid_t instance = 0;
  if (running) {
    instance = fork();
    if (instance == 0) {
      execl(program.c_str(), program.c_str(), nullptr);
      _exit(127);
    }
    if (!InstancePid(socket)) return {};
    usleep(500000);
  }
  std::vector<int64_t> late;
  for (int i = 0; i < runs; ++i) {
    while (!running && ServiceRuns(folder)) usleep(1000);
    int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    inotify_add_watch(watch, folder.c_str(), IN_DELETE | IN_MOVED_TO);
    ce::runat::Entry entry;
    entry.app = program;
    entry.dueMs = WallMicros() / 1000 + kLeadMs;
    entry.instance = socket;
    entry.env = ce::runat::CapturedEnvironment();
    if (!ce::runat::WriteEntryFile(folder, entry) || !ce::runat::EnsureServiceRunning(folder)) {
      std::fprintf(stderr, "the entry was refused\n");
      return {};
    }
    WaitForEntryEvent(watch, name, IN_MOVED_TO);  // our own entry landing
    const int64_t acted = WaitForEntryEvent(watch, name, running ? IN_MOVED_TO : IN_DELETE);
    close(watch);
    if (acted < 0) {
      std::fprintf(stderr, "the service did not act on the entry\n");
      return {};
    }
    late.push_back(acted - entry.dueMs * 1000);
    // The program's fallback entry would start it again: withdrawn, and the started
    // program ended.
    usleep(300000);
    ce::runat::RemoveEntryFile(folder, program);
    if (!running)
      if (pid_t started = InstancePid(socket)) {
        kill(started, SIGTERM);
        while (kill(started, 0) == 0) usleep(5000);
      }
  }
  if (instance > 0) {
    kill(instance, SIGTERM);
    waitpid(instance, nullptr, 0);
  }
  return late;
}

void Print(const char* name, std::vector<int64_t> late) {
  if (late.empty()) return;
  std::sort(late.begin(), late.end());
  std::printf("%-7s runs %zu  median %.2f ms  best %.2f ms  worst %.2f ms\n", name, late.size(),
              late[late.size() / 2] / 1000.0, late.front() / 1000.0, late.back() / 1000.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: runat_lateness RUNS PROGRAM\n");
    return 2;
  }
  const int runs = std::max(1, std::atoi(argv[1]));
  const std::string program = std::filesystem::absolute(argv[2]).string();
  std::string path = std::string(RUNAT_SERVICE_DIR) + ":" + (getenv("PATH") ? getenv("PATH") : "");
  setenv("PATH", path.c_str(), 1);
  Print("cold", Series(program, runs, false));
  Print("running", Series(program, runs, true));
  return 0;
}
