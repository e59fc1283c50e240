// Belvan's control numbers of the Option dialog (107) and the Font dialog (110).
#pragma once

#include "font_dialog.h"
#include "option_dialog.h"
#include "clock_ids.h"

namespace belvan::settings_dialogs {

inline constexpr WORD kOptionDialogResource = belvan::kOptionDialogResource;
inline constexpr WORD kFontDialogResource = belvan::kFontDialogResource;

inline constexpr OptionDialogControls kOptionControls = {
    1036, 1035, 1038, 1037,           // Max. test, its list, Min. test, its list
    1042, 1039, 1041,                 // fade-in, alarm length, snooze repeat
    1047, 1033, 1034,                 // association box, player edit, "..."
    1045, 1046,                       // volume and foreground boxes
    1052, 1051,                       // "12HR", "24HR"
    1084};                            // background swatch

inline constexpr int kClearTypeBox = 1044;
// Date, Time, Sec, Other: the order of the font fields.
inline constexpr FontRow kFontRows[] = {
    {1065, 1062, 1059, 1068, 1071, 1083},
    {1067, 1063, 1060, 1069, 1072, 1084},
    {1066, 1064, 1061, 1070, 1073, 1085},
    {1074, 1075, 1076, 1077, 1078, 1086},
};

}  // namespace belvan::settings_dialogs
