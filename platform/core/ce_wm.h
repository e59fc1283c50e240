// The window manager's model as the drivers see it: read a window's state, and turn a
// person's input into the messages the handheld would send. Program code never uses this.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "windows.h"

namespace ce {

enum class ControlKind {
  Window,       // a window of a registered class (the frame)
  Dialog,       // a dialog created from a template (modal or modeless)
  PushButton,
  CheckBox,     // auto or manual, two- or three-state
  RadioButton,
  GroupBox,
  Static,       // text
  Icon,         // SS_ICON static
  Edit,
  ComboBox,     // CBS_DROPDOWN (edit field) or CBS_DROPDOWNLIST
  MenuBar,      // a Pocket PC menu bar (SHCreateMenuBar)
};

struct MenuItemState {
  UINT id = 0;              // command; 0 for a separator or pop-up
  std::u16string text;
  bool separator = false;
  bool checked = false;
  bool grayed = false;
  HMENU popup = nullptr;    // a sub-menu
};

struct MenuBarButtonState {
  UINT command = 0;
  std::u16string label;
  BYTE style = 0;           // TBSTYLE_*
  bool enabled = true;
  HMENU dropDown = nullptr; // the menu shown below a TBSTYLE_DROPDOWN button
};

// A copy of a window's state, as the driver shows it.
struct WindowInfo {
  HWND hwnd = nullptr;
  HWND parent = nullptr;
  ControlKind kind = ControlKind::Window;
  std::u16string className;
  int id = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::u16string text;          // caption or control text; a combo box's edit/selected text
  bool enabled = true;
  bool visible = false;
  bool topLevel = false;        // no parent, or a dialog/popup
  bool hasDialogUnits = false;  // created from a template: `dlgRect` is valid
  RECT dlgRect{};               // left, top, right, bottom in dialog units (template)
  RECT pixelRect{};             // for windows made with CreateWindowExW (CW_USEDEFAULT: 0)
  int check = BST_UNCHECKED;    // check boxes and radio buttons
  std::vector<std::u16string> items;  // combo box items
  int curSel = -1;              // combo box selection
  int textLimit = 0;            // edit or combo edit limit, 0 = none
  HFONT font = nullptr;         // WM_SETFONT, nullptr = the dialog font
  WORD dialogPointSize = 0;     // of the dialog that owns this control (DS_SETFONT)
  std::u16string dialogFace;
  bool fullScreen = false;      // SHInitDialog with SHIDIF_SIZEDLGFULLSCREEN / Done button
  bool doneButton = false;
  std::vector<MenuBarButtonState> buttons;  // ControlKind::MenuBar
  HICON icon = nullptr;         // ControlKind::Icon, or the class icon of a frame
  std::u16string helpName;      // CeSetControlHelp's texts, empty where none was given
  std::u16string description;
  std::u16string tip;
};

// The handheld's screen as a program sees it: a work area of 240 x 268 pixels with the
// menu bar in its bottom 26. A full-screen panel template of 141 x 156 dialog units fills
// the space above the bar exactly, which fixes the size of one dialog unit.
inline constexpr int kWorkAreaWidth = 240;
inline constexpr int kWorkAreaHeight = 268;
inline constexpr int kMenuBarHeight = 26;
inline constexpr int kPanelUnitsWidth = 141;
inline constexpr int kPanelUnitsHeight = 156;

// A template rectangle (left, top, right, bottom in dialog units) in pixels, `scale`
// pixels to one handheld pixel (1: the handheld's own pixels). Each edge is rounded by
// itself, so neighbouring controls never open gaps or overlap.
RECT DialogUnitsToPixels(const RECT& units, double scale);

// Static text in lines, as the handheld lays it out: a line break ("\n" or "\r\n") always
// breaks, and a left, centred or right static (not SS_LEFTNOWORDWRAP) also breaks a line
// wider than `width` at its last blank that fits. A word wider than the control stays
// whole on its line (the control clips it). `measure` gives a text's width in the
// driver's pixels, in the control's font.
using TextMeasure = std::function<int(std::u16string_view)>;
bool StaticTextWraps(DWORD style);
std::vector<std::u16string> StaticTextLines(std::u16string_view text, DWORD style, int width,
                                            const TextMeasure& measure);

// What a screen reader names a control: the name the program gave (CeSetControlHelp), else
// its own text (no mnemonic marks, line breaks read as blanks), or for an edit field or
// combo box the text of the nearest static before it in its parent's creation order;
// empty for an icon or an unlabelled field.
std::u16string AccessibleName(HWND control);

WindowInfo GetWindowInfo(HWND hwnd);
std::vector<HWND> ChildWindows(HWND hwnd);       // in creation (template) order
std::vector<HWND> TopLevelWindows();             // in creation order
// The window input goes to: the innermost running modal dialog, else the foreground
// top-level window, else the first visible top-level window.
HWND ActiveWindow();
// The menu bar created for this window (its owner), if any.
HWND MenuBarOf(HWND owner);
std::vector<MenuItemState> MenuItems(HMENU menu);

// A GDI object as the drivers need it.
struct FontInfo {
  LOGFONTW logFont{};
  bool valid = false;
};
FontInfo GetFontInfo(HFONT font);
bool GetBrushColor(HBRUSH brush, COLORREF* color);
std::u16string IconImageName(HICON icon);
// The resource an icon was loaded from, or nullptr.
const IconTemplate* IconResource(HICON icon);
// The program's own icon, as the shell shows it for the executable: its icon group of the
// lowest number; nullptr when it has none.
const IconTemplate* ProgramIcon();

// Asks the owner how a control or dialog is to be painted, as the handheld does before
// drawing: WM_CTLCOLORSTATIC / WM_CTLCOLORBTN / WM_CTLCOLORDLG with a device context
// that records SetTextColor and SetBkMode.
struct PaintColors {
  bool hasBrush = false;
  COLORREF brushColor = 0;
  bool hasTextColor = false;
  COLORREF textColor = 0;
  int bkMode = OPAQUE;
};
PaintColors QueryControlColors(HWND control);
PaintColors QueryDialogColors(HWND dialog);

// A person's input. Each returns false when the target is missing, disabled or of
// the wrong kind, and then changes nothing.
bool ClickControl(HWND control);                      // button, check box, radio
bool TypeIntoControl(HWND control, const std::u16string& text);  // edit/combo: set, then leave
bool PickComboItem(HWND combo, int index);            // CBN_SELCHANGE, then the edit follows
bool MenuCommand(HWND owner, UINT command);           // from the owner's menu bar or its menus
bool CloseWindow(HWND topLevel);                      // the frame's close button: WM_CLOSE
// A key pressed and let go while `target` (the control with the focus, or a top-level
// window) has the keyboard: WM_KEYDOWN and WM_KEYUP posted to it, as the handheld's
// keyboard driver does; the message loops hand them to the dialog manager.
bool PressKey(HWND target, UINT virtualKey);

// Drivers call the input functions above from inside wait_events.

// Testing support: the number of live windows and GDI objects; a use of a deleted
// GDI object counts as a fault, read by the tests. InQueuedMessage: the innermost running
// window procedure handles a message taken from the queue (posted, or a timer), not a sent one.
bool InQueuedMessage();
int LiveWindowCount();
int LiveGdiObjectCount();
int GdiUseAfterDeleteCount();

// Drops every window, class, timer, message and GDI object, as a new process would
// start (the in-process tests use it between cases; the headless driver cold-starts in
// a forked child instead).
void ResetWindowManager();

}  // namespace ce
