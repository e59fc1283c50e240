// Creating and destroying windows, and the state every window has.
#include <cstring>

#include "wm_internal.h"

namespace ce {
namespace {

// Creates, shows, queries and destroys windows, whose records live in the window store.
// CreateWindowFrom fills a record, links it into one list and only then sends WM_CREATE;
// DestroyWindow first sends WM_DESTROY down the tree and then finalizes the records in reverse. A
// message handler may destroy the very window it serves, so creation, destruction and ShowWindow
// keep the handle across a send and look the record up again. Foreground and focus are bare
// handles shared by these functions and cleared when their window is finalized.
HWND g_foreground = nullptr;
HWND g_focus = nullptr;

// A window with a parent but without WS_CHILD is owned, not contained. It counts as top-level, so
// walks up the parent chain stop there.
bool IsTopLevelRecord(const Window& w) { return !w.parent || !(w.style & WS_CHILD); }

// Second half of destruction, run once the WM_DESTROY messages are out. The steps that need the
// record or its handle come before ForgetWindowRecord, which frees it.
void Finalize(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return;
  // A ringing alarm's notice goes with its window, and with it the hold on the system.
  CeWithdrawAlarmNotice(hwnd);
  Changed(hwnd, WindowChange::Destroyed);
  DropTimersOf(hwnd);
  DropMessagesOf(hwnd);
  ForgetPublishedWindow(hwnd);
  if (w->barMenu) DestroyMenu(w->barMenu);
  // Children are finalized before their parent, so the parent's record is still found here. For an
  // owned window the erase finds nothing, as it was never among the children.
  if (Window* p = FindWindowRecord(w->parent)) std::erase(p->children, hwnd);
  if (g_foreground == hwnd) g_foreground = nullptr;
  if (g_focus == hwnd) g_focus = nullptr;
  w->alive = false;
  // A modal loop waiting on this dialog sees it gone and ends.
  ForgetWindowRecord(hwnd);
  // Comes after the record is gone, so that the count of remaining windows is right and the sleep
  // watch ends with the last top-level one.
  NoteTopLevelWindows();
}

void DestroyOwnedBy(HWND owner) {
  // Handles are gathered first because DestroyWindow takes entries out of the very lists being
  // walked.
  std::vector<HWND> owned;
  for (HWND h : TopLevelList())
    if (Window* w = FindWindowRecord(h); w && w->parent == owner && !w->destroying) owned.push_back(h);
  for (HWND h : MenuBarList())
    if (Window* w = FindWindowRecord(h); w && w->parent == owner && !w->destroying) owned.push_back(h);
  for (HWND h : owned) DestroyWindow(h);
}

// WM_DESTROY goes to the window first, then to each child, as the handheld does.
void SendDestroyTree(HWND hwnd, std::vector<HWND>& order) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return;
  // Set before any message goes out: a DestroyWindow called from a handler then returns FALSE
  // instead of starting a second pass.
  w->destroying = true;
  DestroyOwnedBy(hwnd);
  // Parents are noted before children: A holding B holding C gives A, B, C, which DestroyWindow
  // finalizes as C, B, A.
  order.push_back(hwnd);
  SendMessageW(hwnd, WM_DESTROY, 0, 0);
  w = FindWindowRecord(hwnd);
  if (!w) return;
  // A copy, since a WM_DESTROY handler may destroy siblings and so change the parent's list during
  // the loop.
  std::vector<HWND> kids = w->children;
  for (HWND c : kids)
    if (Window* cw = FindWindowRecord(c); cw && !cw->destroying) SendDestroyTree(c, order);
}

}  // namespace

// Climbs from a child to the window that contains it; a top-level window gives itself and an
// unknown handle gives null.
HWND TopLevelOf(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  while (w && !IsTopLevelRecord(*w)) {
    Window* p = FindWindowRecord(w->parent);
    if (!p) break;
    w = p;
  }
  return w ? w->hwnd : nullptr;
}

bool EnabledWithAncestors(HWND hwnd) {
  for (Window* w = FindWindowRecord(hwnd); w; w = FindWindowRecord(w->parent)) {
    if (!w->enabled) return false;
    if (IsTopLevelRecord(*w)) break;
  }
  // An unknown handle never enters the loop, so it has to be turned into false here.
  return FindWindowRecord(hwnd) != nullptr;
}

