// Keys that silence a ringing alarm.
#include "ringing_keys.h"

#include "app_shell.h"
#include "program_description.h"

namespace {

// The frame, the panel or one of the panel's controls; a dialog over the panel runs its
// own loop and keeps its keys.
bool IsOnPanel(HWND hwnd) {
  if (!hwndPanel) return false;
  if (hwnd == GetParent(hwndPanel)) return true;
  for (HWND w = hwnd; w; w = GetParent(w))
    if (w == hwndPanel) return true;
  return false;
}

// Enter belongs to a text field (an edit, a list with an edit field, where it ends the
// typing) and to a push button.
bool ControlTakesEnter(HWND control) {
  WCHAR cls[16] = {};
  if (!GetClassNameW(control, cls, 16)) return false;
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  if (_wcsicmp(cls, u"Edit") == 0) return true;
  if (_wcsicmp(cls, u"ComboBox") == 0) return (style & 0x3) != CBS_DROPDOWNLIST;
  if (_wcsicmp(cls, u"Button") == 0) {
    const LONG kind = style & 0xF;
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON;
  }
  return false;
}

}  // namespace

bool TakeRingingKey(const MSG& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  const UINT key = UINT(msg.wParam);
  if (key != VK_ESCAPE && key != VK_RETURN) return false;
  if (!IsOnPanel(msg.hwnd)) return false;
  // The enabled stop button is the state of a sounding alarm.
  HWND stop = GetDlgItem(hwndPanel, Program().stopButton);
  if (!stop || !IsWindowEnabled(stop) || !IsWindowEnabled(hwndPanel)) return false;
  if (key == VK_RETURN && ControlTakesEnter(msg.hwnd)) return false;
  SendMessageW(hwndPanel, WM_COMMAND, MAKEWPARAM(Program().stopButton, BN_CLICKED), reinterpret_cast<LPARAM>(stop));
  return true;
}
