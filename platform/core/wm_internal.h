// The window manager's own model, shared by the files of core/ only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ce_driver.h"
#include "ce_wm.h"
#include "windows.h"

namespace ce {

struct Window {
  HWND hwnd = nullptr;
  HWND parent = nullptr;  // parent for children, owner for pop-ups and menu bars
  ControlKind kind = ControlKind::Window;
  std::u16string className;
  WNDPROC proc = nullptr;
  int id = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::u16string text;  // caption, control text, a combo box's edit text
  bool enabled = true;
  bool visible = false;
  bool alive = true;
  bool destroying = false;
  bool hasDialogUnits = false;
  RECT dlgRect{};
  RECT pixelRect{};
  LONG_PTR userData = 0;
  std::vector<unsigned char> extra;  // cbWndExtra bytes
  std::vector<HWND> children;   // creation order
  HFONT font = nullptr;
  HICON icon = nullptr;
  // CeSetControlHelp: the name, description and tooltip given by the program.
  std::u16string helpName;
  std::u16string helpDescription;
  std::u16string helpTip;

  // Buttons.
  int check = BST_UNCHECKED;
  // Edit and combo box.
  int textLimit = 0;
  std::vector<std::u16string> items;
  std::vector<LPARAM> itemData;
  int curSel = -1;

  // Dialogs.
  bool isDialog = false;
  DLGPROC dlgProc = nullptr;
  LONG_PTR msgResult = 0;
  LONG_PTR dlgUser = 0;
  WORD pointSize = 0;
  std::u16string face;
  bool fullScreen = false;
  bool doneButton = false;
  bool ended = false;

  // Menu bars.
  std::vector<MenuBarButtonState> buttons;
  HMENU barMenu = nullptr;  // the menu loaded for the drop-downs, destroyed with the bar
};

// Handles: small numbers shifted left by two, never reused within a process.
uintptr_t NewHandleValue();

// The window table.
Window* FindWindowRecord(HWND hwnd);  // live windows only; bit 0/1 of the handle ignored
Window& AddWindowRecord();
std::vector<HWND>& TopLevelList();
std::vector<HWND>& MenuBarList();
void ForgetWindowRecord(HWND hwnd);   // frees a destroyed window's record

// Built-in control classes.
struct ClassRecord {
  std::u16string name;
  WNDPROC proc = nullptr;
  int wndExtra = 0;
  HICON icon = nullptr;
  HBRUSH background = nullptr;
  bool builtin = false;
};
const ClassRecord* FindClassRecord(LPCWSTR name);
ControlKind KindForClass(const std::u16string& className, DWORD style);

// Creates a window of a class: `prepare` fills the record (dialog units, dialog data)
// before the driver hears of it and before WM_CREATE. Null when WM_CREATE answers -1.
struct CreateRequest {
  DWORD exStyle = 0;
  const ClassRecord* cls = nullptr;
  LPCWSTR title = nullptr;
  DWORD style = 0;
  RECT pixelRect{};
  HWND parent = nullptr;
  int id = 0;
  LPVOID param = nullptr;
};
HWND CreateWindowFrom(const CreateRequest& req, void (*prepare)(Window&, const void*),
                      const void* context);
HWND TopLevelOf(HWND hwnd);
bool EnabledWithAncestors(HWND hwnd);

LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK DialogWindowProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK MenuBarProc(HWND, UINT, WPARAM, LPARAM);

// Every notification from a control to its parent goes through here:
// WM_COMMAND with MAKEWPARAM(id, code) and the control as lParam.
void NotifyParent(HWND control, int code);

// Tells the driver, when one is installed.
void Changed(HWND hwnd, WindowChange what);

// Text helpers shared by the controls.
LRESULT CopyTextOut(const std::u16string& text, WPARAM size, LPARAM buffer);
std::u16string TextFrom(LPARAM text);
bool SameTextNoCase(const std::u16string& a, const std::u16string& b);
int CompareNoCase(const std::u16string& a, const std::u16string& b);

// Buttons: the click a person makes (the state change of auto buttons, then BN_CLICKED).
void ClickButton(HWND button);

// Timers and the queue.
bool NextTimerDue(int64_t* due);
bool TakeDueTimer(MSG* msg);  // the earliest due timer as WM_TIMER, re-armed
void DropTimersOf(HWND hwnd);
bool IsKnownTimerProc(TIMERPROC proc);
// The real clocks' wake at a real instant (real_instant_wake.cpp): DriverOps::wake_at_utc's
// default.
void WakeAtRealInstant(int64_t utcMs);
void DropMessagesOf(HWND hwnd);
void ResetTimers();
void ResetMessages();
void ResetGdi();
void ResetMenus();
void ResetDialogs();
void ResetInstances();
void ResetClasses();

// Records the signal that asks the program to end (0: none).
void SetEndSignal(int signo);
// A driver's own modal loop (ModalLoopScope) runs.
bool InModalLoop();
// Shows the start's word (SayOnceShown) when the outermost loop waits with a window up.
void ServeStartNotice();

// Dialogs: the running modal loops, innermost last.
std::vector<HWND> RunningModalDialogs();
void SetMenuOwnerBar(HMENU menu, HWND bar);

// Other instances: proxy handles handed out by FindWindowW.
bool IsInstanceProxy(HWND hwnd);
void NoteInstanceProxy(HWND proxy);
void NotePublishedWindow(Window& w);
void ForgetPublishedWindow(HWND hwnd);

// The system's sleep: watched while a top-level window lives (called after each is made
// or gone).
void NoteTopLevelWindows();
void ResetSystemPower();

// GDI device contexts that record what the colour answers set.
struct DcState {
  COLORREF textColor = 0;
  bool textColorSet = false;
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
};
HDC CreateRecordingDc();
const DcState* DcStateOf(HDC dc);
void FreeDc(HDC dc);

inline HWND AsHwnd(uintptr_t v) { return reinterpret_cast<HWND>(v); }
inline uintptr_t HandleValue(const void* h) { return reinterpret_cast<uintptr_t>(h) & ~uintptr_t(3); }

}  // namespace ce
