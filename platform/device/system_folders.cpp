// Where the layer's own system files (`\windows\...`) live on the host.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "ce_device.h"

namespace ce {
namespace {

std::filesystem::path OwnExecutable() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : exe;
}

bool RunningFromBuildTree(const std::filesystem::path& exe) {
  if (exe.empty()) return false;
  std::error_code error;
  const std::string build = std::filesystem::weakly_canonical(CE_BUILD_TREE, error).string();
  if (error || build.empty()) return false;
  const std::string path = exe.string();
  return path.size() > build.size() && path.compare(0, build.size(), build) == 0 && path[build.size()] == '/';
}

// The installed folder, found from the executable's own folder (bin/ beside libexec/), so a
// prefix moved as a whole still finds its system files.
std::string InstalledSystemFolder(const std::filesystem::path& exe) {
  if (exe.empty()) return {};
  return (exe.parent_path() / CE_SYSTEM_DIR_FROM_BINDIR).lexically_normal().string();
}

}  // namespace

std::vector<std::string> SystemFolders() {
  std::vector<std::string> folders;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
    folders.push_back(std::string(data) + "/quorlane/windows");
  else if (const char* home = std::getenv("HOME"); home && *home)
    folders.push_back(std::string(home) + "/.local/share/quorlane/windows");
  if (const char* dir = std::getenv("CE_SYSTEM_DIR"); dir && *dir) folders.push_back(dir);
  const std::filesystem::path exe = OwnExecutable();
  if (RunningFromBuildTree(exe))
    folders.push_back(CE_SYSTEM_DIR_BUILD);
  else if (std::string installed = InstalledSystemFolder(exe); !installed.empty())
    folders.push_back(installed);
  return folders;
}

}  // namespace ce
