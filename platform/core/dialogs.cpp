// Dialogs from template tables: creation, the dialog procedure and its default
// handling, and the nested loop of a modal dialog.
#include <cmath>

#include "wm_internal.h"

namespace ce {
namespace {

// One modal dialog in progress, pushed by DialogBoxIndirectParamW. `dialog` is null from the push
// until PrepareDialog fills it in, and `result` counts only once `ended` is set.
struct ModalRun {
  HWND dialog = nullptr;
  bool ended = false;
  INT_PTR result = 0;
  bool cancelledAtEnd = false;
};

// Innermost run last. A nested dialog can move the entries, so a reference into this vector must
// not be used after a call that may run program code.
std::vector<ModalRun> g_modal;

ModalRun* FindRun(HWND dialog) {
  for (ModalRun& r : g_modal)
    if (HandleValue(r.dialog) == HandleValue(dialog)) return &r;
  return nullptr;
}

// The program is ending on a signal: the dialog's own Cancel runs (it may put back what it
// changed), and a dialog that takes no Cancel is ended as cancelled.
void CancelAtEnd(ModalRun& run, HWND dlg) {
  // Set before the send: the loop then cancels once only, and `run` may dangle after the dialog's
  // handler has opened another dialog.
  run.cancelledAtEnd = true;
  SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  // Looked up afresh, since the Cancel handler may have ended or destroyed the dialog.
  ModalRun* still = FindRun(dlg);
  if (FindWindowRecord(dlg) && still && !still->ended) EndDialog(dlg, IDCANCEL);
}

struct DialogPrepare {
  const DialogTemplate* tmpl;
  bool modal;
};

void PrepareDialog(Window& w, const void* context) {
  const DialogPrepare* p = static_cast<const DialogPrepare*>(context);
  const DialogTemplate* t = p->tmpl;
  w.isDialog = true;
  w.kind = ControlKind::Dialog;
  // The modal run learns its dialog before WM_INITDIALOG, where EndDialog may come.
  if (p->modal && !g_modal.empty() && !g_modal.back().dialog) g_modal.back().dialog = w.hwnd;
  w.hasDialogUnits = true;
  // The template gives position and size, the record keeps edges: x 10 with cx 50 becomes left 10,
  // right 60, still in dialog units.
  w.dlgRect = RECT{t->x, t->y, t->x + t->cx, t->y + t->cy};
  if (t->style & DS_SETFONT) {
    w.pointSize = t->pointSize;
    w.face = t->faceName ? t->faceName : u"";
  }
}

void PrepareItem(Window& w, const void* context) {
  const DialogItemTemplate* it = static_cast<const DialogItemTemplate*>(context);
  w.hasDialogUnits = true;
  w.dlgRect = RECT{it->x, it->y, it->x + it->cx, it->y + it->cy};
  // An icon item's text names its image resource, so it is loaded and then cleared rather than
  // kept as the control's words.
  if (w.kind == ControlKind::Icon && it->text) {
    w.icon = LoadIconW(GetModuleHandleW(nullptr), it->text);
    w.text.clear();
  }
}

// Messages whose answer is the dialog procedure's own return value, not DWL_MSGRESULT.
bool AnswersDirectly(UINT msg) {
  return msg == WM_INITDIALOG || (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC);
}

// Reached when there is no dialog procedure or it answered 0. WM_CLOSE only posts the Cancel, so
// the dialog still exists when that message returns.
LRESULT DefaultDialogHandling(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CLOSE:
      // Closing a dialog is its Cancel.
      PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
      return 0;
    case WM_INITDIALOG:
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

HWND CreateDialogFrom(LPCDLGTEMPLATEW tmpl, HWND parent, DLGPROC proc, LPARAM param, bool modal) {
  if (!tmpl) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  CreateRequest req;
  req.cls = FindClassRecord(u"#32770");
  req.exStyle = tmpl->exStyle;
  req.title = tmpl->caption;
  req.style = tmpl->style;
  req.parent = parent;
  DialogPrepare prep{tmpl, modal};
  HWND dlg = CreateWindowFrom(req, PrepareDialog, &prep);
  if (!dlg) return nullptr;
  // Set after creation, so messages sent while CreateWindowFrom makes the frame do not reach the
  // program's procedure.
  FindWindowRecord(dlg)->dlgProc = proc;

  HWND firstTabStop = nullptr;
  for (int i = 0; i < tmpl->itemCount; ++i) {
    const DialogItemTemplate& it = tmpl->items[i];
    CreateRequest item;
    item.cls = FindClassRecord(it.className);
    if (!item.cls) {
      // A dialog with a control of an unknown class is not made at all.
      DestroyWindow(dlg);
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    item.exStyle = it.exStyle;
    item.title = it.text;
    item.style = it.style | WS_CHILD;
    item.parent = dlg;
    item.id = it.id;
    HWND control = CreateWindowFrom(item, PrepareItem, &it);
    // Destroying the dialog here means a caller gets a complete dialog or null, never one lacking
    // some of its controls.
    if (!control) {
      DestroyWindow(dlg);
      return nullptr;
    }
    if (!firstTabStop && (it.style & WS_TABSTOP)) firstTabStop = control;
  }

  if (SendMessageW(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTabStop), param) && firstTabStop)
    SetFocus(firstTabStop);
  // The procedure may have destroyed the dialog during WM_INITDIALOG, so the record is looked up
  // again.
  Window* w = FindWindowRecord(dlg);
  if (!w) return nullptr;
  ModalRun* run = FindRun(dlg);
  bool endedInInit = run && run->ended;
  // A modal dialog is shown whatever its style says, unless WM_INITDIALOG already ended it; a
  // modeless one needs WS_VISIBLE.
  if (!endedInInit && (modal || (w->style & WS_VISIBLE))) {
    w->visible = false;
    ShowWindow(dlg, SW_SHOW);
  }
  return dlg;
}

const DialogTemplate* DialogResource(LPCWSTR name) {
  HRSRC res = FindResourceW(nullptr, name, RT_DIALOG);
  if (!res) return nullptr;
  return static_cast<const DialogTemplate*>(LockResource(LoadResource(nullptr, res)));
}

}  // namespace

std::vector<HWND> RunningModalDialogs() {
  std::vector<HWND> out;
  for (const ModalRun& r : g_modal)
    if (FindWindowRecord(r.dialog) && !r.ended) out.push_back(r.dialog);
  return out;
}

void ResetDialogs() { g_modal.clear(); }

// A nonzero answer from the dialog procedure means handled, and zero asks for the default. The
// procedure may destroy its own window, so the record is looked up again before its result is read
// or the default runs.
LRESULT CALLBACK DialogWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return 0;
  if (DLGPROC proc = w->dlgProc) {
    INT_PTR answer = proc(hwnd, msg, wParam, lParam);
    if (answer) {
      if (AnswersDirectly(msg)) return answer;
      Window* again = FindWindowRecord(hwnd);
      return again ? again->msgResult : 0;
    }
    if (!FindWindowRecord(hwnd)) return 0;
  }
  return DefaultDialogHandling(hwnd, msg, wParam, lParam);
}

}  // namespace ce