// Shared path of window creation. `req.cls` must be set, as it is read unchecked. `prepare`, when
// given, completes the record before the window is in any list and before the driver or a handler
// hears of it.
HWND CreateWindowFrom(const CreateRequest& req, void (*prepare)(Window&, const void*),
                      const void* context) {
  Window* parent = nullptr;
  if (req.parent) {
    parent = FindWindowRecord(req.parent);
    if (!parent) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
  }
  if ((req.style & WS_CHILD) && !parent) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Window& w = AddWindowRecord();
  HWND hwnd = w.hwnd;
  w.parent = parent ? parent->hwnd : nullptr;
  w.className = req.cls->name;
  w.proc = req.cls->proc;
  w.kind = KindForClass(w.className, req.style);
  w.style = req.style;
  w.exStyle = req.exStyle;
  w.text = req.title && !IS_INTRESOURCE(req.title) ? std::u16string(req.title) : std::u16string();
  w.enabled = !(req.style & WS_DISABLED);
  // Only a child has an id; for any other window the request's id is dropped and reads as 0.
  w.id = (req.style & WS_CHILD) ? req.id : 0;
  w.pixelRect = req.pixelRect;
  w.extra.assign(size_t(req.cls->wndExtra), 0);
  w.icon = req.cls->icon;
  if (prepare) prepare(w, context);

  // The menu bar test comes first, so a bar is kept out of its parent's children even with
  // WS_CHILD, and GetDlgItem and GetWindow do not meet it.
  if (w.kind == ControlKind::MenuBar)
    MenuBarList().push_back(hwnd);
  else if (parent && (req.style & WS_CHILD))
    parent->children.push_back(hwnd);
  else
    TopLevelList().push_back(hwnd);

  Changed(hwnd, WindowChange::Created);
  CREATESTRUCTW cs{};
  cs.lpCreateParams = req.param;
  cs.hInstance = GetModuleHandleW(nullptr);
  cs.hwndParent = req.parent;
  cs.x = req.pixelRect.left;
  cs.y = req.pixelRect.top;
  cs.cx = req.pixelRect.right - req.pixelRect.left;
  cs.cy = req.pixelRect.bottom - req.pixelRect.top;
  cs.style = LONG(req.style);
  cs.lpszName = req.title;
  cs.lpszClass = req.cls->name.c_str();
  cs.dwExStyle = req.exStyle;
  // The window is already linked, so its handler can find it and create children in it. An answer
  // of -1 refuses the creation, and DestroyWindow then undoes the linking.
  if (SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  // The handler may have destroyed the window and still answered 0, so `w` must not be used past
  // this point.
  Window* created = FindWindowRecord(hwnd);
  if (!created) return nullptr;
  // Made visible only after WM_CREATE has succeeded; a dialog is left out of this step.
  if ((created->style & WS_VISIBLE) && !created->isDialog) {
    created->visible = true;
    Changed(hwnd, WindowChange::Visible);
  }
  if (IsTopLevelRecord(*created) && created->kind == ControlKind::Window) {
    if (!created->text.empty()) NotePublishedWindow(*created);
  }
  NoteTopLevelWindows();
  return hwnd;
}

}  // namespace ce

using namespace ce;

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE, LPVOID param) {
  const ClassRecord* cls = FindClassRecord(className);
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  CreateRequest req;
  req.exStyle = exStyle;
  req.cls = cls;
  req.title = windowName;
  req.style = style;
  // CW_USEDEFAULT is the smallest int, so adding it to a size could overflow. A width and height
  // of 0 later make GetClientRect report the work area for a top-level window.
  if (x == CW_USEDEFAULT) x = 0;
  if (y == CW_USEDEFAULT) y = 0;
  if (width == CW_USEDEFAULT) width = 0;
  if (height == CW_USEDEFAULT) height = 0;
  req.pixelRect = RECT{x, y, x + width, y + height};
  req.parent = parent;
  // For a child window the menu argument carries the control id instead of a menu.
  req.id = int(reinterpret_cast<intptr_t>(menu));
  req.param = param;
  return CreateWindowFrom(req, nullptr, nullptr);
}

BOOL DestroyWindow(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || w->destroying) return FALSE;
  // The record's own handle replaces the caller's, because the lists, g_foreground and g_focus are
  // compared handle by handle.
  hwnd = w->hwnd;
  std::vector<HWND> order;
  SendDestroyTree(hwnd, order);
  // Freed children first, the window itself last.
  for (auto it = order.rbegin(); it != order.rend(); ++it) Finalize(*it);
  return TRUE;
}

// A proxy handle that FindWindowW got from the service counts as a window too, though it has no
// record here.
BOOL IsWindow(HWND hwnd) { return FindWindowRecord(hwnd) != nullptr || IsInstanceProxy(hwnd); }

