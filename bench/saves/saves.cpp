// How long one SaveStatus and one SaveOptions take with the store's flush (each save is
// a whole file written, flushed and renamed into place), over repeated saves.
//
//   saves [COUNT]      (default 1000; private XDG folders under /tmp)
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "settings.h"

namespace {

using Clock = std::chrono::steady_clock;

void Report(const char* name, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%-12s over %zu saves: median %.3f ms, worst %.3f ms, best %.3f ms\n", name, ms.size(),
              ms[ms.size() / 2], ms.back(), ms.front());
}

std::vector<double> Time(int count, const std::function<void(int)>& save) {
  std::vector<double> ms;
  for (int i = 0; i < count; ++i) {
    const auto start = Clock::now();
    save(i);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return ms;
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

  ClearSettings(gAppSettings);
  LoadOptions(gAppSettings);
  LoadStatus(gAppSettings);
  // A changing field, so no save can be skipped as unchanged.
  Report("SaveStatus", Time(count, [](int i) {
    gAppSettings.AlarmEnabled = i & 15;
    SaveStatus(gAppSettings);
  }));
  Report("SaveOptions", Time(count, [](int i) {
    gAppSettings.AlarmLengthSec = 30 + i % 60;
    SaveOptions(gAppSettings);
  }));
  FreeSettings();
  std::filesystem::remove_all(base);
  return 0;
}
