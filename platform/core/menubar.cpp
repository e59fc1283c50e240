// The Pocket PC shell in the core: menu bars from their templates, their tool-bar
// messages, and the dialog and activation calls of the shell.
#include "wm_internal.h"

namespace ce {
namespace {

// Creates menu bars from templates and answers the tool-bar messages programs use to read and
// change the buttons. SHCreateMenuBar finds the template and creates the window, PrepareBar fills
// its record with buttons and drop-down menus, and MenuBarProc then works on that record, finding
// buttons by command rather than position. MenuBarOf leads from an owner to its bar. Separators
// stay in the button list but are never matched by command.
MenuBarButtonState* ButtonByCommand(Window& bar, UINT command) {
  for (MenuBarButtonState& b : bar.buttons)
    if (b.command == command && !(b.style & TBSTYLE_SEP)) return &b;
  return nullptr;
}

struct BarPrepare {
  const MenuBarTemplate* tmpl;
};

// Called back by CreateWindowFrom, so the buttons are complete before SHCreateMenuBar gets the
// handle. The template is read only here; later changes affect the record alone.
void PrepareBar(Window& w, const void* context) {
  const MenuBarTemplate* t = static_cast<const BarPrepare*>(context)->tmpl;
  w.kind = ControlKind::MenuBar;
  w.barMenu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCE(t->menuId));
  for (int i = 0; i < t->buttonCount; ++i) {
    const MenuBarButtonTemplate& bt = t->buttons[i];
    MenuBarButtonState b;
    b.command = bt.command;
    b.style = bt.style;
    b.enabled = (bt.state & TBSTATE_ENABLED) != 0;
    if (bt.stringId) {
      WCHAR label[256];
      // A missing or empty string leaves the label empty, and the button is still added.
      if (LoadStringW(GetModuleHandleW(nullptr), bt.stringId, label, 256) > 0) b.label = label;
    }
    // A negative index marks a button without a drop-down; the same results when the menu itself
    // could not be loaded.
    if (bt.popupIndex >= 0 && w.barMenu) b.dropDown = GetSubMenu(w.barMenu, bt.popupIndex);
    w.buttons.push_back(b);
  }
  SetMenuOwnerBar(w.barMenu, w.hwnd);
}

}  // namespace

HWND MenuBarOf(HWND owner) {
  // Parents are compared by the handle stored in the record, so the caller's handle is first
  // exchanged for that one.
  HWND canonical = FindWindowRecord(owner) ? FindWindowRecord(owner)->hwnd : nullptr;
  if (!canonical) return nullptr;
  for (HWND h : MenuBarList())
    if (Window* w = FindWindowRecord(h); w && !w->destroying && w->parent == canonical) return h;
  return nullptr;
}

