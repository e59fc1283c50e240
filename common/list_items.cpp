// Combo-box filling shared by the panels' lists and the Alarm dialogs.
#include "list_items.h"

#include "cestring.h"

// Works on combo boxes by control id and as text; the index -1 appends new items and makes a
// search cover the whole list.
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

int ReadListNumberOr(HWND dialog, int id, int min, int max, int fallback) {
  WCHAR text[MAX_PATH] = {};
  GetDlgItemTextW(dialog, id, text, MAX_PATH);
  int value = 0;
  // A leading number is enough: "15 min" reads as 15. Empty text, a word or a number out of range
  // gives the fallback.
  if (swscanf(text, u"%d", &value) != 1 || value < min || value > max) return fallback;
  return value;
}
