// GetFileAttributesW on device paths.
#include <sys/stat.h>
#include <unistd.h>

#include "ce_device.h"
#include "windows.h"

DWORD GetFileAttributesW(LPCWSTR path) {
  // An empty name names nothing (it must not resolve to the root folder): a cleared
  // file field would otherwise count as an existing alarm file.
  const std::string host = path && *path ? ce::ResolveDevicePath(path) : std::string();
  struct stat st;
  // Only folders and regular files are files here (a FIFO would block whoever opens it).
  if (host.empty() || ::stat(host.c_str(), &st) != 0 || !(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode))) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = 0;
  if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  if (::access(host.c_str(), W_OK) != 0) attributes |= FILE_ATTRIBUTE_READONLY;
  const size_t slash = host.find_last_of('/');
  if (slash != std::string::npos && slash + 1 < host.size() && host[slash + 1] == '.')
    attributes |= FILE_ATTRIBUTE_HIDDEN;
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) attributes |= FILE_ATTRIBUTE_ARCHIVE;
  return attributes;
}
