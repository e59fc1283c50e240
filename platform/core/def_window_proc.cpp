// The default answers every window gets, and the text helpers the controls share.
#include "wm_internal.h"

namespace ce {

// Supplies the fallback handling of window messages and the text and notification helpers.
// DefWindowProcW works on the stored window record, using TextFrom to read incoming text and
// CopyTextOut to return it. Setting text or font also reports the change through Changed.
LRESULT CopyTextOut(const std::u16string& text, WPARAM size, LPARAM buffer) {
  if (!buffer || size == 0) return 0;
  WCHAR* out = reinterpret_cast<WCHAR*>(buffer);
  // One unit is kept for the terminator: seven letters into a size of 5 copy four and return 4.
  size_t n = std::min<size_t>(text.size(), size - 1);
  text.copy(out, n);
  out[n] = 0;
  return LRESULT(n);
}

std::u16string TextFrom(LPARAM text) {
  const WCHAR* s = reinterpret_cast<const WCHAR*>(text);
  return s ? std::u16string(s) : std::u16string();
}

// Compares folded letters first; if one text is the start of the other, the shorter sorts first.
int CompareNoCase(const std::u16string& a, const std::u16string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    WCHAR x = towlower16(a[i]), y = towlower16(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool SameTextNoCase(const std::u16string& a, const std::u16string& b) { return CompareNoCase(a, b) == 0; }

void NotifyParent(HWND control, int code) {
  Window* w = FindWindowRecord(control);
  if (!w || !w->parent) return;
  // Sent, not posted, so the parent handles it before this returns.
  SendMessageW(w->parent, WM_COMMAND, MAKEWPARAM(w->id, code), reinterpret_cast<LPARAM>(w->hwnd));
}

}  // namespace ce

using namespace ce;

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_SETTEXT:
      w->text = TextFrom(lParam);
      Changed(w->hwnd, WindowChange::Text);
      return TRUE;
    case WM_GETTEXT:
      return CopyTextOut(w->text, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return LRESULT(w->text.size());
    case WM_SETFONT:
      w->font = reinterpret_cast<HFONT>(wParam);
      Changed(w->hwnd, WindowChange::Font);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(w->font);
    case WM_CLOSE:
      // The record must not be used after this call.
      DestroyWindow(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    default:
      // Colour queries and everything else: no brush, nothing done.
      return 0;
  }
}
