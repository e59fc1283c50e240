// Device paths to host paths and back.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "ce_device.h"
#include "cestring.h"

namespace ce {
namespace {

std::vector<std::string> SplitDeviceParts(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  auto flush = [&] {
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    part.clear();
  };
  for (char c : path) {
    if (c == '\\' || c == '/')
      flush();
    else
      part += c;
  }
  flush();
  return parts;
}

std::u16string Folded(const std::string& name) {
  std::u16string text = ce_utf8_to_utf16(name);
  for (char16_t& c : text) c = towlower16(c);
  return text;
}

// A folder or a regular file: a FIFO, socket or device named as a sound or a program
// counts as no file, as opening one could block or reach hardware.
bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode));
}

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string Join(const std::string& dir, const std::string& name) {
  return (dir.empty() || dir.back() != '/') ? dir + "/" + name : dir + name;
}

// The entry of `dir` called `name`: the exact name when it exists, else the first (in byte
// order, so the choice is stable) whose name matches without regard to case.
std::optional<std::string> MatchEntry(const std::string& dir, const std::string& name,
                                      bool (*accept)(const std::string&)) {
  std::string exact = Join(dir, name);
  if (accept(exact)) return exact;
  DIR* d = ::opendir(dir.empty() ? "/" : dir.c_str());
  if (!d) return std::nullopt;
  const std::u16string wanted = Folded(name);
  std::optional<std::string> best;
  while (dirent* e = ::readdir(d)) {
    std::string candidate = e->d_name;
    if (candidate == "." || candidate == "..") continue;
    if (Folded(candidate) != wanted || !accept(Join(dir, candidate))) continue;
    if (!best || candidate < *best) best = candidate;
  }
  ::closedir(d);
  if (!best) return std::nullopt;
  return Join(dir, *best);
}

bool EndsWithExe(const std::string& name) {
  return name.size() > 4 && Folded(name.substr(name.size() - 4)) == u".exe";
}

std::string FindUnder(const std::string& base, const std::vector<std::string>& parts,
                      size_t first) {
  std::string current = base;
  for (size_t i = first; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    std::optional<std::string> next = MatchEntry(current, parts[i], Exists);
    if (!next && last && EndsWithExe(parts[i]))
      next = MatchEntry(current, parts[i].substr(0, parts[i].size() - 4), IsExecutableFile);
    if (!next) return {};
    current = *next;
  }
  return current.empty() ? "/" : current;
}

std::string Canonical(const std::string& path) {
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  if (error) return std::filesystem::path(path).lexically_normal().string();
  return canonical.string();
}

// `path` relative to `folder` when it lies inside it ("" for the folder itself).
std::optional<std::string> Inside(const std::string& path, const std::string& folder) {
  if (folder.empty() || folder == "/") return path == "/" ? std::string() : path.substr(1);
  if (path == folder) return std::string();
  if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/')
    return path.substr(folder.size() + 1);
  return std::nullopt;
}

std::u16string DeviceForm(const std::string& relative) {
  std::u16string device = u"\\" + ce_utf8_to_utf16(relative);
  std::replace(device.begin(), device.end(), u'/', u'\\');
  return device;
}

// `\windows\NAME...`: a name the system folders may answer for.
bool NamesSystemFile(const std::vector<std::string>& parts) {
  return parts.size() >= 2 && Folded(parts[0]) == u"windows";
}

// `\windows` itself: where a chooser for a system file starts.
bool NamesSystemFolder(const std::vector<std::string>& parts) {
  return parts.size() == 1 && Folded(parts[0]) == u"windows";
}

}  // namespace

std::string DeviceRoot() {
  const char* root = std::getenv("CE_ROOT");
  if (!root || !*root) return {};
  std::string canonical = Canonical(root);
  while (!canonical.empty() && canonical.back() == '/') canonical.pop_back();
  return canonical;
}

std::string ResolveDevicePath(const std::u16string& devicePath) {
  const std::vector<std::string> parts = SplitDeviceParts(ce_utf16_to_utf8(devicePath));
  std::string host = FindUnder(DeviceRoot(), parts, 0);
  if (host.empty() && (NamesSystemFile(parts) || NamesSystemFolder(parts))) {
    for (const std::string& folder : SystemFolders()) {
      host = FindUnder(folder, parts, 1);
      // The folder itself counts only where it exists.
      if (!host.empty() && parts.size() == 1 && !std::filesystem::is_directory(host)) host.clear();
      if (!host.empty()) break;
    }
  }
  return host;
}

bool IsSystemFilePath(const std::u16string& devicePath) {
  return NamesSystemFile(SplitDeviceParts(ce_utf16_to_utf8(devicePath)));
}

std::u16string HostToDevicePath(const std::string& hostPath) {
  if (hostPath.empty()) return {};
  const std::string path = Canonical(hostPath);
  // A system file is named as the programs name it, when that name leads back to it.
  for (const std::string& folder : SystemFolders()) {
    std::optional<std::string> relative = Inside(path, Canonical(folder));
    if (!relative || relative->empty()) continue;
    std::u16string device = DeviceForm("windows/" + *relative);
    if (Canonical(ResolveDevicePath(device)) == path) return device;
  }
  std::optional<std::string> relative = Inside(path, DeviceRoot());
  if (!relative) return {};
  return DeviceForm(*relative);
}

}  // namespace ce
