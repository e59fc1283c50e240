// Ticora's resources: its panel and Alarm dialog, the Option and Font dialogs, the icon and
// the shell's resources with its own numbers and names (ShellResources), as the table the
// layer reads (ticora::Resources).
#include "aygshell.h"
#include "settings_dialogs_resources.h"
#include "shell_resources.h"
#include "timer_ids.h"
#include "windows.h"

#include <iterator>

// The window's sizes of the icon, rendered from its drawings when the program is built.
extern const IconImageSet kTicoraIconImages;

namespace {

using namespace ticora;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kPushButton = kChild | BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kLeftText = kChild | SS_LEFT;
constexpr DWORD kCentredText = kChild | SS_CENTER;
constexpr WORD kNoId = 0xFFFF;
constexpr DWORD kDurationList = kChild | CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP;
// Manual three-state: a click only reports; the program sets the state.
constexpr DWORD kChannelCheckStyle = kChild | BS_3STATE | BS_RIGHT | BS_VCENTER | WS_TABSTOP;

// Dialog 104: four channel bands 35 units apart, the Stop Alarm button across the bottom.
const DialogItemTemplate kPanelItems[] = {
    {1015, u"COMBOBOX", kDurationList, 0, 26, 2, 21, 95, nullptr},
    {1016, u"COMBOBOX", kDurationList, 0, 50, 2, 26, 95, nullptr},
    {1029, u"COMBOBOX", kDurationList, 0, 82, 2, 26, 95, nullptr},
    {1041, u"BUTTON", kPushButton, 0, 7, 3, 10, 10, u"R"},
    {1030, u"BUTTON", kChannelCheckStyle, 0, 7, 14, 78, 20, nullptr},
    {1005, u"COMBOBOX", kDurationList, 0, 26, 37, 21, 95, nullptr},
    {1006, u"COMBOBOX", kDurationList, 0, 50, 37, 26, 95, nullptr},
    {1031, u"COMBOBOX", kDurationList, 0, 82, 37, 26, 95, nullptr},
    {1042, u"BUTTON", kPushButton, 0, 7, 38, 10, 10, u"R"},
    {1032, u"BUTTON", kChannelCheckStyle, 0, 7, 48, 78, 20, nullptr},
    {1010, u"COMBOBOX", kDurationList, 0, 26, 72, 21, 95, nullptr},
    {1011, u"COMBOBOX", kDurationList, 0, 50, 72, 26, 95, nullptr},
    {1033, u"COMBOBOX", kDurationList, 0, 82, 72, 26, 95, nullptr},
    {1044, u"BUTTON", kPushButton, 0, 7, 73, 10, 10, u"R"},
    {1034, u"BUTTON", kChannelCheckStyle, 0, 7, 83, 78, 20, nullptr},
    {1020, u"COMBOBOX", kDurationList, 0, 26, 107, 21, 95, nullptr},
    {1021, u"COMBOBOX", kDurationList, 0, 50, 107, 26, 95, nullptr},
    {1035, u"COMBOBOX", kDurationList, 0, 82, 107, 26, 95, nullptr},
    {1045, u"BUTTON", kPushButton, 0, 7, 108, 10, 10, u"R"},
    {1036, u"BUTTON", kChannelCheckStyle, 0, 7, 119, 78, 20, nullptr},
    {1069, u"BUTTON", kPushButton | WS_DISABLED, 0, 20, 142, 95, 10, u"Stop Alarm"},
    {1037, u"STATIC", kLeftText, 0, 86, 14, 25, 20, u"00"},
    {1038, u"STATIC", kLeftText, 0, 86, 48, 25, 20, u"00"},
    {1039, u"STATIC", kLeftText, 0, 86, 83, 25, 20, u"00"},
    {1040, u"STATIC", kLeftText, 0, 86, 119, 25, 20, u"00"},
    {1065, u"STATIC", kCentredText, 0, 110, 2, 30, 18, u"10,Fa\nmp3"},
    {1066, u"STATIC", kCentredText, 0, 110, 37, 30, 18, u"10,Fa\nmp3"},
    {1067, u"STATIC", kCentredText, 0, 110, 72, 30, 18, u"10,Fa\nmp3"},
    {1068, u"STATIC", kCentredText, 0, 110, 107, 30, 18, u"10,Fa\nmp3"},
    {1075, u"STATIC", kCentredText, 0, 110, 22, 30, 10, u"00/00"},
    {1076, u"STATIC", kCentredText, 0, 110, 58, 30, 8, u"00/00"},
    {1077, u"STATIC", kCentredText, 0, 110, 93, 30, 8, u"00/00"},
    {1078, u"STATIC", kCentredText, 0, 110, 129, 30, 8, u"00/00"},
};
// WS_CHILD without a caption: the panel lies inside a parent window instead of standing alone like
// the dialogs below. Sizes are dialog units, which grow with the font given here. The Stop Alarm
// button ends at 142 + 10 = 152 of the 156 units, so there is little room for taller bands.
const DialogTemplate kPanelDialog = {
    WS_CHILD | WS_VISIBLE | DS_SETFONT, 0, 0, 0, 141, 156, nullptr, 8, u"System",
    kPanelItems, static_cast<int>(std::size(kPanelItems))};

// Dialog 105: per channel a row of snooze list, volume list, Test and "...", and below
// it the file edit.
constexpr DWORD kSnoozeStyle = kChild | CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP;
// CBS_DROPDOWNLIST has no edit field, so the user can only pick a volume from the items, while the
// snooze interval can also be typed.
constexpr DWORD kVolumeStyle = kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kFileEditStyle = kChild | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// One channel's five items, with y1 for the lists and buttons and y2 for the file edit under them.
// The last item has no trailing comma, so the comma after each use separates the rows. In a combo
// box the height covers the dropped list: 80 and 100 are not the size of the closed field.
#define ALARM_ROW(snooze, volume, test, pick, edit, y1, y2)             \
  {snooze, u"COMBOBOX", kSnoozeStyle, 0, 5, y1, 30, 80, nullptr},       \
  {volume, u"COMBOBOX", kVolumeStyle, 0, 40, y1, 48, 100, nullptr},     \
  {test, u"BUTTON", kPushButton, 0, 95, y1, 20, 12, u"Test"},           \
  {pick, u"BUTTON", kPushButton, 0, 120, y1, 15, 12, u"..."},           \
  {edit, u"EDIT", kFileEditStyle, 0, 5, y2, 130, 12, nullptr}

// The numbers must agree with the per-channel tables in timer_ids.h, first row for channel 0. Some
// also occur in the panel with another meaning: 1044 is the Test button of channel 0 here and the
// R button of channel 2 there, so a number must be used with the handle of its own dialog. Rows
// are 35 units apart and the last edit ends at 140 + 12 = 152 of 162.
const DialogItemTemplate kAlarmItems[] = {
    {kNoId, u"STATIC", kLeftText, 0, 5, 10, 30, 8, u"Snooze"},
    {kNoId, u"STATIC", kLeftText, 0, 40, 10, 48, 8, u"Volume"},
    ALARM_ROW(1074, 1019, 1044, 1043, 1018, 20, 35),
    ALARM_ROW(1075, 1009, 1046, 1045, 1008, 55, 70),
    ALARM_ROW(1076, 1014, 1048, 1047, 1013, 90, 105),
    ALARM_ROW(1077, 1024, 1050, 1049, 1023, 125, 140),
};
#undef ALARM_ROW
// On Windows CE, WS_EX_CAPTIONOKBTN puts an OK button into the caption. It sends IDOK, the same
// command as Ok on the menu bar.
const DialogTemplate kAlarmDialog = {
    WS_POPUP | WS_CAPTION | DS_SETFONT, WS_EX_CAPTIONOKBTN, 0, 0, 140, 162, u"Alarm", 8,
    u"System", kAlarmItems, static_cast<int>(std::size(kAlarmItems))};

// The About box, menu 102, the bars and their labels (ShellResources), with Ticora's own.
const ShellResourceValues kShellValues = {
    .name = u"Ticora",
    .notice = u"Four-channel countdown timer\nCopyright (C) Quorlane\nFree to use and to share",
    .iconWidth = 21,
    .nameWidth = 45,
    .okCancelMenu = kOkCancelMenuResource,
    .fileButton = kCmdFileButton,
    .lockCommand = kCmdLock,
    .allOnCommand = kCmdStartAll,
    .allOnText = u"Start All",
    .allOffCommand = kCmdStopAll,
    .allOffText = u"Stop All",
    .alarmCommand = kCmdAlarm,
    .fontCommand = kCmdFont,
    .fileLabel = kFileLabelString,
    .toolLabel = kToolLabelString,
    .alarmLabel = kAlarmLabelString,
    .okLabel = kOkLabelString,
    .cancelLabel = kCancelLabelString,
};

// The icon's amber, for drivers that draw it as a plain square.
const IconTemplate kIcon = {u"ticora", RGB(0xE0, 0x8A, 0x1E), &kTicoraIconImages};

}  // namespace

namespace ticora {

const ResourceTable& Resources() {
  static const ShellResources resources(kShellValues, {
      {RT_DIALOG, kPanelDialogResource, &kPanelDialog, 0},
      {RT_DIALOG, kAlarmDialogResource, &kAlarmDialog, 0},
      {RT_DIALOG, kOptionDialogResource, &OptionDialogTemplate, 0},
      {RT_DIALOG, kFontDialogResource, &FontDialogTemplate, 0},
      {RT_GROUP_ICON, kIconResource, &kIcon, 0},
  });
  return resources.Table();
}

}  // namespace ticora
