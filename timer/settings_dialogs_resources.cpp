// Ticora's Option dialog (107) and Font dialog (108, rows Time, Sec, Other 30 units apart).
#include "settings_dialogs_resources.h"

#include <iterator>

#include "settings_dialog_ids.h"
#include "settings_dialog_layout.h"

namespace ticora {

namespace {

using namespace settings_dialogs;

// Lays out the Option and Font dialogs by expanding the shared item macros with this program's
// control numbers. The numbers come from kOptionControls and kFontRows, which kTicoraProgram also
// refers to, so templates and description cannot drift apart. Each template takes its item count
// from std::size, so an added item is counted without further edits.
const DialogItemTemplate kOptionItems[] = {
    OPTION_DIALOG_ITEMS(kOptionControls),
    OPTION_DIALOG_COLOR_ITEMS(kOptionControls),
};

constexpr SHORT kColorButtonHeight = 10;
// Each title must stand with its own kFontRows entry: 0 Time, 1 Sec, 2 Other.
const DialogItemTemplate kFontItems[] = {
    FONT_DIALOG_HEADING_ITEMS(kClearTypeBox, 85),
    FONT_DIALOG_ROW_ITEMS(u"Time", 30, kFontRows[0], kColorButtonHeight),
    FONT_DIALOG_ROW_ITEMS(u"Sec", 60, kFontRows[1], kColorButtonHeight),
    FONT_DIALOG_ROW_ITEMS(u"Other", 90, kFontRows[2], kColorButtonHeight),
};

}  // namespace

const DialogTemplate OptionDialogTemplate = {
    settings_dialog_layout::kPopupDialog, 0, 0, 0, 137, 154, u"Option", 8, u"System",
    kOptionItems, static_cast<int>(std::size(kOptionItems))};

const DialogTemplate FontDialogTemplate = {
    settings_dialog_layout::kPopupDialog, 0, 0, 0, 140, 146, u"Font", 8, u"System",
    kFontItems, static_cast<int>(std::size(kFontItems))};

}  // namespace ticora
