// Belvan's resources: its panel and Alarm dialog, the Option and Font dialogs, the icon and
// the shell's resources with its own numbers and names (ShellResources), as the table the
// layer reads (belvan::Resources).
#include "aygshell.h"
#include "clock_ids.h"
#include "settings_dialogs_resources.h"
#include "shell_resources.h"
#include "windows.h"

#include <iterator>

// The window's sizes of the icon, rendered from its drawings when the program is built.
extern const IconImageSet kBelvanIconImages;

namespace {

using namespace belvan;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kPushButton = kChild | BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kLeftText = kChild | SS_LEFT;
constexpr DWORD kCentredText = kChild | SS_CENTER;
constexpr WORD kNoId = 0xFFFF;
// Manual three-state: a click only reports; the program sets the state.
constexpr DWORD kChannelCheckStyle = kChild | BS_3STATE | WS_TABSTOP;
constexpr DWORD kLabelText = kChild | SS_LEFTNOWORDWRAP;

// Dialog 104: date, large time, AM/PM and seconds, next-alarm line, Snooze, four rows of
// channel check box (summary) and label. The texts are replaced at start-up.
const DialogItemTemplate kPanelItems[] = {
    {1015, u"BUTTON", kPushButton | WS_DISABLED, 0, 5, 90, 130, 14, u"Snooze"},
    {1010, u"BUTTON", kChannelCheckStyle, 0, 5, 110, 75, 10, u"07:23 (22,Ma,Wa)"},
    {1012, u"BUTTON", kChannelCheckStyle, 0, 5, 120, 75, 10, u"07:23 (12,ma,wa)"},
    {1016, u"BUTTON", kChannelCheckStyle, 0, 5, 130, 75, 10, u"07:23 (12,ma,wa)"},
    {1020, u"BUTTON", kChannelCheckStyle, 0, 5, 140, 75, 10, u"07:23 (12,ma,wa)"},
    {1001, u"STATIC", kCentredText, 0, 1, 0, 135, 15, u"Saturday, August 23, 2003"},
    {1002, u"STATIC", kCentredText, 0, 1, 15, 135, 50, u"20:13"},
    {1004, u"STATIC", kCentredText, 0, 0, 65, 30, 15, u"AM"},
    {1023, u"STATIC", kCentredText, 0, 0, 80, 135, 10, u"Alarm0 00:00"},
    {1003, u"STATIC", kCentredText, 0, 110, 65, 29, 15, u"12"},
    {1011, u"STATIC", kLabelText, 0, 81, 111, 54, 10, u"(00/00) 00:00+"},
    {1013, u"STATIC", kLabelText, 0, 81, 121, 54, 10, u"(00/00) 00:00+"},
    {1017, u"STATIC", kLabelText, 0, 81, 131, 54, 10, u"(00/00) 00:00+"},
    {1021, u"STATIC", kLabelText, 0, 81, 141, 54, 10, u"(00/00) 00:00+"},
};
const DialogTemplate kPanelDialog = {
    WS_CHILD | WS_VISIBLE | DS_SETFONT, 0, 0, 0, 140, 157, nullptr, 8, u"System",
    kPanelItems, static_cast<int>(std::size(kPanelItems))};

// Dialog 105: per channel a row of hour, minute, snooze and volume lists with the test
// button "T", and below it the file edit with the pick button "...".
constexpr DWORD kEditableList = kChild | CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kVolumeStyle = kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kFileEditStyle = kChild | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

#define ALARM_ROW(hour, minute, snooze, volume, test, edit, pick, y1, y2) \
  {hour, u"COMBOBOX", kEditableList, 0, 5, y1, 20, 80, nullptr},          \
  {minute, u"COMBOBOX", kEditableList, 0, 30, y1, 20, 80, nullptr},       \
  {snooze, u"COMBOBOX", kEditableList, 0, 55, y1, 25, 80, nullptr},       \
  {volume, u"COMBOBOX", kVolumeStyle, 0, 80, y1, 39, 100, nullptr},       \
  {test, u"BUTTON", kPushButton, 0, 120, y1, 13, 12, u"T"},               \
  {edit, u"EDIT", kFileEditStyle, 0, 5, y2, 115, 12, nullptr},            \
  {pick, u"BUTTON", kPushButton, 0, 120, y2, 13, 12, u"..."}

const DialogItemTemplate kAlarmItems[] = {
    {kNoId, u"STATIC", kLeftText, 0, 5, 10, 45, 8, u"Time H:M"},
    {kNoId, u"STATIC", kLeftText, 0, 55, 10, 25, 8, u"Snooze"},
    {kNoId, u"STATIC", kLeftText, 0, 80, 10, 39, 8, u"Volume"},
    ALARM_ROW(1015, 1016, 1017, 1019, 1034, 1018, 1027, 20, 35),
    ALARM_ROW(1005, 1006, 1007, 1009, 1035, 1008, 1028, 55, 70),
    ALARM_ROW(1010, 1011, 1012, 1014, 1036, 1013, 1029, 90, 105),
    ALARM_ROW(1020, 1021, 1022, 1024, 1037, 1023, 1030, 125, 140),
};
#undef ALARM_ROW
const DialogTemplate kAlarmDialog = {
    WS_POPUP | WS_CAPTION | DS_SETFONT, WS_EX_CAPTIONOKBTN, 0, 0, 140, 162, u"Alarm", 8,
    u"System", kAlarmItems, static_cast<int>(std::size(kAlarmItems))};

// The About box, menu 102, the bars and their labels (ShellResources), with Belvan's own.
const ShellResourceValues kShellValues = {
    .name = u"Belvan",
    .notice = u"Alarm clock with four daily alarms\nCopyright (C) Quorlane\nFree to use and to share",
    .iconWidth = 20,
    .nameWidth = 50,
    .okCancelMenu = kOkCancelMenuResource,
    .fileButton = kCmdFileButton,
    .lockCommand = kCmdLock,
    .allOnCommand = kCmdEnableAll,
    .allOnText = u"Enable All",
    .allOffCommand = kCmdDisableAll,
    .allOffText = u"Disable All",
    .alarmCommand = kCmdAlarm,
    .fontCommand = kCmdFont,
    .fileLabel = kFileLabelString,
    .toolLabel = kToolLabelString,
    .alarmLabel = kAlarmLabelString,
    .okLabel = kOkLabelString,
    .cancelLabel = kCancelLabelString,
};

// The icon's blue, for drivers that draw it as a plain square.
const IconTemplate kIcon = {u"belvan", RGB(0x2E, 0x6C, 0xB8), &kBelvanIconImages};

}  // namespace

namespace belvan {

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

}  // namespace belvan
