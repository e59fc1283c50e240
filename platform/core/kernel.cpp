// The few kernel calls of the core: the last error, local memory, the module handle.
#include <cstdlib>
#include <cstring>

#include "windows.h"

namespace {
thread_local DWORD g_lastError = 0;
// One fixed, non-null instance: every program has exactly one module.
HMODULE const kInstance = reinterpret_cast<HMODULE>(uintptr_t(0x00010000));
}  // namespace

DWORD GetLastError() { return g_lastError; }
void SetLastError(DWORD error) { g_lastError = error; }

HGLOBAL LocalAlloc(UINT flags, size_t bytes) {
  void* p = (flags & LMEM_ZEROINIT) ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
  if (!p) SetLastError(8);  // not enough memory
  return p;
}

HGLOBAL LocalFree(HGLOBAL mem) {
  std::free(mem);
  return nullptr;
}

HMODULE GetModuleHandleW(LPCWSTR) { return kInstance; }
