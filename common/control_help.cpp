// ApplyControlHelp and DescribeControl: the program's help tables onto its windows.
#include "control_help.h"

#include <string_view>

#include "cestring.h"

namespace {

HWND LabelWithText(HWND window, const WCHAR* text) {
  WCHAR shown[256];
  for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (GetDlgCtrlID(c) != kHelpNoId) continue;
    GetWindowTextW(c, shown, 256);
    if (std::u16string_view(shown) == std::u16string_view(text)) return c;
  }
  return nullptr;
}

// `text` with "%d" as the channel's number; the text itself for a row of no channel.
const WCHAR* ForChannel(const WCHAR* text, int number, WCHAR* out, size_t size) {
  if (!text || number == 0 || wcslen(text) + 16 > size) return text;
  wsprintfW(out, text, number, number, number);  // a text may name the channel up to three times
  return out;
}

}  // namespace

void ApplyControlHelp(HWND window, const ControlHelp* rows, size_t count) {
  for (size_t r = 0; r < count; ++r) {
    const ControlHelp& row = rows[r];
    const bool perChannel = row.ids[1] != 0;
    for (int c = 0; c < (perChannel ? ALARM_CHANNELS : 1); ++c) {
      HWND control = row.ids[c] == kHelpNoId ? LabelWithText(window, row.label) : GetDlgItem(window, row.ids[c]);
      if (!control) continue;
      const int number = perChannel ? c + 1 : 0;
      WCHAR name[256], description[256], tip[256];
      const WCHAR* d = ForChannel(row.description, number, description, 256);
      const CE_CONTROL_HELP help{ForChannel(row.name, number, name, 256), d,
                                 row.tip ? ForChannel(row.tip, number, tip, 256) : d};
      CeSetControlHelp(control, &help);
    }
  }
}

void DescribeControl(HWND window, int id, const WCHAR* description) {
  const CE_CONTROL_HELP help{nullptr, description, description};
  CeSetControlHelp(GetDlgItem(window, id), &help);
}
