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
#include <memory>
#include <mutex>

#include "ce_registry.h"
#include "private_files.h"
#include "registry_model.h"
#include "registry_save_notice.h"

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

// Nothing the programs write comes near this (a few kilobytes); a larger file is not
// theirs, and reading it on every key open would stall them.
constexpr off_t kMaxStoreBytes = 8 << 20;

// Why the settings cannot be kept, said once on standard error until a save lands again;
// a failed save is also told to the person (registry_save_notice.cpp).
std::mutex gFailureMutex;
std::string gKeepFailure;

void ReportOnce(const std::string& message) {
  std::lock_guard<std::mutex> guard(gFailureMutex);
  if (!gKeepFailure.empty()) return;
  gKeepFailure = message;
  std::fprintf(stderr, "registry: settings cannot be kept: %s\n", message.c_str());
}

bool SaveFailed(const std::string& why) {
  ReportOnce(why);
  NoteSaveOutcome(false, why);
  return false;
}

void SaveLanded() {
  {
    std::lock_guard<std::mutex> guard(gFailureMutex);
    gKeepFailure.clear();
  }
  NoteSaveOutcome(true, {});
}

// What open(2) said, in words a person can act on: "cannot read PATH: why".
std::string OpenFailure(const std::string& action, const std::string& path, int error) {
  std::string why = std::strerror(error);
  if (error == ENXIO || error == EISDIR) why = "not a regular file";
  if (error == ELOOP) why = "a symbolic link, which is not followed";
  return action + " " + path + ": " + why;
}

// The lock file beside the store, held for the life of the object.
class StoreLock {
 public:
  explicit StoreLock(int operation) {
    if (!MakeFolders(StoreFolder())) {
      failure_ = "cannot make " + StoreFolder() + ": " + std::strerror(errno);
      return;
    }
    const std::string path = StoreFilePath() + ".lock";
    fd_ = OpenRegularFile(path, O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
    if (fd_ < 0) failure_ = OpenFailure("cannot lock", path, errno);
    if (fd_ >= 0 && Relock(operation)) return;
    Release();
  }
  ~StoreLock() { Release(); }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  const std::string& Failure() const { return failure_; }
  bool Relock(int operation) {
    while (flock(fd_, operation) != 0) {
      if (errno != EINTR) {
        failure_ = "cannot lock " + StoreFilePath() + ".lock: " + std::strerror(errno);
        return false;
      }
    }
    return true;
  }

 private:
  void Release() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
  std::string failure_;
};

// A file as it was when read: while these stay the same, so does its content (our
// writers always replace the file, so a save gives a new inode).
struct FileIdentity {
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = -1;
  timespec modified{};
  timespec changed{};