HWND GetParent(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  return w ? w->parent : nullptr;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int maxCount) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || maxCount <= 0) return 0;
  return int(CopyTextOut(w->className, WPARAM(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return FALSE;
  // The result tells the state before the call: enabling a disabled window gives TRUE, and a
  // repeat gives FALSE and sends nothing.
  bool wasDisabled = !w->enabled;
  if (w->enabled != bool(enable)) {
    w->enabled = enable != FALSE;
    SendMessageW(w->hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    Changed(w->hwnd, WindowChange::Enabled);
  }
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  return w && w->enabled ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hwnd, int cmd) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return FALSE;
  bool was = w->visible;
  // Minimizing is treated as hiding; any other command shows the window.
  bool show = cmd != SW_HIDE && cmd != SW_MINIMIZE;
  if (show != was) {
    w->visible = show;
    if (show)
      w->style |= WS_VISIBLE;
    else
      w->style &= ~DWORD(WS_VISIBLE);
    SendMessageW(w->hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    // The WM_SHOWWINDOW handler may have destroyed the window, so it is looked up again before the
    // driver is told.
    if (Window* again = FindWindowRecord(hwnd)) Changed(again->hwnd, WindowChange::Visible);
  }
  if (show && (cmd == SW_SHOW || cmd == SW_SHOWNORMAL || cmd == SW_RESTORE)) {
    // Showing takes the foreground only while no window holds it, and sends no WM_ACTIVATE;
    // SetForegroundWindow is what moves it from one window to another.
    if (Window* again = FindWindowRecord(hwnd); again && IsTopLevelRecord(*again) &&
                                                again->kind != ControlKind::MenuBar && !g_foreground)
      g_foreground = again->hwnd;
  }
  return was ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  for (Window* w = FindWindowRecord(hwnd); w; w = FindWindowRecord(w->parent)) {
    if (!w->visible) return FALSE;
    // Stops at the top-level window, so a hidden owner does not make its pop-up count as hidden.
    if (IsTopLevelRecord(*w)) break;
  }
  return FindWindowRecord(hwnd) ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hwnd) {
  if (!FindWindowRecord(hwnd)) return FALSE;
  Changed(FindWindowRecord(hwnd)->hwnd, WindowChange::Redraw);
  return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL) { return UpdateWindow(hwnd); }

BOOL SetForegroundWindow(HWND hwnd) {
  // Bit 0 asks for the owned pop-ups too: the handle is the same window.
  if (IsInstanceProxy(hwnd)) return Services().foreground_instance(hwnd);
  HWND top = TopLevelOf(hwnd);
  if (!top) return FALSE;
  HWND previous = g_foreground;
  // Set before the messages, so a WM_ACTIVATE handler that asks for the foreground window already
  // gets the new one. The old window is told first, and a repeated call sends no messages.
  g_foreground = top;
  if (previous != top) {
    if (FindWindowRecord(previous)) SendMessageW(previous, WM_ACTIVATE, WA_INACTIVE, 0);
    SendMessageW(top, WM_ACTIVATE, WA_ACTIVE, 0);
  }
  Changed(top, WindowChange::Foreground);
  return TRUE;
}

HWND GetForegroundWindow() { return FindWindowRecord(g_foreground) ? g_foreground : nullptr; }

HWND SetFocus(HWND hwnd) {
  HWND previous = FindWindowRecord(g_focus) ? g_focus : nullptr;
  // A dead handle leaves the focus where it was, whereas null clears it. No focus messages are
  // sent in either case.
  if (hwnd && !FindWindowRecord(hwnd)) return nullptr;
  g_focus = hwnd ? FindWindowRecord(hwnd)->hwnd : nullptr;
  return previous;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  for (HWND h : TopLevelList()) {
    Window* w = FindWindowRecord(h);
    if (!w || w->destroying) continue;
    if (className && !IS_INTRESOURCE(className) && !SameTextNoCase(w->className, className)) continue;
    if (windowName && w->text != windowName) continue;
    return h;
  }
  // Asked only when no window here matches. The proxy is noted so that IsWindow and
  // SetForegroundWindow recognise it later.
  HWND proxy = Services().find_instance(className, windowName);
  if (proxy) NoteInstanceProxy(proxy);
  return proxy;
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  if (!FindWindowRecord(hwnd)) return FALSE;
  // A drop-down list without the item answers CB_ERR: that is a failure too.
  return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u"")) > 0 ? TRUE : FALSE;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount) {
  // Emptied first, so the caller has a terminated string even when the window does not exist.
  if (buffer && maxCount > 0) buffer[0] = 0;
  if (!FindWindowRecord(hwnd) || !buffer || maxCount <= 0) return 0;
  return int(SendMessageW(hwnd, WM_GETTEXT, WPARAM(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) {
  if (!FindWindowRecord(hwnd)) return 0;
  return int(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

namespace {

// DWL_* for dialogs; other non-negative indices are the class's extra bytes.
LONG_PTR* DialogSlot(Window& w, int index) {
  if (w.isDialog) {
    // DWL_MSGRESULT is 0, so on a dialog this index means the message result and never reaches the
    // extra bytes.
    if (index == DWL_MSGRESULT) return &w.msgResult;
    if (index == DWL_USER) return &w.dlgUser;
  }
  return nullptr;
}

LONG_PTR GetLongImpl(HWND hwnd, int index, bool ptrSized) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  switch (index) {
    // Goes through LONG so the sign is extended: a style with the top bit set, such as WS_POPUP,
    // reads as negative on 64-bit too.
    case GWL_STYLE: return LONG_PTR(LONG(w->style));
    case GWL_EXSTYLE: return LONG_PTR(LONG(w->exStyle));
    case GWL_ID: return w->id;
    case GWL_USERDATA: return w->userData;
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    default: break;
  }
  if (w->isDialog && index == DWL_DLGPROC) return reinterpret_cast<LONG_PTR>(w->dlgProc);
  if (LONG_PTR* slot = DialogSlot(*w, index)) return *slot;
  size_t width = ptrSized ? sizeof(LONG_PTR) : sizeof(LONG);
  // The whole value must fit, not just its first byte. With 8 extra bytes a LONG fits at 0 to 4,
  // but an 8-byte LONG_PTR only at 0. memcpy is used because the index need not be aligned.
  if (index >= 0 && size_t(index) + width <= w->extra.size()) {
    LONG_PTR v = 0;
    std::memcpy(&v, reinterpret_cast<const char*>(w->extra.data()) + index, width);
    return ptrSized ? v : LONG_PTR(LONG(v));
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

LONG_PTR SetLongImpl(HWND hwnd, int index, LONG_PTR value, bool ptrSized) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // Read before the change, as the old value is the result. A failure also gives 0, so only the
  // last error tells it from an old value of 0.
  LONG_PTR old = GetLongImpl(hwnd, index, ptrSized);
  switch (index) {
    case GWL_STYLE:
      w->style = DWORD(value);
      // The kind depends on the style bits as well as the class, so it is worked out again.
      w->kind = KindForClass(w->className, w->style);
      Changed(w->hwnd, WindowChange::State);
      return old;
    case GWL_EXSTYLE: w->exStyle = DWORD(value); return old;
    case GWL_ID: w->id = int(value); return old;
    case GWL_USERDATA: w->userData = value; return old;
    case GWL_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); return old;
    default: break;
  }
  if (w->isDialog && index == DWL_DLGPROC) {
    w->dlgProc = reinterpret_cast<DLGPROC>(value);
    return old;
  }
  if (LONG_PTR* slot = DialogSlot(*w, index)) {
    *slot = value;
    return old;
  }
  size_t width = ptrSized ? sizeof(LONG_PTR) : sizeof(LONG);
  if (index >= 0 && size_t(index) + width <= w->extra.size()) {
    std::memcpy(reinterpret_cast<char*>(w->extra.data()) + index, &value, width);
    return old;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

}  // namespace

LONG GetWindowLongW(HWND hwnd, int index) { return LONG(GetLongImpl(hwnd, index, false)); }
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) { return GetLongImpl(hwnd, index, true); }
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  return SetLongImpl(hwnd, index, value, true);
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || !rect) return FALSE;
  RECT r = w->pixelRect;
  if (w->hasDialogUnits) {
    r = w->dlgRect;
    // Dialog units are converted on each call, by the dialog itself or, for a control, by its
    // parent.
    MapDialogRect(w->isDialog ? w->hwnd : w->parent, &r);
  }
  LONG width = r.right - r.left, height = r.bottom - r.top;
  // A top-level window placed with CW_USEDEFAULT gets the whole work area.
  if (width <= 0 && height <= 0 && !w->hasDialogUnits && IsTopLevelRecord(*w)) {
    width = kWorkAreaWidth;
    height = kWorkAreaHeight;
  }
  *rect = RECT{0, 0, width, height};
  return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
  Window* w = FindWindowRecord(dialog);
  if (!w) return nullptr;
  // Direct children only, in creation order; of two with the same id the first is returned.
  for (HWND c : w->children)
    if (Window* cw = FindWindowRecord(c); cw && cw->id == id) return c;
  return nullptr;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return nullptr;
  if (relation == GW_CHILD) {
    for (HWND c : w->children)
      if (FindWindowRecord(c)) return c;
    return nullptr;
  }
  if (relation != GW_HWNDNEXT) return nullptr;
  Window* parent = FindWindowRecord(w->parent);
  // An owned window has a parent but is not among its children, so it has no next sibling.
  if (!parent || !(w->style & WS_CHILD)) return nullptr;
  // Set once the window itself is passed; the next live child is the answer. Among A, B, C, asking
  // from B gives C and from C gives null.
  bool after = false;
  for (HWND c : parent->children) {
    if (after && FindWindowRecord(c)) return c;
    if (FindWindowRecord(c) == w) after = true;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  return w ? w->id : 0;
}
