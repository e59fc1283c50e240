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

HMODULE GetModuleHandleW(LPCWSTR) { return kInstance; }