LRESULT CALLBACK MenuBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return 0;
  switch (msg) {
    case TB_GETBUTTONINFO: {
      TBBUTTONINFOW* info = reinterpret_cast<TBBUTTONINFOW*>(lParam);
      MenuBarButtonState* b = ButtonByCommand(*w, UINT(wParam));
      // Failure is -1 because 0 is a valid answer, the index of the first button.
      if (!b || !info) return -1;
      // The lParam of a button carries its drop-down menu handle, and TB_SETBUTTONINFO takes it
      // back the same way.
      if (info->dwMask & TBIF_LPARAM) info->lParam = reinterpret_cast<DWORD_PTR>(b->dropDown);
      if (info->dwMask & TBIF_COMMAND) info->idCommand = int(b->command);
      if (info->dwMask & TBIF_STYLE) info->fsStyle = b->style;
      if (info->dwMask & TBIF_STATE) info->fsState = b->enabled ? TBSTATE_ENABLED : 0;
      if (info->dwMask & TBIF_IMAGE) info->iImage = I_IMAGENONE;
      if ((info->dwMask & TBIF_TEXT) && info->pszText && info->cchText > 0)
        CopyTextOut(b->label, WPARAM(info->cchText), reinterpret_cast<LPARAM>(info->pszText));
      // The index comes from the distance to the start of the list and counts separators: in a bar
      // of separator, then button, the button is 1.
      return LRESULT(b - w->buttons.data());
    }
    // Only the fields named in dwMask change. The window is reported as changed even if the values
    // are the same, unlike in TB_ENABLEBUTTON.
    case TB_SETBUTTONINFO: {
      const TBBUTTONINFOW* info = reinterpret_cast<const TBBUTTONINFOW*>(lParam);
      MenuBarButtonState* b = ButtonByCommand(*w, UINT(wParam));
      if (!b || !info) return FALSE;
      if (info->dwMask & TBIF_STATE) b->enabled = (info->fsState & TBSTATE_ENABLED) != 0;
      if ((info->dwMask & TBIF_TEXT) && info->pszText) b->label = info->pszText;
      if (info->dwMask & TBIF_LPARAM) b->dropDown = reinterpret_cast<HMENU>(info->lParam);
      Changed(w->hwnd, WindowChange::State);
      return TRUE;
    }
    case TB_ENABLEBUTTON: {
      MenuBarButtonState* b = ButtonByCommand(*w, UINT(wParam));
      if (!b) return FALSE;
      // Only the low word holds the flag, so 0x00010000 disables the button.
      bool enable = LOWORD(lParam) != 0;
      if (b->enabled != enable) {
        b->enabled = enable;
        Changed(w->hwnd, WindowChange::State);
      }
      return TRUE;
    }
    case TB_ISBUTTONENABLED: {
      MenuBarButtonState* b = ButtonByCommand(*w, UINT(wParam));
      return b && b->enabled ? TRUE : FALSE;
    }
    case TB_CHECKBUTTON:
      return ButtonByCommand(*w, UINT(wParam)) ? TRUE : FALSE;
    case SHCMBM_GETSUBMENU: {
      // The command arrives in lParam here, while the TB_ messages carry it in wParam.
      MenuBarButtonState* b = ButtonByCommand(*w, UINT(lParam));
      return b ? reinterpret_cast<LRESULT>(b->dropDown) : 0;
    }
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

}  // namespace ce

using namespace ce;

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
  if (!info) return FALSE;
  // Cleared first, so that after any failure below the caller finds null and not a stale handle.
  info->hwndMB = nullptr;
  HRSRC res = FindResourceW(info->hInstRes, MAKEINTRESOURCE(info->nToolBarId), RT_MENUBAR);
  const MenuBarTemplate* t = res ? static_cast<const MenuBarTemplate*>(LockResource(LoadResource(nullptr, res))) : nullptr;
  // The parent must already exist, since MenuBarOf later finds the bar through it.
  if (!t || !FindWindowRecord(info->hwndParent)) return FALSE;
  CreateRequest req;
  req.cls = FindClassRecord(u"menu_worker");
  req.style = (info->dwFlags & SHCMBF_HIDDEN) ? 0 : WS_VISIBLE;
  req.parent = info->hwndParent;
  BarPrepare prep{t};
  HWND bar = CreateWindowFrom(req, PrepareBar, &prep);
  if (!bar) return FALSE;
  info->hwndMB = bar;
  return TRUE;
}

BOOL SHInitDialog(PSHINITDLGINFO info) {
  if (!info) return FALSE;
  Window* w = FindWindowRecord(info->hDlg);
  if (!w || !w->isDialog) return FALSE;
  // Without SHIDIM_FLAGS the call succeeds and changes nothing. With it both settings are written
  // anew, so a flag left out is switched off.
  if (info->dwMask & SHIDIM_FLAGS) {
    w->doneButton = (info->dwFlags & SHIDIF_DONEBUTTON) != 0;
    // Any one of the three sizing flags is enough to make the dialog full screen.
    w->fullScreen =
        (info->dwFlags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR)) != 0;
    Changed(w->hwnd, WindowChange::Geometry);
  }
  return TRUE;
}

BOOL SHHandleWMActivate(HWND, WPARAM, LPARAM, SHACTIVATEINFO*, DWORD) { return TRUE; }
BOOL SHHandleWMSettingChange(HWND, WPARAM, LPARAM, SHACTIVATEINFO*) { return TRUE; }
