// Messages held until the program's first frame is on the screen: work a start owes that
// the frame does not need (the agreement with the run-at-time service) waits for it, then
// comes in the program's own loop as any posted message.
#include <vector>

#include "wm_internal.h"

namespace ce {
namespace {

bool g_frameShown = false;
std::vector<MSG> g_held;

}  // namespace

void FirstFrameShown() {
  if (g_frameShown) return;
  g_frameShown = true;
  std::vector<MSG> held;
  held.swap(g_held);
  for (const MSG& m : held) PostMessageW(m.hwnd, m.message, m.wParam, m.lParam);
}

}  // namespace ce

BOOL CePostAfterFirstFrame(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (ce::g_frameShown || !hwnd) return PostMessageW(hwnd, msg, wParam, lParam);
  if (!ce::FindWindowRecord(hwnd)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  MSG m{};
  m.hwnd = hwnd;
  m.message = msg;
  m.wParam = wParam;
  m.lParam = lParam;
  ce::g_held.push_back(m);
  return TRUE;
}
