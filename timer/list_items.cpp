// Combo-box filling shared by the panel's duration lists and the Alarm dialog.
#include "list_items.h"

void AppendListItem(HWND dialog, int id, const WCHAR* text) {
  SendDlgItemMessageW(dialog, id, CB_INSERTSTRING, static_cast<WPARAM>(-1),
                      reinterpret_cast<LPARAM>(text));
}

void SelectOrTypeListItem(HWND dialog, int id, const WCHAR* text) {
  LRESULT found = SendDlgItemMessageW(dialog, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(text));
  if (found != CB_ERR)
    SendDlgItemMessageW(dialog, id, CB_SETCURSEL, found, 0);
  else
    SetWindowTextW(GetDlgItem(dialog, id), text);
}
