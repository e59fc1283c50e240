// Private folders and stable file-name hashes.
#include "private_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace ce {

bool EnsurePrivateFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  // lstat does not follow a link at the end of the path, so a link to a folder fails the next
  // check.
  if (lstat(path.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
    errno = EPERM;
    return false;
  }
  // A mode of 0755 leaves 055 here and is tightened to 0700.
  return (st.st_mode & 077) == 0 || chmod(path.c_str(), 0700) == 0;
}

uint64_t StableHash64(const std::string& text) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  // Unsigned, because a signed char from 0x80 up would sign-extend and change the hash.
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

std::string StableHashHex(const std::string& text) {
  // Sixteen zero-padded digits and the terminating null.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(StableHash64(text)));
  return hex;
}

}  // namespace ce
