// Check-box state and the control a command came from.
#include "dialog_controls.h"

// Reaches controls by id through window messages; an indeterminate box reads as unchecked.
bool IsButtonChecked(HWND dialog, int id) {
  return SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetButtonChecked(HWND dialog, int id, bool checked) {
  SendDlgItemMessageW(dialog, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

HWND CommandControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
  // The high word of wParam holds the notification code, hence LOWORD.
  return lParam ? reinterpret_cast<HWND>(lParam) : GetDlgItem(dialog, LOWORD(wParam));
}
