// The layout of the Option and Font dialogs, shared by both programs' resource tables:
// positions and sizes in dialog units, with each program's control numbers filled in.
#pragma once

#include "ceresource.h"
#include "font_dialog.h"
#include "option_dialog.h"
#include "windows.h"

namespace settings_dialog_layout {

// Styles and item rows from which the two dialog templates are assembled as plain data. Each macro
// expands to a comma-separated run of brace initialisers with no trailing comma, so runs can
// follow one another in a single table. A row holds number, class, style, a zero, x, y, width,
// height and text. The caller passes in the control numbers, which lets both programs share the
// geometry while keeping their own numbering. Row order matters, as the dialog's tab order follows
// it. kNoId goes to the labels and the group box; several items share it, so none of them can be
// found by number.
inline constexpr WORD kNoId = 0xFFFF;
// Base of the control styles below. Without WS_VISIBLE a control would be created hidden and stay
// so until shown by code. The group box uses it directly, as a frame needs no tab stop.
inline constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// SS_LEFT wraps text wider than its rectangle onto a further line. The labels are 8 units high,
// room for one line, so a longer label needs more width or its tail is cut off.
inline constexpr DWORD kLeftText = kChild | SS_LEFT;
// The BS_ kinds are numbers in the low bits, not independent flags, so a button style has to start
// from kChild and add exactly one kind. Joining BS_AUTOCHECKBOX (3) with BS_AUTORADIOBUTTON (9),
// for example, gives 11, which is BS_OWNERDRAW.
inline constexpr DWORD kPushButton = kChild | BS_PUSHBUTTON | WS_TABSTOP;
// The automatic kind flips its own mark when tapped, so no click handler has to do it.
// IsButtonChecked and SetButtonChecked then only read the mark or set its starting state.
inline constexpr DWORD kAutoCheck = kChild | BS_AUTOCHECKBOX | WS_TABSTOP;
// The time-format pair is one group through the dialog, without a group or tab stop.
inline constexpr DWORD kAutoRadio = kChild | BS_AUTORADIOBUTTON;
// ES_AUTOHSCROLL lets the text grow beyond the visible width; without it typing would stop at the
// edge, which matters for a player path in a box 130 units wide. The style does not limit input to
// digits, so the number fields deliver free text too.
inline constexpr DWORD kEdit = kChild | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// Sorted by style; the level and weight lists still keep the order they are appended in.
inline constexpr DWORD kSortedList = kChild | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP;
// DS_SETFONT means that the template carries a point size and a face name after its title, so the
// two must be kept together. Dialog units are derived from that font, so changing it rescales
// every position and size in the rows above.
inline constexpr DWORD kPopupDialog = WS_POPUP | WS_CAPTION | DS_SETFONT;

}  // namespace settings_dialog_layout

