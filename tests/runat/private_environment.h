// For tests that start real processes: a temporary root with the person's folders
// (XDG_*, CE_ROOT) pointed into it, and a patient wait for what other processes do.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace ce::test {

inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
  for (int waited = 0; waited < timeoutMs; waited += 10) {
    if (done()) return true;
    usleep(10000);
  }
  return done();
}

class PrivateEnvironment {
 public:
  // Sets the variables for this process and every process it starts; false when the
  // temporary root cannot be made.
  bool Create(const char* prefix) {
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    if (!mkdtemp(pattern.data())) return false;
    root_ = pattern;
    const std::pair<const char*, const char*> folders[] = {
        {"XDG_CONFIG_HOME", "config"}, {"XDG_STATE_HOME", "state"}, {"XDG_RUNTIME_DIR", "runtime"},
        {"XDG_DATA_HOME", "data"},     {"CE_ROOT", "ce"},
    };
    for (const auto& [variable, name] : folders) {
      std::string path = root_ + "/" + name;
      std::filesystem::create_directories(path);
      chmod(path.c_str(), 0700);
      setenv(variable, path.c_str(), 1);
    }
    return true;
  }
  ~PrivateEnvironment() {
    if (!root_.empty()) std::filesystem::remove_all(root_);
  }
  const std::string& root() const { return root_; }

 private:
  std::string root_;
};

}  // namespace ce::test
