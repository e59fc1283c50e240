// Belvan's Option dialog (107, with the time format) and Font dialog (110, rows Date, Time,
// Sec, Other 30 units apart).
#include "settings_dialogs_resources.h"

#include <iterator>

#include "settings_dialog_ids.h"
#include "settings_dialog_layout.h"

namespace belvan {

namespace {

using namespace settings_dialogs;
using settings_dialog_layout::kAutoRadio;
using settings_dialog_layout::kLeftText;
using settings_dialog_layout::kNoId;

// Describes both dialogs as constant tables: shared macros expand to the common items, Belvan's
// control numbers are passed in, and each template points at its item table.
const DialogItemTemplate kOptionItems[] = {
    OPTION_DIALOG_ITEMS(kOptionControls),
    {kNoId, u"STATIC", kLeftText, 0, 5, 125, 50, 8, u"Time Format"},
    {kOptionControls.hour12Radio, u"BUTTON", kAutoRadio, 0, 60, 125, 35, 10, u"12HR"},
    {kOptionControls.hour24Radio, u"BUTTON", kAutoRadio, 0, 100, 125, 35, 10, u"24HR"},
    OPTION_DIALOG_COLOR_ITEMS(kOptionControls),
};

constexpr SHORT kColorButtonHeight = 9;
// kFontRows follows the order of the font fields, so label, index and position must move together:
// row 0 is Date at 30, row 3 is Other at 30 + 3 * 30 = 120.
const DialogItemTemplate kFontItems[] = {
    FONT_DIALOG_HEADING_ITEMS(kClearTypeBox, 86),
    FONT_DIALOG_ROW_ITEMS(u"Date", 30, kFontRows[0], kColorButtonHeight),
    FONT_DIALOG_ROW_ITEMS(u"Time", 60, kFontRows[1], kColorButtonHeight),
    FONT_DIALOG_ROW_ITEMS(u"Sec", 90, kFontRows[2], kColorButtonHeight),
    FONT_DIALOG_ROW_ITEMS(u"Other", 120, kFontRows[3], kColorButtonHeight),
};

}  // namespace

// The header's extern declaration gives this const object external linkage, which the resource
// table needs.
const DialogTemplate OptionDialogTemplate = {
    settings_dialog_layout::kPopupDialog, 0, 0, 0, 137, 154, u"Option", 8, u"System",
    kOptionItems, static_cast<int>(std::size(kOptionItems))};

// The height of 149 leaves 29 units from the top of the last row; a fifth row at 150 would need a
// taller dialog.
const DialogTemplate FontDialogTemplate = {
    settings_dialog_layout::kPopupDialog, 0, 0, 0, 140, 149, u"Font", 8, u"System",
    kFontItems, static_cast<int>(std::size(kFontItems))};

}  // namespace belvan
