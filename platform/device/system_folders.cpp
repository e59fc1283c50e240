// Where the layer's own system files (`\windows\...`) live on the host.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "ce_device.h"

namespace ce {
namespace {

bool RunningFromBuildTree() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return false;
  const std::string build = std::filesystem::weakly_canonical(CE_BUILD_TREE, error).string();
  if (error || build.empty()) return false;
  const std::string path = exe.string();
  return path.size() > build.size() && path.compare(0, build.size(), build) == 0 && path[build.size()] == '/';
}

}  // namespace

std::vector<std::string> SystemFolders() {
  std::vector<std::string> folders;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
    folders.push_back(std::string(data) + "/quorlane/windows");
  else if (const char* home = std::getenv("HOME"); home && *home)
    folders.push_back(std::string(home) + "/.local/share/quorlane/windows");
  if (const char* dir = std::getenv("CE_SYSTEM_DIR"); dir && *dir) folders.push_back(dir);
  folders.push_back(RunningFromBuildTree() ? CE_SYSTEM_DIR_BUILD : CE_SYSTEM_DIR_INSTALLED);
  return folders;
}

}  // namespace ce
