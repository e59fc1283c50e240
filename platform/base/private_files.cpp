// Private folders and stable file-name hashes.
#include "private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace ce {

// Finds the state folder, checks folders and files by what the system reports of them, and hashes
// text into file names. The functions share no state and need no order among themselves. A
// relative XDG_STATE_HOME is passed over in favour of HOME.
std::string LayerStateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') return std::string(state) + "/quorlane";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/") + "/.local/state/quorlane";
}

bool EnsurePrivateFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  // lstat looks at a link itself, so a link to a folder, which mkdir also reports as EEXIST, fails
  // the folder test below.
  if (lstat(path.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
    errno = EPERM;
    return false;
  }
  // An existing folder may be open to others: 0755 & 077 leaves 055, so it is narrowed to 0700.
  return (st.st_mode & 077) == 0 || chmod(path.c_str(), 0700) == 0;
}

int OpenRegularFile(const std::string& path, int flags, mode_t mode) {
  int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  struct stat st {};
  // Checked on the open descriptor, so the file judged is the one handed back even if the path
  // changes meanwhile.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    // Set after close, which may itself change errno.
    errno = ENXIO;
    return -1;
  }
  // Regular files never block; later reads and writes behave as without the flag.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return false;
  if (S_ISREG(st.st_mode)) return true;
  errno = ENXIO;
  return false;
}

uint64_t StableHash64(const std::string& text) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

std::string StableHashHex(const std::string& text) {
  // Sixteen zero-padded digits and the closing null.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(StableHash64(text)));
  return hex;
}

bool ReadToEnd(int fd, std::string& out) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace ce