// Dialog 107 from the top down to the foreground box.
#define OPTION_DIALOG_ITEMS(c)                                                              \
  {settings_dialog_layout::kNoId, u"BUTTON", settings_dialog_layout::kChild | BS_GROUPBOX,  \
   0, 0, 70, 137, 52, u"External Player"},                                                  \
  {settings_dialog_layout::kNoId, u"STATIC", settings_dialog_layout::kLeftText, 0, 5, 16,   \
   28, 8, u"Volume"},                                                                       \
  {(c).maxTestButton, u"BUTTON", settings_dialog_layout::kPushButton, 0, 35, 15, 20, 12,    \
   u"Max."},                                                                                \
  {(c).maxLevelList, u"COMBOBOX", settings_dialog_layout::kSortedList, 0, 61, 15, 20, 135,  \
   nullptr},                                                                                \
  {(c).minTestButton, u"BUTTON", settings_dialog_layout::kPushButton, 0, 90, 15, 20, 12,    \
   u"Min."},                                                                                \
  {(c).minLevelList, u"COMBOBOX", settings_dialog_layout::kSortedList, 0, 115, 15, 20, 135, \
   nullptr},                                                                                \
  {settings_dialog_layout::kNoId, u"STATIC", settings_dialog_layout::kLeftText, 0, 5, 30,   \
   105, 8, u"Fade-in Duration (sec)"},                                                      \
  {(c).fadeinEdit, u"EDIT", settings_dialog_layout::kEdit, 0, 115, 30, 20, 10, nullptr},    \
  {settings_dialog_layout::kNoId, u"STATIC", settings_dialog_layout::kLeftText, 0, 5, 45,   \
   105, 8, u"Alarm Length (sec)"},                                                          \
  {(c).lengthEdit, u"EDIT", settings_dialog_layout::kEdit, 0, 115, 45, 20, 10, nullptr},    \
  {settings_dialog_layout::kNoId, u"STATIC", settings_dialog_layout::kLeftText, 0, 5, 59,   \
   105, 8, u"Snooze Repeat"},                                                               \
  {(c).repeatEdit, u"EDIT", settings_dialog_layout::kEdit, 0, 115, 59, 20, 10, nullptr},    \
  {(c).associationBox, u"BUTTON", settings_dialog_layout::kAutoCheck, 0, 5, 79, 115, 10,    \
   u"Use file-type associates"},                                                            \
  {(c).playerEdit, u"EDIT", settings_dialog_layout::kEdit, 0, 5, 90, 130, 10, nullptr},     \
  {(c).playerBrowseButton, u"BUTTON", settings_dialog_layout::kPushButton, 0, 125, 100, 10, \
   10, u"..."},                                                                             \
  {(c).volumeBox, u"BUTTON", settings_dialog_layout::kAutoCheck, 0, 5, 101, 115, 10,        \
   u"Set the volume persistently"},                                                         \
  {(c).foregroundBox, u"BUTTON", settings_dialog_layout::kAutoCheck, 0, 5, 111, 115, 10,    \
   u"Get the foreground back"}

// Dialog 107's last line: the background swatch.
#define OPTION_DIALOG_COLOR_ITEMS(c)                                                        \
  {settings_dialog_layout::kNoId, u"STATIC", settings_dialog_layout::kLeftText, 0, 5, 138,  \
   105, 8, u"Background Color"},                                                            \
  {(c).colorSwatch, u"BUTTON", settings_dialog_layout::kPushButton, 0, 115, 138, 20, 10,    \
   u"Color"}

// The Font dialog's switch and column headings ("Bold" at x `boldX`).
#define FONT_DIALOG_HEADING_ITEMS(clearTypeBox, boldX)                                      \
  {clearTypeBox, u"BUTTON", settings_dialog_layout::kAutoCheck, 0, 25, 5, 70, 10,           \
   u"Use ClearType"},                                                                       \
  {settings_dialog_layout::kNoId, u"STATIC", settings_dialog_layout::kLeftText, 0, 25, 20,  \
   55, 8, u"Font"},                                                                         \
  {settings_dialog_layout::kNoId, u"STATIC", settings_dialog_layout::kLeftText, 0, boldX,   \
   20, 25, 8, u"Bold"},                                                                     \
  {settings_dialog_layout::kNoId, u"STATIC", settings_dialog_layout::kLeftText, 0, 115, 20, \
   20, 8, u"Size"}

// One row of the Font dialog at `y`: label, face, weight, size, Italic, Underline, Color.
#define FONT_DIALOG_ROW_ITEMS(label, y, row, colorHeight)                                   \
  {settings_dialog_layout::kNoId, u"STATIC", settings_dialog_layout::kLeftText, 0, 5,       \
   (y) + 1, 18, 8, label},                                                                  \
  {(row).faceList, u"COMBOBOX", settings_dialog_layout::kSortedList, 0, 25, y, 60, 95,      \
   nullptr},                                                                                \
  {(row).weightList, u"COMBOBOX", settings_dialog_layout::kSortedList, 0, 86, y, 25, 90,    \
   nullptr},                                                                                \
  {(row).sizeEdit, u"EDIT", settings_dialog_layout::kEdit, 0, 115, y, 20, 12, nullptr},     \
  {(row).italicBox, u"BUTTON", settings_dialog_layout::kAutoCheck, 0, 25, (y) + 15, 30, 10, \
   u"Italic"},                                                                              \
  {(row).underlineBox, u"BUTTON", settings_dialog_layout::kAutoCheck, 0, 60, (y) + 15, 45,  \
   10, u"Underline"},                                                                       \
  {(row).colorButton, u"BUTTON", settings_dialog_layout::kPushButton, 0, 115, (y) + 15, 20, \
   colorHeight, u"Color"}
