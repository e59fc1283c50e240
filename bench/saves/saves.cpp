// How long one SaveStatus and one SaveOptions hold up their caller, over repeated saves:
// written, flushed and renamed into place on the calling thread, then written behind it
// (as the programs save with a window), and a save with the flush that waits for the disk.
//
//   saves [COUNT]      (default 1000; private XDG folders under /tmp)
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "registry_writer.h"
#include "settings.h"
#include "ticora_description.h"

namespace {

using Clock = std::chrono::steady_clock;

void Report(const char* name, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%s over %zu saves: median %.3f ms, worst %.3f ms, best %.3f ms\n", name, ms.size(),
              ms[ms.size() / 2], ms.back(), ms.front());
}

// Saves 10 ms apart (the programs save a few times a second at most), so a save written
// behind does not queue up behind the write of the one before.
std::vector<double> Time(int count, const std::function<void(int)>& save) {
  std::vector<double> ms;
  for (int i = 0; i < count; ++i) {
    usleep(10000);
    const auto start = Clock::now();
    save(i);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return ms;
}

// A changing field, so no save can be skipped as unchanged.
void ChangeStatus(int i) {
  gAppSettings.AlarmEnabled = i & 15;
  SaveStatus(gAppSettings);
}
void ChangeOptions(int i) {
  gAppSettings.AlarmLengthSec = 30 + i % 60;
  SaveOptions(gAppSettings);
}

void ReportSaves(const std::string& how, int count) {
  Report(("SaveStatus, " + how).c_str(), Time(count, ChangeStatus));
  Report(("SaveOptions, " + how).c_str(), Time(count, ChangeOptions));
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  char folder[] = "/tmp/bench-saves.XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string base = folder;
  for (const char* sub : {"config", "state", "data", "runtime", "root"}) std::filesystem::create_directories(base + "/" + sub);
  setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
  setenv("XDG_STATE_HOME", (base + "/state").c_str(), 1);
  setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (base + "/runtime").c_str(), 1);
  setenv("CE_ROOT", (base + "/root").c_str(), 1);

  DescribeProgram(kTicoraProgram);
  ClearSettings(gAppSettings);
  LoadOptions(gAppSettings);
  LoadStatus(gAppSettings);
  ReportSaves("synchronous (flushed)", count);
  // As the programs save with a window: written behind the user-interface thread.
  ce::registry::SetWriteBehind(true);
  ReportSaves("written behind (UI thread)", count);
  // One save and the flush that waits for it: the time until it is said to be on disk.
  Report("SaveStatus, written behind, then flushed", Time(count / 10 + 1, [](int i) {
    ChangeStatus(i);
    RegFlushKey(HKEY_CURRENT_USER);
  }));
  ce::registry::SetWriteBehind(false);
  FreeSettings();
  std::filesystem::remove_all(base);
  return 0;
}
