// A person's input, turned into the messages the handheld sends for it.
#include "wm_internal.h"

namespace ce {
namespace {

// Turns a person's actions into the state changes and messages a program would get on the
// handheld. Each entry point first checks that its target exists and is enabled, and returns false
// without sending anything if not; true means the input was delivered, not that the program acted
// on it. Handlers run inside these calls and may destroy windows, so handles are kept across a
// notification rather than records.
Window* UsableControl(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || w->destroying || !EnabledWithAncestors(w->hwnd)) return nullptr;
  return w;
}

// The combo type sits in the two lowest style bits, and only the drop-down list, value 3, lacks an
// edit field.
bool HasEditField(const Window& w) { return (w.style & 3) != CBS_DROPDOWNLIST; }

bool MenuHasEnabledCommand(HMENU menu, UINT command) {
  for (const MenuItemState& item : MenuItems(menu)) {
    // A grayed popup hides everything beneath it, even commands that are enabled themselves.
    if (item.grayed) continue;
    if (item.popup) {
      if (MenuHasEnabledCommand(item.popup, command)) return true;
    } else if (!item.separator && item.id == command) {
      return true;
    }
  }
  return false;
}

bool BarHasEnabledCommand(const Window& bar, UINT command) {
  for (const MenuBarButtonState& b : bar.buttons) {
    if (!b.enabled || (b.style & TBSTYLE_SEP)) continue;
    if (b.command == command) return true;
    if (b.dropDown && MenuHasEnabledCommand(b.dropDown, command)) return true;
  }
  return false;
}

// The menu bar of the window or of one of its descendants (a frame's panel owns it).
HWND FindBarFor(HWND hwnd) {
  // The window's own bar wins; only without one are the children searched, depth first.
  if (HWND bar = MenuBarOf(hwnd)) return bar;
  for (HWND c : ChildWindows(hwnd))
    if (HWND bar = FindBarFor(c)) return bar;
  return nullptr;
}

}  // namespace

bool ClickControl(HWND control) {
  Window* w = UsableControl(control);
  if (!w) return false;
  if (w->kind != ControlKind::PushButton && w->kind != ControlKind::CheckBox &&
      w->kind != ControlKind::RadioButton)
    return false;
  ClickButton(w->hwnd);
  return true;
}

bool TypeIntoControl(HWND control, const std::u16string& text) {
  Window* w = UsableControl(control);
  if (!w) return false;
  bool edit = w->kind == ControlKind::Edit;
  if (!edit && !(w->kind == ControlKind::ComboBox && HasEditField(*w))) return false;
  HWND hwnd = w->hwnd;
  // The text replaces the old one rather than adding to it. A limit of 0 means none; with limit 5,
  // "abcdefg" becomes "abcde".
  w->text = w->textLimit > 0 && text.size() > size_t(w->textLimit) ? text.substr(0, size_t(w->textLimit)) : text;
  if (!edit && w->curSel != -1) {
    // Typing leaves no item selected.
    w->curSel = -1;
    Changed(hwnd, WindowChange::State);
  }
  Changed(hwnd, WindowChange::Text);
  NotifyParent(hwnd, edit ? EN_CHANGE : CBN_EDITCHANGE);
  // The entry counts as finished, so programs that check a field when it loses the focus do so
  // now.
  NotifyParent(hwnd, edit ? EN_KILLFOCUS : CBN_KILLFOCUS);
  return true;
}

bool PickComboItem(HWND combo, int index) {
  Window* w = UsableControl(combo);
  if (!w || w->kind != ControlKind::ComboBox || index < 0 || size_t(index) >= w->items.size()) return false;
  HWND hwnd = w->hwnd;
  // Set before the notification, so that a handler asking for the selection gets the new index.
  w->curSel = index;
  Changed(hwnd, WindowChange::State);
  // The handheld tells the parent while the edit field still shows the old text.
  NotifyParent(hwnd, CBN_SELCHANGE);
  // The handler may have destroyed the combo, emptied it or moved the selection; the text follows
  // whatever is selected now.
  w = FindWindowRecord(hwnd);
  if (w && w->curSel >= 0 && size_t(w->curSel) < w->items.size()) {
    w->text = w->items[size_t(w->curSel)];
    Changed(hwnd, WindowChange::Text);
  }
  return true;
}

bool MenuCommand(HWND owner, UINT command) {
  Window* w = FindWindowRecord(owner);
  if (!w || !EnabledWithAncestors(w->hwnd)) return false;
  if (HWND bar = FindBarFor(w->hwnd)) {
    Window* b = FindWindowRecord(bar);
    if (b && BarHasEnabledCommand(*b, command)) {
      // The command goes to the bar's parent, which may be a panel below the given owner.
      SendMessageW(b->parent, WM_COMMAND, MAKEWPARAM(command, 0), 0);
      return true;
    }
  }
  // A dialog takes OK and Cancel even when no bar offers them.
  if (w->isDialog && (command == IDOK || command == IDCANCEL)) {
    SendMessageW(w->hwnd, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    return true;
  }
  return false;
}

bool CloseWindow(HWND topLevel) {
  Window* w = FindWindowRecord(topLevel);
  // An owner disabled by a modal dialog cannot be closed beneath it.
  if (!w || w->destroying || !w->enabled) return false;
  SendMessageW(w->hwnd, WM_CLOSE, 0, 0);
  return true;
}

bool PressKey(HWND target, UINT virtualKey) {
  Window* w = UsableControl(target);
  if (!w || !w->visible) return false;
  // Posted rather than sent, so that the keys pass through the message loop, where
  // IsDialogMessageW picks out Enter and Esc.
  PostMessageW(w->hwnd, WM_KEYDOWN, virtualKey, 1);
  // Repeat count 1, with the two top bits saying that the key was down and is now released.
  PostMessageW(w->hwnd, WM_KEYUP, virtualKey, LPARAM(0xC0000001u));
  return true;
}

}  // namespace ce
