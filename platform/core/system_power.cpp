// The system's sleep as the programs meet it: WM_POWERBROADCAST to the top-level windows,
// and the service told to watch for a suspend while there is a window to tell.
#include "wm_internal.h"

namespace ce {
namespace {

bool g_watching = false;

bool AnyTopLevelWindow() {
  for (HWND h : TopLevelList())
    if (Window* w = FindWindowRecord(h); w && w->alive && !w->destroying) return true;
  return false;
}

// Sent, not posted: a suspend goes ahead once the service's wait ends, so each window must
// have acted by then. A window destroyed by an earlier one's answer is skipped.
void Broadcast(WPARAM event) {
  const std::vector<HWND> windows = TopLevelList();
  for (HWND h : windows)
    if (Window* w = FindWindowRecord(h); w && w->alive && !w->destroying)
      SendMessageW(h, WM_POWERBROADCAST, event, 0);
}

}  // namespace

void NoteTopLevelWindows() {
  const bool any = AnyTopLevelWindow();
  if (any == g_watching) return;
  g_watching = any;
  Services().watch_system_sleep(any);
}

void ResetSystemPower() {
  if (g_watching) Services().watch_system_sleep(false);
  g_watching = false;
}

void SystemSuspending() { Broadcast(PBT_APMSUSPEND); }

void SystemResumed() { Broadcast(PBT_APMRESUMEAUTOMATIC); }

}  // namespace ce
