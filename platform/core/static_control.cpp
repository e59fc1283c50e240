// Static texts and icons: they keep their text (a "\n" in it breaks the line when shown)
// or their icon, and answer nothing else.
#include "wm_internal.h"

namespace ce {

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return 0;
  switch (msg) {
    case STM_SETICON: {
      HICON previous = w->icon;
      w->icon = reinterpret_cast<HICON>(wParam);
      Changed(w->hwnd, WindowChange::State);
      return reinterpret_cast<LRESULT>(previous);
    }
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

}  // namespace ce
