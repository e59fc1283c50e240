// Buttons: push buttons, check boxes (two- and three-state, auto and manual), radio
// buttons and group boxes. Their behaviour comes from small tables by button type.
#include "wm_internal.h"

namespace ce {
namespace {

struct ButtonTypeInfo {
  int maxCheck;      // highest state BM_SETCHECK keeps (0: no check state)
  bool autoCycle;    // a click moves the state itself
  bool radio;
};

ButtonTypeInfo TypeInfo(DWORD style) {
  switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX: return {BST_CHECKED, false, false};
    case BS_AUTOCHECKBOX: return {BST_CHECKED, true, false};
    case BS_3STATE: return {BST_INDETERMINATE, false, false};
    case BS_AUTO3STATE: return {BST_INDETERMINATE, true, false};
    case BS_RADIOBUTTON: return {BST_CHECKED, false, true};
    case BS_AUTORADIOBUTTON: return {BST_CHECKED, true, true};
    default: return {0, false, false};
  }
}

void SetCheck(Window& w, int state) {
  ButtonTypeInfo info = TypeInfo(w.style);
  if (info.maxCheck == 0) return;
  if (state > info.maxCheck) state = info.maxCheck;
  if (state < 0) state = BST_UNCHECKED;
  if (w.check == state) return;
  w.check = state;
  Changed(w.hwnd, WindowChange::State);
}

// The radio buttons of the group `button` is in: from the nearest sibling at or before
// it with WS_GROUP up to the next sibling with WS_GROUP.
std::vector<HWND> RadioGroupOf(const Window& button) {
  Window* parent = FindWindowRecord(button.parent);
  if (!parent) return {button.hwnd};
  const std::vector<HWND>& sibs = parent->children;
  size_t at = 0;
  while (at < sibs.size() && sibs[at] != button.hwnd) ++at;
  if (at == sibs.size()) return {button.hwnd};
  size_t first = at;
  while (first > 0) {
    Window* s = FindWindowRecord(sibs[first]);
    if (s && (s->style & WS_GROUP)) break;
    --first;
  }
  std::vector<HWND> group;
  for (size_t i = first; i < sibs.size(); ++i) {
    Window* s = FindWindowRecord(sibs[i]);
    if (!s) continue;
    if (i > first && (s->style & WS_GROUP)) break;
    if (s->kind == ControlKind::RadioButton) group.push_back(s->hwnd);
  }
  return group;
}

}  // namespace

void ClickButton(HWND button) {
  Window* w = FindWindowRecord(button);
  if (!w) return;
  ButtonTypeInfo info = TypeInfo(w->style);
  if (info.autoCycle) {
    if (info.radio) {
      for (HWND h : RadioGroupOf(*w))
        if (Window* r = FindWindowRecord(h)) SetCheck(*r, h == w->hwnd ? BST_CHECKED : BST_UNCHECKED);
    } else {
      SetCheck(*w, w->check >= info.maxCheck ? BST_UNCHECKED : w->check + 1);
    }
  }
  NotifyParent(button, BN_CLICKED);
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return 0;
  switch (msg) {
    case BM_GETCHECK:
      return TypeInfo(w->style).maxCheck ? w->check : BST_UNCHECKED;
    case BM_SETCHECK:
      SetCheck(*w, int(wParam));
      return 0;
    case BM_GETSTATE:  // the check state alone (core/not_done.md)
      return w->check;
    case BM_SETSTATE:  // no pushed look is kept (core/not_done.md)
      return 0;
    case BM_CLICK:
      if (EnabledWithAncestors(hwnd)) ClickButton(hwnd);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

}  // namespace ce
