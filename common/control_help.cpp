// ApplyControlHelp, ExplainWindow and DescribeControl: the help tables onto the windows.
#include "control_help.h"

#include <string_view>

#include "cestring.h"
#include "program_description.h"
#include "shared_control_help.h"

namespace {

// Walks tables of help rows and attaches a name, description and tooltip to each matching control
// of a window. ExplainWindow applies the shared table before the program's own. ApplyControlHelp
// finds a row's control by id, or through Unnumbered when it has none, and ForChannel puts the
// channel number into the texts.
HWND Unnumbered(HWND window, const WCHAR* text, int nth) {
  WCHAR shown[256];
  for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (GetDlgCtrlID(c) != kHelpNoId) continue;
    if (!text) {
      // Only unnumbered children count down nth, so 1 passes over the first and returns the
      // second.
      if (nth-- == 0) return c;
      continue;
    }
    GetWindowTextW(c, shown, 256);
    if (std::u16string_view(shown) == std::u16string_view(text)) return c;
  }
  return nullptr;
}

// `text` with "%d" as the channel's number; the text itself for a row of no channel.
const WCHAR* ForChannel(const WCHAR* text, int number, WCHAR* out, size_t size) {
  // A text too long for the buffer comes back raw, its %d unreplaced: with size 256, from 241
  // characters on.
  if (!text || number == 0 || wcslen(text) + 16 > size) return text;
  wsprintfW(out, text, number, number, number);  // a text may name the channel up to three times
  return out;
}

}  // namespace

void ApplyControlHelp(HWND window, HelpWindow which, std::span<const ControlHelp> rows) {
  for (const ControlHelp& row : rows) {
    if (row.window != which) continue;
    const bool unnumbered = row.ids[0] == kHelpNoId;
    // A nonzero second id marks a per-channel row; in an unnumbered row that slot holds the index
    // to find instead.
    const bool perChannel = !unnumbered && row.ids[1] != 0;
    for (int c = 0; c < (perChannel ? ALARM_CHANNELS : 1); ++c) {
      if (!unnumbered && row.ids[c] == 0) continue;
      HWND control = unnumbered ? Unnumbered(window, row.label, row.ids[1]) : GetDlgItem(window, row.ids[c]);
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

void ExplainWindow(HWND window, HelpWindow which) {
  ApplyControlHelp(window, which, SharedControlHelp());
  ApplyControlHelp(window, which, Program().controlHelp);
}

void DescribeControl(HWND window, int id, const WCHAR* description) {
  const CE_CONTROL_HELP help{nullptr, description, description};
  CeSetControlHelp(GetDlgItem(window, id), &help);
}
