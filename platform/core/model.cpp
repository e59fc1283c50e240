// The window manager's state as the drivers read it, and the colour questions they ask.
#include "wm_internal.h"

namespace ce {
namespace {

// The search starts at the window itself, so a dialog is its own answer and a control in nested
// dialogs gets the nearest one. It ends with nullptr once a parent has no record.
const Window* OwningDialog(const Window& w) {
  for (const Window* p = &w; p; p = FindWindowRecord(p->parent))
    if (p->isDialog) return p;
  return nullptr;
}

// A window with a parent still counts as top-level when it lacks WS_CHILD: that parent is then
// only its owner. A menu bar never counts, even without a parent.
bool IsTopLevel(const Window& w) {
  return w.kind != ControlKind::MenuBar && (!w.parent || !(w.style & WS_CHILD));
}

// The message is sent, not posted, so the window procedure has finished setting colours on the
// recording DC when the answer is read. A zero answer, or one that GetBrushColor does not accept,
// leaves hasBrush unset, but text colour and background mode are still taken.
PaintColors AskColors(HWND target, UINT msg, HWND control) {
  PaintColors colors;
  HDC dc = CreateRecordingDc();
  LRESULT answer = SendMessageW(target, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
  COLORREF brushColor = 0;
  if (answer && GetBrushColor(reinterpret_cast<HBRUSH>(answer), &brushColor)) {
    colors.hasBrush = true;
    colors.brushColor = brushColor;
  }
  if (const DcState* state = DcStateOf(dc)) {
    colors.hasTextColor = state->textColorSet;
    colors.textColor = state->textColor;
    colors.bkMode = state->bkMode;
  }
  // The state belongs to the DC, so its values are copied out before this call.
  FreeDc(dc);
  return colors;
}

}  // namespace

WindowInfo GetWindowInfo(HWND hwnd) {
  WindowInfo info;
  Window* w = FindWindowRecord(hwnd);
  if (!w) return info;
  info.hwnd = w->hwnd;
  info.parent = w->parent;
  info.kind = w->kind;
  info.className = w->className;
  info.id = w->id;
  info.style = w->style;
  info.exStyle = w->exStyle;
  info.text = w->text;
  info.enabled = w->enabled;
  info.visible = w->visible;
  info.topLevel = IsTopLevel(*w);
  info.hasDialogUnits = w->hasDialogUnits;
  info.dlgRect = w->dlgRect;
  info.pixelRect = w->pixelRect;
  info.check = w->check;
  info.items = w->items;
  info.curSel = w->curSel;
  info.textLimit = w->textLimit;
  info.font = w->font;
  // A control takes the font of its nearest dialog, a dialog its own; outside any dialog both
  // fields keep their defaults.
  if (const Window* dlg = OwningDialog(*w)) {
    info.dialogPointSize = dlg->pointSize;
    info.dialogFace = dlg->face;
  }
  info.fullScreen = w->fullScreen;
  info.doneButton = w->doneButton;
  info.buttons = w->buttons;
  info.icon = w->icon;
  info.helpName = w->helpName;
  info.description = w->helpDescription;
  info.tip = w->helpTip;
  return info;
}

// Returns a list of its own, in child order and without handles whose record is gone, so a caller
// may destroy windows while walking it.
std::vector<HWND> ChildWindows(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return {};
  std::vector<HWND> out;
  for (HWND c : w->children)
    if (FindWindowRecord(c)) out.push_back(c);
  return out;
}

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> out;
  for (HWND h : TopLevelList())
    if (FindWindowRecord(h)) out.push_back(h);
  return out;
}

// The last running modal dialog goes before the foreground window, and neither is tested for
// visibility here. Only the final fallback skips hidden windows and those being destroyed.
HWND ActiveWindow() {
  std::vector<HWND> modal = RunningModalDialogs();
  if (!modal.empty()) return modal.back();
  if (HWND fg = GetForegroundWindow()) return fg;
  for (HWND h : TopLevelWindows())
    if (Window* w = FindWindowRecord(h); w && w->visible && !w->destroying) return h;
  return nullptr;
}

// Statics, check boxes, radio buttons and group boxes ask with WM_CTLCOLORSTATIC on the
// handheld, push buttons with WM_CTLCOLORBTN, enabled edit fields with WM_CTLCOLOREDIT.
PaintColors QueryControlColors(HWND control) {
  Window* w = FindWindowRecord(control);
  // The parent answers for a control's colours, so without one there is nobody to ask and the
  // defaults go back.
  if (!w || !w->parent) return {};
  UINT msg = WM_CTLCOLORSTATIC;
  switch (w->kind) {
    case ControlKind::PushButton: msg = WM_CTLCOLORBTN; break;
    case ControlKind::Edit:
    case ControlKind::ComboBox: msg = w->enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC; break;
    default: break;
  }
  return AskColors(w->parent, msg, w->hwnd);
}

// Unlike a control, a dialog is asked about itself: it is both the receiver and the window named
// in lParam.
PaintColors QueryDialogColors(HWND dialog) {
  Window* w = FindWindowRecord(dialog);
  if (!w) return {};
  return AskColors(w->hwnd, WM_CTLCOLORDLG, w->hwnd);
}

}  // namespace ce
