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

// The longest folder whose hashed socket name still fits an address.
constexpr size_t kMaxFolderPath = kMaxSocketPath - sizeof("/quorlane-0123456789abcdef.sock") + 1;

// Made when missing, with any missing folder above it (0700 each); then taken or refused
// by the rule alone.
bool MakeFolderChain(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

bool UsableFolder(const std::string& path) {
  return path.size() <= kMaxFolderPath && IsPrivateFolderOfOurs(path);
}

// Beside the run-at-time entries, in the one state folder every process of the user
// already agrees on (the service finds the programs' entries there).
std::string SecondFallbackFolder() { return LayerStateFolder() + "/instances"; }

std::string FallbackFolder() {
  // Someone else may have made the folder in /tmp first, to catch our sockets or hold our
  // locks: only a folder that is ours, not a link, and 0700 will do.
  const std::string shared = "/tmp/quorlane-" + std::to_string(geteuid());
  mkdir(shared.c_str(), 0700);
  if (UsableFolder(shared)) return shared;
  const std::string second = SecondFallbackFolder();
  const bool usable = MakeFolderChain(second) && UsableFolder(second);
  static bool told = false;
  if (usable && !told) {
    told = true;
    std::fprintf(stderr, "%s is not a private folder of ours (0700, no link): using %s\n", shared.c_str(),
                 second.c_str());
  }
  return usable ? second : std::string();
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

bool IsPrivateFolderOfOurs(const std::string& path) {
  // Opened, not looked up twice: what is checked is what the descriptor holds.
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool ours =
      fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 07777) == 0700;
  close(fd);
  return ours;
}

std::string InstanceFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/' && UsableFolder(runtime)) return runtime;
  return FallbackFolder();
}

std::string NoInstanceFolderReason() {
  return "no private folder for the single-instance socket: XDG_RUNTIME_DIR is not a usable private "
         "folder, nor /tmp/quorlane-" +
         std::to_string(geteuid()) + ", nor " + SecondFallbackFolder() +
         " (each must be ours, mode 0700, not a link, and short enough for a socket's address)";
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