using namespace ce;

HWND CreateDialogIndirectParamW(HINSTANCE, LPCDLGTEMPLATEW tmpl, HWND parent, DLGPROC proc,
                                LPARAM param) {
  return CreateDialogFrom(tmpl, parent, proc, param, false);
}

HWND CreateDialogParamW(HINSTANCE inst, LPCWSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  return CreateDialogIndirectParamW(inst, DialogResource(name), parent, proc, param);
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE, LPCDLGTEMPLATEW tmpl, HWND parent, DLGPROC proc,
                                LPARAM param) {
  if (!tmpl) return -1;
  HWND owner = parent ? TopLevelOf(parent) : nullptr;
  // Remembers whether this call did the disabling: an owner that was already disabled, say by an
  // outer dialog, stays so afterwards.
  bool disabledOwner = owner && IsWindowEnabled(owner);
  if (disabledOwner) EnableWindow(owner, FALSE);

  // The run is known before WM_INITDIALOG, so that EndDialog works from there too.
  g_modal.push_back(ModalRun{});
  // This run's place, counted from 1. It stays right when nested dialogs push and pop entries
  // above it.
  size_t depth = g_modal.size();
  HWND dlg = CreateDialogFrom(tmpl, parent, proc, param, true);

  INT_PTR result = -1;
  if (dlg) {
    for (;;) {
      // Fetched again on each pass, because the previous dispatch may have moved the vector.
      ModalRun& run = g_modal[depth - 1];
      if (run.ended || !FindWindowRecord(dlg)) break;
      if (EndRequested() && !run.cancelledAtEnd) {
        CancelAtEnd(run, dlg);
        continue;
      }
      MSG m;
      if (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
          // The quit is for the outer loop: end here and hand it on.
          PostQuitMessage(int(m.wParam));
          break;
        }
        if (IsDialogMessageW(dlg, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
        continue;
      }
      // The queue is empty here, so the wait lasts until input, a wake or the next timer; -1 sets
      // no deadline.
      int64_t due = -1;
      if (!NextTimerDue(&due)) due = -1;
      Driver().wait_events(due);
    }
    // A dialog destroyed without EndDialog, or left because of WM_QUIT, gives 0; -1 is kept for
    // one that could not be created.
    result = g_modal[depth - 1].ended ? g_modal[depth - 1].result : 0;
  }
  g_modal.erase(g_modal.begin() + long(depth - 1), g_modal.end());
  // The owner is enabled before the dialog is destroyed, so that a window able to take input is
  // there when the dialog goes.
  if (disabledOwner && FindWindowRecord(owner)) EnableWindow(owner, TRUE);
  if (dlg) DestroyWindow(dlg);
  return result;
}

INT_PTR DialogBoxParamW(HINSTANCE inst, LPCWSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  return DialogBoxIndirectParamW(inst, DialogResource(name), parent, proc, param);
}

// Only marks the end and never destroys the window. A modal loop sees the mark and cleans up,
// while a modeless dialog is just hidden. A second call returns FALSE, so the first result stands.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  Window* w = FindWindowRecord(dialog);
  if (!w || !w->isDialog || w->ended) return FALSE;
  w->ended = true;
  if (ModalRun* run = FindRun(w->hwnd)) {
    run->ended = true;
    run->result = result;
  } else {
    ShowWindow(w->hwnd, SW_HIDE);
  }
  // The modal loop may be blocked in wait_events with no deadline; without this it would not
  // notice the end until something else happened.
  Driver().wake();
  return TRUE;
}

