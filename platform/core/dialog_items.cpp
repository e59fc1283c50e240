// The calls that reach a dialog's controls by id.
#include <string>

#include "text_trace.h"
#include "wm_internal.h"

using namespace ce;

// Reaches dialog controls by id and passes the work on as window calls or messages. Most functions
// look the control up with GetDlgItem and return zero or FALSE when it is missing.
// CheckRadioButton instead walks the dialog's children and picks those within an id range.
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  HWND control = GetDlgItem(dialog, id);
  TraceDlgItemText(id, text);
  return control ? SetWindowTextW(control, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int maxCount) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) {
    // Leaves the caller an empty string, not old contents.
    if (buffer && maxCount > 0) buffer[0] = 0;
    return 0;
  }
  return UINT(GetWindowTextW(control, buffer, maxCount));
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  // Cleared first so that every early return reports failure; a plain 0 is also a valid number.
  if (translated) *translated = FALSE;
  WCHAR buffer[64];
  if (!GetDlgItem(dialog, id)) return 0;
  GetDlgItemTextW(dialog, id, buffer, 64);
  const WCHAR* p = buffer;
  while (*p == u' ' || *p == u'\t') ++p;
  bool negative = false;
  if (*p == u'-' && isSigned) {
    negative = true;
    ++p;
  } else if (*p == u'+') {
    ++p;
  }
  if (*p < u'0' || *p > u'9') return 0;
  uint64_t v = 0;
  while (*p >= u'0' && *p <= u'9') {
    v = v * 10 + uint64_t(*p - u'0');
    // Checking after each digit also keeps v far from overflowing 64 bits.
    if (v > 0xFFFFFFFFull) return 0;  // out of range: not translated
    ++p;
  }
  while (*p == u' ' || *p == u'\t') ++p;
  if (*p) return 0;
  // The negative side reaches one further: -2147483648 passes, 2147483648 does not.
  if (isSigned && v > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
  if (translated) *translated = TRUE;
  return negative ? UINT(-int64_t(v)) : UINT(v);
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SendMessageW(control, msg, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return FALSE;
  SendMessageW(control, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  return control ? UINT(SendMessageW(control, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  Window* w = FindWindowRecord(dialog);
  if (!w) return FALSE;
  // Iterates over a copy, since message handlers could change the child list.
  for (HWND c : std::vector<HWND>(w->children)) {
    int id = GetDlgCtrlID(c);
    if (id >= firstId && id <= lastId)
      SendMessageW(c, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}
