// How late the run-at-time service starts a program after its entry's time.
//
//   runat_lateness [RUNS]
//
// Each run asks for this program to be started 800 ms ahead and measures, in the started
// program, how far past the due time it began. "cold": the service is started by the
// request and leaves after each run; "warm": a far entry of another program keeps it
// running. Uses a private state folder; prints median, best and worst per series.
#include <stdlib.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runat_client.h"
#include "runat_store.h"

namespace {

constexpr int64_t kLeadMs = 800;

int64_t WallMicros() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

std::string SelfPath() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

bool ServiceRuns(const std::string& folder) {
  ce::runat::FileLock probe = ce::runat::FileLock::TryAcquire(ce::runat::ServiceLockPath(folder));
  return !probe.held() && errno == EWOULDBLOCK;
}

bool WaitFor(const std::string& file, int timeoutMs) {
  for (int waited = 0; waited < timeoutMs; waited += 1) {
    if (std::filesystem::exists(file) && std::filesystem::file_size(file) > 0) return true;
    usleep(1000);
  }
  return false;
}

// One series of runs; the lateness of each in microseconds, or nothing on a failure.
std::vector<int64_t> Series(const std::string& folder, const std::string& marker, int runs, bool cold) {
  std::vector<int64_t> late;
  std::string self = SelfPath();
  for (int i = 0; i < runs; ++i) {
    if (cold)
      while (ServiceRuns(folder)) usleep(1000);
    std::filesystem::remove(marker);
    int64_t dueMs = WallMicros() / 1000 + kLeadMs;
    if (!ce::runat::RequestRunAt(self, dueMs)) {
      std::fprintf(stderr, "request refused\n");
      return {};
    }
    if (!WaitFor(marker, 10000)) {
      std::fprintf(stderr, "the program was not started\n");
      return {};
    }
    usleep(20000);  // let the started program finish its line
    std::ifstream in(marker);
    long long startedUs = 0;
    in >> startedUs;
    late.push_back(startedUs - dueMs * 1000);
  }
  return late;
}

void Print(const char* name, std::vector<int64_t> late) {
  if (late.empty()) return;
  std::sort(late.begin(), late.end());
  std::printf("%-5s runs %zu  median %.2f ms  best %.2f ms  worst %.2f ms\n", name, late.size(),
              late[late.size() / 2] / 1000.0, late.front() / 1000.0, late.back() / 1000.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "AppRunAtTime") == 0) {
    int64_t startedUs = WallMicros();
    if (const char* marker = std::getenv("CE_BENCH_MARKER")) std::ofstream(marker) << startedUs << "\n";
    return 0;
  }
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

  char pattern[] = "/tmp/runat-lateness-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  std::string root = pattern;
  std::string marker = root + "/marker";
  setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);
  setenv("CE_BENCH_MARKER", marker.c_str(), 1);
  std::string path = std::string(RUNAT_SERVICE_DIR) + ":" + (getenv("PATH") ? getenv("PATH") : "");
  setenv("PATH", path.c_str(), 1);
  std::string folder = ce::runat::EntryFolder();

  Print("cold", Series(folder, marker, runs, true));
  // Another program's far entry keeps the service running between runs.
  std::string keeper = root + "/keeper";
  ce::runat::RequestRunAt(keeper, WallMicros() / 1000 + 3600 * 1000);
  Print("warm", Series(folder, marker, runs, false));
  ce::runat::RequestRunAt(keeper, std::nullopt);

  while (ServiceRuns(folder)) usleep(1000);
  std::filesystem::remove_all(root);
  return 0;
}
