// Ticora's control numbers of the Option dialog (107) and the Font dialog (108).
#pragma once

#include "font_dialog.h"
#include "option_dialog.h"
#include "timer_ids.h"

namespace ticora::settings_dialogs {

inline constexpr WORD kOptionDialogResource = ticora::kOptionDialogResource;
inline constexpr WORD kFontDialogResource = ticora::kFontDialogResource;

inline constexpr OptionDialogControls kOptionControls = {
    1055, 1057, 1056, 1058,           // Max. test, its list, Min. test, its list
    1060, 1059, 1073,                 // fade-in, alarm length, snooze repeat
    1065, 1054, 1061,                 // association box, player edit, "..."
    1063, 1064,                       // volume and foreground boxes
    0, 0,                             // no 12/24-hour choice
    1078};                            // background swatch

inline constexpr int kClearTypeBox = 1053;
// Time, Sec, Other: the order of the font fields.
inline constexpr FontRow kFontRows[] = {
    {1065, 1062, 1059, 1071, 1072, 1077},
    {1066, 1063, 1060, 1073, 1074, 1078},
    {1067, 1064, 1061, 1075, 1076, 1079},
};

}  // namespace ticora::settings_dialogs
