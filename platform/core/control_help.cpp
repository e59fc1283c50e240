// CeSetControlHelp: a control's name, description and tooltip, kept with its record.
#include "wm_internal.h"

namespace {

// Sets `field` from a text that is not null; true when it changed.
bool Take(std::u16string* field, LPCWSTR text) {
  if (!text) return false;
  std::u16string value(text);
  if (*field == value) return false;
  *field = std::move(value);
  return true;
}

}  // namespace

BOOL CeSetControlHelp(HWND hwnd, const CE_CONTROL_HELP* help) {
  ce::Window* w = ce::FindWindowRecord(hwnd);
  if (!w || !help) return FALSE;
  bool changed = Take(&w->helpName, help->pszName);
  changed |= Take(&w->helpDescription, help->pszDescription);
  changed |= Take(&w->helpTip, help->pszTip);
  // A panel's description may be set again at every refresh; the driver hears of real changes.
  if (changed) ce::Changed(w->hwnd, ce::WindowChange::Help);
  return TRUE;
}
