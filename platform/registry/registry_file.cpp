// The store file, its lock and its replacement. Both programs share one file; every
// commit rewrites it whole under an exclusive lock (temp file, fsync, rename, fsync of the
// folder), so a kill at any moment leaves the old or the new content, never a mix.
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "ce_registry.h"
#include "registry_model.h"

namespace ce::registry {

namespace {

constexpr const char* kFileName = "HKEY_CURRENT_USER.reg";

std::string ConfigHome() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return xdg;  // relative values are ignored, as XDG asks
  const char* home = std::getenv("HOME");
  if (!home || !home[0]) {
    const passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : "/";
  }
  return std::string(home) + "/.config";
}

std::string StoreFolder() { return ConfigHome() + "/quorlane/registry"; }

// Creates each missing folder of `path` private to the user.
bool MakeFolders(const std::string& path) {
  for (size_t slash = 1; slash <= path.size(); ++slash) {
    if (slash != path.size() && path[slash] != '/') continue;
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The lock file beside the store, held for the life of the object.
class StoreLock {
 public:
  explicit StoreLock(int operation) {
    if (!MakeFolders(StoreFolder())) return;
    const std::string path = StoreFilePath() + ".lock";
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ >= 0 && Relock(operation)) return;
    Release();
  }
  ~StoreLock() { Release(); }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  bool Relock(int operation) {
    while (flock(fd_, operation) != 0) {
      if (errno != EINTR) return false;
    }
    return true;
  }

 private:
  void Release() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
};

enum class ReadResult { ok, missing, failed };

ReadResult ReadWholeFile(const std::string& path, std::string& text) {
  text.clear();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno == ENOENT ? ReadResult::missing : ReadResult::failed;
  char buffer[8192];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      close(fd);
      return ReadResult::failed;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return ReadResult::ok;
}

void ReportOnce(const std::string& message) {
  static bool reported = false;
  if (reported) return;
  reported = true;
  std::fprintf(stderr, "registry: %s\n", message.c_str());
}

// Moves a damaged store aside under a time-stamped name; never overwrites an earlier one.
void SetAside(const std::string& path, const std::string& why) {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string target = path + ".damaged-" + stamp;
  for (int n = 2; access(target.c_str(), F_OK) == 0; ++n) {
    target = path + ".damaged-" + stamp + "-" + std::to_string(n);
  }
  // Once per damaged file: after the move no later read meets it again.
  if (rename(path.c_str(), target.c_str()) == 0) {
    std::fprintf(stderr, "registry: %s could not be read (%s); kept as %s, starting from defaults\n",
                 path.c_str(), why.c_str(), target.c_str());
  } else {
    ReportOnce(path + " could not be read (" + why + ") nor moved aside: " + std::strerror(errno));
  }
}

// Reads and parses the store while a lock is held; a damaged file is set aside when
// `may_set_aside` (the exclusive lock is held), else reported as damaged.
enum class LoadResult { ok, damaged, failed };

LoadResult LoadLocked(Store& store, bool may_set_aside) {
  const std::string path = StoreFilePath();
  std::string text;
  store.keys.clear();
  switch (ReadWholeFile(path, text)) {
    case ReadResult::missing: return LoadResult::ok;
    case ReadResult::failed: return LoadResult::failed;
    case ReadResult::ok: break;
  }
  std::string error;
  if (ParseStore(text, store, error)) return LoadResult::ok;
  store.keys.clear();
  if (!may_set_aside) return LoadResult::damaged;
  SetAside(path, error);
  return LoadResult::ok;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool ReplaceFile(const std::string& text) {
  const std::string path = StoreFilePath();
  const std::string temp = path + ".tmp";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  const bool written = fchmod(fd, 0600) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
  if (close(fd) != 0 || !written || rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  const int dir = open(StoreFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

}  // namespace

std::string StoreFilePath() { return StoreFolder() + "/" + kFileName; }

bool ReadStoreChecked(Store& store) {
  store.keys.clear();
  StoreLock lock(LOCK_SH);
  if (!lock.Held()) return false;
  LoadResult result = LoadLocked(store, false);
  if (result == LoadResult::damaged) {
    // Setting aside needs the exclusive lock; read again under it, another process may
    // have replaced the file meanwhile.
    if (!lock.Relock(LOCK_EX)) return false;
    result = LoadLocked(store, true);
  }
  return result == LoadResult::ok;
}

Store ReadStore() {
  Store store;
  ReadStoreChecked(store);
  return store;
}

bool CommitStore(const std::function<void(Store&)>& edit) {
  StoreLock lock(LOCK_EX);
  if (!lock.Held()) {
    ReportOnce("cannot lock " + StoreFilePath() + ": settings not saved");
    return false;
  }
  Store store;
  if (LoadLocked(store, true) == LoadResult::failed) {
    // Unreadable but present: writing now would lose what it holds.
    ReportOnce("cannot read " + StoreFilePath() + ": settings not saved");
    return false;
  }
  edit(store);
  if (!ReplaceFile(SerializeStore(store))) {
    ReportOnce("cannot write " + StoreFilePath() + ": settings not saved");
    return false;
  }
  return true;
}

}  // namespace ce::registry