namespace {
// Scales before rounding once, to the nearest pixel. Across, 10 units at scale 1 are 10 * 240 /
// 141 = 17.02, so 17; down, 10 * 242 / 156 = 15.51, so 16.
LONG UnitEdge(LONG units, int pixelsPerPanel, int unitsPerPanel, double scale) {
  return LONG(std::lround(double(units) * pixelsPerPanel * scale / unitsPerPanel));
}
}  // namespace

RECT ce::DialogUnitsToPixels(const RECT& u, double scale) {
  const int panelHeight = kWorkAreaHeight - kMenuBarHeight;
  return RECT{UnitEdge(u.left, kWorkAreaWidth, kPanelUnitsWidth, scale),
              UnitEdge(u.top, panelHeight, kPanelUnitsHeight, scale),
              UnitEdge(u.right, kWorkAreaWidth, kPanelUnitsWidth, scale),
              UnitEdge(u.bottom, panelHeight, kPanelUnitsHeight, scale)};
}

// Answers in the handheld's pixels; the drivers scale those for the desktop.
BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  if (!rect) return FALSE;
  *rect = ce::DialogUnitsToPixels(*rect, 1.0);
  // The rectangle is converted in place either way; the answer tells only whether `dialog` is a
  // live window.
  return FindWindowRecord(dialog) ? TRUE : FALSE;
}