  bool operator==(const FileIdentity& o) const {
    return path == o.path && device == o.device && inode == o.inode && size == o.size &&
           modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
           changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
  }
};

FileIdentity IdentityOf(const std::string& path, const struct stat& st) {
  return FileIdentity{path, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// The last store read or written, parsed, with the identity of its file.
std::mutex gCacheMutex;
FileIdentity gCachedIdentity;
std::shared_ptr<const Store> gCachedStore;

std::shared_ptr<const Store> CachedStoreFor(const FileIdentity& identity) {
  std::lock_guard<std::mutex> guard(gCacheMutex);
  return gCachedStore && gCachedIdentity == identity ? gCachedStore : nullptr;
}

void RememberStore(const FileIdentity& identity, std::shared_ptr<const Store> store) {
  std::lock_guard<std::mutex> guard(gCacheMutex);
  gCachedIdentity = identity;
  gCachedStore = std::move(store);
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

// Reads and parses the store (or takes the parse kept from an unchanged file). A damaged
// file is set aside when `may_set_aside` (the exclusive lock is held), else reported as
// damaged. `failure` says why a store that is there could not be read.
enum class LoadResult { ok, damaged, failed };

LoadResult LoadStore(std::shared_ptr<const Store>& store, bool may_set_aside, std::string& failure) {
  const std::string path = StoreFilePath();
  store = std::make_shared<const Store>();
  const int fd = OpenRegularFile(path, O_RDONLY | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) return LoadResult::ok;
    failure = OpenFailure("cannot read", path, errno);
    return LoadResult::failed;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    failure = "cannot read " + path + ": " + std::strerror(errno);
    close(fd);
    return LoadResult::failed;
  }
  const FileIdentity identity = IdentityOf(path, st);
  if (std::shared_ptr<const Store> kept = CachedStoreFor(identity)) {
    close(fd);
    store = std::move(kept);
    return LoadResult::ok;
  }
  std::string text, error;
  bool parsed = false;
  if (st.st_size > kMaxStoreBytes) {
    error = "larger than the " + std::to_string(kMaxStoreBytes >> 20) + " MiB a store may hold";
  } else if (!ReadToEnd(fd, text)) {
    failure = "cannot read " + path + ": " + std::strerror(errno);
    close(fd);
    return LoadResult::failed;
  } else {
    auto fresh = std::make_shared<Store>();
    parsed = ParseStore(text, *fresh, error);
    if (parsed) {
      store = fresh;
      RememberStore(identity, store);
    }
  }
  close(fd);
  if (parsed) return LoadResult::ok;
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

// Writes `store` as the new file; on success its identity, for the kept parse.
bool ReplaceFile(const Store& store, FileIdentity& identity, std::string& failure) {
  const std::string path = StoreFilePath();
  const std::string temp = path + ".tmp";
  // A link or special file left at the temporary name is neither followed nor written.
  const int fd = OpenRegularFile(temp, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    failure = OpenFailure("cannot write", temp, errno);
    return false;
  }
  struct stat st {};
  const bool written = fchmod(fd, 0600) == 0 && WriteAll(fd, SerializeStore(store)) && fsync(fd) == 0 &&
                       fstat(fd, &st) == 0;
  if (close(fd) != 0 || !written || rename(temp.c_str(), path.c_str()) != 0) {
    failure = "cannot write " + path + ": " + std::strerror(errno);
    unlink(temp.c_str());
    return false;
  }
  identity = IdentityOf(path, st);
  const int dir = open(StoreFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

}  // namespace

std::string StoreFilePath() { return StoreFolder() + "/" + kFileName; }

std::shared_ptr<const Store> ReadCurrentStore() {
  std::shared_ptr<const Store> store;
  std::string failure;
  StoreLock lock(LOCK_SH);
  // The file is only ever replaced whole, so a read is safe without the lock; a lock
  // that cannot be had only means saves will fail.
  if (!lock.Held()) ReportOnce(lock.Failure());
  LoadResult result = LoadStore(store, false, failure);
  if (result == LoadResult::damaged && lock.Held()) {
    // Setting aside needs the exclusive lock; read again under it, another process may
    // have replaced the file meanwhile.
    if (lock.Relock(LOCK_EX)) result = LoadStore(store, true, failure);
  }
  if (result == LoadResult::failed) ReportOnce(failure + "; starting from defaults");
  return result == LoadResult::ok ? store : std::make_shared<const Store>();
}

std::shared_ptr<const Store> ReadCurrentStoreWithoutLockWhenSound() {
  std::shared_ptr<const Store> store;
  std::string failure;
  if (LoadStore(store, false, failure) == LoadResult::ok) return store;
  return ReadCurrentStore();
}

Store ReadStore() { return *ReadCurrentStore(); }

bool CommitStore(const std::function<void(Store&)>& edit) {
  StoreLock lock(LOCK_EX);
  if (!lock.Held()) return SaveFailed(lock.Failure());
  std::shared_ptr<const Store> current;
  std::string failure;
  // Unreadable but present: writing now would lose what it holds.
  if (LoadStore(current, true, failure) == LoadResult::failed) return SaveFailed(failure);
  auto changed = std::make_shared<Store>(*current);
  edit(*changed);
  FileIdentity identity;
  if (!ReplaceFile(*changed, identity, failure)) return SaveFailed(failure);
  RememberStore(identity, std::move(changed));
  SaveLanded();
  return true;
}

}  // namespace ce::registry
