// Names and places of the single-instance sockets and locks, and the lock itself.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "ce_instance.h"
#include "private_files.h"

namespace ce::instance {
namespace {

// Turns a class and title into the socket and lock paths by which separate starts meet, and keeps
// the locks this process holds in one map. Callers get the folder first, then the base name, then
// both paths. The lock decides who is the instance, so it is claimed before a socket is bound.
constexpr size_t kMaxSocketPath = sizeof(sockaddr_un{}.sun_path) - 1;

bool IsPrivateFolderOfOurs(const std::string& path) {
  struct stat st {};
  // lstat does not follow a link, so a link fails the directory test. Mode 0700 passes; 0750
  // leaves 050 under the mask and fails.
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
         (st.st_mode & 077) == 0;
}

std::string FallbackFolder() {
  // Someone else may have made it first to catch our sockets: only a folder that is
  // ours, not a link, and closed to others will do.
  std::string path = "/tmp/quorlane-" + std::to_string(geteuid());
  return EnsurePrivateFolder(path) ? path : std::string();
}

// Escaping '/' keeps the name inside the folder, and escaping '-' keeps the joint between class
// and title unambiguous: "a-b" becomes "a%2Db".
std::string EscapeNamePart(const std::string& part) {
  std::string out;
  for (unsigned char c : part) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '.' || c == '_';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

// Lock path -> descriptor holding the flock.
std::map<std::string, int>& HeldLocks() {
  static std::map<std::string, int> locks;
  return locks;
}

}  // namespace

std::string InstanceFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/' && IsPrivateFolderOfOurs(runtime)) return runtime;
  return FallbackFolder();
}

std::string InstanceBaseName(const std::string& className, const std::string& title) {
  return "quorlane-" + EscapeNamePart(className) + "-" + EscapeNamePart(title);
}

std::string InstanceSocketPath(const std::string& folder, const std::string& baseName) {
  std::string path = folder + "/" + baseName + ".sock";
  // A socket address has room for 107 characters and the closing zero on Linux; a longer path
  // takes a hash of the base name, which both sides derive alike.
  if (path.size() <= kMaxSocketPath) return path;
  return folder + "/quorlane-" + StableHashHex(baseName) + ".sock";
}

std::string InstanceLockPath(const std::string& folder, const std::string& baseName) {
  return folder + "/" + baseName + ".lock";
}

LockState ClaimInstanceLock(const std::string& lockPath) {
  // A start claims the lock while searching and again when publishing; a second flock through a
  // new descriptor would conflict with our own.
  if (HeldLocks().count(lockPath)) return LockState::Ours;
  int fd = OpenRegularFile(lockPath, O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
  if (fd < 0) return LockState::Unavailable;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Read errno before close can change it.
    bool held = errno == EWOULDBLOCK;
    close(fd);
    return held ? LockState::HeldElsewhere : LockState::Unavailable;
  }
  // The lock lasts as long as this descriptor stays open, so it also ends with the process.
  HeldLocks()[lockPath] = fd;
  return LockState::Ours;
}

void ReleaseInstanceLock(const std::string& lockPath) {
  auto it = HeldLocks().find(lockPath);
  if (it == HeldLocks().end()) return;
  close(it->second);
  HeldLocks().erase(it);
}

bool PeerIsOurUser(int fd) {
  ucred cred{};
  socklen_t size = sizeof cred;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && size == sizeof cred &&
         cred.uid == geteuid();
}

}  // namespace ce::instance
