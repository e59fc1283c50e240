// Single-line edit fields: text, a limit on what a person types, and EN_CHANGE when
// the text is set.
#include "wm_internal.h"

namespace ce {

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return 0;
  switch (msg) {
    case EM_LIMITTEXT:
      w->textLimit = int(wParam);
      Changed(w->hwnd, WindowChange::State);
      return 0;
    case EM_GETLIMITTEXT:
      return w->textLimit ? w->textLimit : 0x7FFFFFFE;
    case EM_GETSEL:
      return MAKELONG(0, w->text.size());
    case EM_SETSEL:
      return 0;
    case WM_SETTEXT: {
      // The limit holds for typing only; a program may set a longer text.
      LRESULT r = DefWindowProcW(hwnd, msg, wParam, lParam);
      if (!(w->style & ES_MULTILINE)) NotifyParent(hwnd, EN_CHANGE);
      return r;
    }
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

}  // namespace ce
