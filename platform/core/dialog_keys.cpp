// The dialog manager's keyboard: Enter and Esc in a dialog, as the handheld maps them.
#include "wm_internal.h"

namespace ce {
namespace {

bool UsableChild(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  return control && EnabledWithAncestors(control);
}

bool BarOffers(HWND dialog, UINT command) {
  HWND bar = MenuBarOf(dialog);
  Window* b = bar ? FindWindowRecord(bar) : nullptr;
  if (!b) return false;
  for (const MenuBarButtonState& button : b->buttons)
    if (button.command == command && button.enabled && !(button.style & TBSTYLE_SEP)) return true;
  return false;
}

// Enter: the enabled default push button, else OK.
int EnterCommand(HWND dialog) {
  for (HWND child : ChildWindows(dialog)) {
    Window* c = FindWindowRecord(child);
    if (c && c->kind == ControlKind::PushButton && (c->style & 0xF) == BS_DEFPUSHBUTTON &&
        EnabledWithAncestors(child))
      return c->id;
  }
  return IDOK;
}

// Esc is a Cancel only where the dialog offers one: a Cancel button or bar command.
bool HasCancel(HWND dialog) { return UsableChild(dialog, IDCANCEL) || BarOffers(dialog, IDCANCEL); }

void SendDialogCommand(HWND dialog, int id) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

}  // namespace

}  // namespace ce

using namespace ce;

BOOL IsDialogMessageW(HWND dialog, LPMSG msg) {
  if (!msg || !FindWindowRecord(dialog) || !FindWindowRecord(msg->hwnd)) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP && msg->message != WM_CHAR) return FALSE;
  if (HandleValue(TopLevelOf(msg->hwnd)) != HandleValue(dialog)) return FALSE;
  const UINT key = UINT(msg->wParam);
  if (key != VK_RETURN && key != VK_ESCAPE) return FALSE;
  if (msg->message != WM_KEYDOWN || !EnabledWithAncestors(dialog)) return TRUE;
  if (key == VK_RETURN) SendDialogCommand(dialog, EnterCommand(dialog));
  else if (HasCancel(dialog)) SendDialogCommand(dialog, IDCANCEL);
  return TRUE;
}
