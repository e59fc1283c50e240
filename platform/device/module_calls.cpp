// The program's own module and the libraries it may ask for. Nothing is loaded at run time:
// the optional libraries the programs probe for do not exist on this system.
#include <unistd.h>

#include <string>

#include "cestring.h"
#include "windows.h"

#ifndef ERROR_INSUFFICIENT_BUFFER
#define ERROR_INSUFFICIENT_BUFFER 122L
#endif
#ifndef ERROR_MOD_NOT_FOUND
#define ERROR_MOD_NOT_FOUND 126L
#endif
#ifndef ERROR_PROC_NOT_FOUND
#define ERROR_PROC_NOT_FOUND 127L
#endif

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  char target[4096];
  const ssize_t length = ::readlink("/proc/self/exe", target, sizeof target - 1);
  if (length <= 0) {
    buffer[0] = u'\0';
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  const std::u16string path = ce_utf8_to_utf16(std::string(target, static_cast<size_t>(length)));
  if (path.size() >= size) {
    // Cut and terminated, as the caller's buffer allows; the full size tells it was cut.
    path.copy(buffer, size - 1);
    buffer[size - 1] = u'\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  path.copy(buffer, path.size());
  buffer[path.size()] = u'\0';
  return static_cast<DWORD>(path.size());
}

HMODULE LoadLibraryW(LPCWSTR name) {
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

BOOL FreeLibrary(HMODULE module) {
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

FARPROC GetProcAddressW(HMODULE module, LPCWSTR name) {
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}
