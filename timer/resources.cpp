// Ticora's resources: the panel, the Alarm, Option, Font and About dialogs, the menus,
// menu bars, string table and icon, as the tables the layer reads (ticora::Resources).
#include "aygshell.h"
#include "settings_dialogs_resources.h"
#include "timer_ids.h"
#include "windows.h"

#include <iterator>

namespace {

using namespace ticora;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kDurationList = kChild | CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kPushButton = kChild | BS_PUSHBUTTON | WS_TABSTOP;
// Manual three-state: a click only reports; the program sets the state.
constexpr DWORD kChannelCheckStyle = kChild | BS_3STATE | BS_RIGHT | BS_VCENTER | WS_TABSTOP;
constexpr DWORD kLeftText = kChild | SS_LEFT;
constexpr DWORD kCentredText = kChild | SS_CENTER;
constexpr WORD kNoId = 0xFFFF;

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
const DialogTemplate kPanelDialog = {
    WS_CHILD | WS_VISIBLE | DS_SETFONT, 0, 0, 0, 141, 156, nullptr, 8, u"System",
    kPanelItems, static_cast<int>(std::size(kPanelItems))};

// Dialog 105: per channel a row of snooze list, volume list, Test and "...", and below
// it the file edit.
constexpr DWORD kSnoozeStyle = kChild | CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kVolumeStyle = kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kFileEditStyle = kChild | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

#define ALARM_ROW(snooze, volume, test, pick, edit, y1, y2)             \
  {snooze, u"COMBOBOX", kSnoozeStyle, 0, 5, y1, 30, 80, nullptr},       \
  {volume, u"COMBOBOX", kVolumeStyle, 0, 40, y1, 48, 100, nullptr},     \
  {test, u"BUTTON", kPushButton, 0, 95, y1, 20, 12, u"Test"},           \
  {pick, u"BUTTON", kPushButton, 0, 120, y1, 15, 12, u"..."},           \
  {edit, u"EDIT", kFileEditStyle, 0, 5, y2, 130, 12, nullptr}

const DialogItemTemplate kAlarmItems[] = {
    {kNoId, u"STATIC", kLeftText, 0, 5, 10, 30, 8, u"Snooze"},
    {kNoId, u"STATIC", kLeftText, 0, 40, 10, 48, 8, u"Volume"},
    ALARM_ROW(1074, 1019, 1044, 1043, 1018, 20, 35),
    ALARM_ROW(1075, 1009, 1046, 1045, 1008, 55, 70),
    ALARM_ROW(1076, 1014, 1048, 1047, 1013, 90, 105),
    ALARM_ROW(1077, 1024, 1050, 1049, 1023, 125, 140),
};
#undef ALARM_ROW
const DialogTemplate kAlarmDialog = {
    WS_POPUP | WS_CAPTION | DS_SETFONT, WS_EX_CAPTIONOKBTN, 0, 0, 140, 162, u"Alarm", 8,
    u"System", kAlarmItems, static_cast<int>(std::size(kAlarmItems))};

// Dialog 103: icon, name, version line (rewritten when the box opens), maker's notice.
const DialogItemTemplate kAboutItems[] = {
    {kNoId, u"STATIC", kChild | SS_ICON, 0, 35, 10, 21, 20, MAKEINTRESOURCE(kIconResource)},
    {kNoId, u"STATIC", kLeftText, 0, 70, 15, 45, 8, u"Ticora"},
    {kAboutVersionLine, u"STATIC", kCentredText, 0, 0, 30, 135, 15, u"Version 1.00.00"},
    {kNoId, u"STATIC", kCentredText, 0, 0, 55, 135, 35,
     u"Four-channel countdown timer\nCopyright (C) Quorlane\nFree to use and to share"},
};
const DialogTemplate kAboutDialog = {
    WS_POPUP | WS_CAPTION | DS_SETFONT, WS_EX_CAPTIONOKBTN, 0, 0, 135, 135, u"About Ticora", 8,
    u"System", kAboutItems, static_cast<int>(std::size(kAboutItems))};

// Menu 102: the File and Tool pop-ups the main menu bar drops down, and Alarm...
const MenuItemTemplate kFileItems[] = {
    {MF_STRING, kCmdLock, u"Lock", nullptr},
    {MF_SEPARATOR, 0, nullptr, nullptr},
    {MF_STRING, kCmdAbout, u"About Ticora", nullptr},
    {MF_STRING, kCmdExit, u"Exit", nullptr},
};
const MenuTemplate kFileMenu = {kFileItems, static_cast<int>(std::size(kFileItems))};
const MenuItemTemplate kToolItems[] = {
    {MF_STRING, kCmdStartAll, u"Start All", nullptr},
    {MF_STRING, kCmdStopAll, u"Stop All", nullptr},
    {MF_SEPARATOR, 0, nullptr, nullptr},
    {MF_STRING, kCmdAlarm, u"Alarm...", nullptr},
    {MF_STRING, kCmdFont, u"Font...", nullptr},
    {MF_STRING, kCmdOption, u"Option...", nullptr},
};
const MenuTemplate kToolMenu = {kToolItems, static_cast<int>(std::size(kToolItems))};
const MenuItemTemplate kMainMenuItems[] = {
    {MF_POPUP, 0, u"File", &kFileMenu},
    {MF_POPUP, 0, u"Tool", &kToolMenu},
    {MF_STRING, kCmdAlarm, u"Alarm...", nullptr},
};
const MenuTemplate kMainMenu = {kMainMenuItems, static_cast<int>(std::size(kMainMenuItems))};

// Menu 109: what the dialogs' Ok/Cancel bar stands for.
const MenuItemTemplate kOkCancelItems[] = {
    {MF_STRING, IDOK, u"Ok", nullptr},
    {MF_STRING, IDCANCEL, u"Cancel", nullptr},
};
const MenuTemplate kOkCancelMenu = {kOkCancelItems, static_cast<int>(std::size(kOkCancelItems))};

// Menu bar 102: File and Tool drop-downs, a separator, the Alarm... button.
const MenuBarButtonTemplate kMainBarButtons[] = {
    {I_IMAGENONE, kCmdFileButton, TBSTATE_ENABLED, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE,
     kFileLabelString, 0},
    {I_IMAGENONE, kCmdToolButton, TBSTATE_ENABLED, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE,
     kToolLabelString, 1},
    {I_IMAGENONE, 0, TBSTATE_ENABLED, TBSTYLE_SEP, 0, -1},
    {I_IMAGENONE, kCmdAlarm, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, kAlarmLabelString, -1},
};
const MenuBarTemplate kMainBar = {kMainMenuResource, kMainBarButtons,
                                  static_cast<int>(std::size(kMainBarButtons))};

// Menu bar 109: Ok and Cancel of every settings and alarm dialog.
const MenuBarButtonTemplate kOkCancelButtons[] = {
    {I_IMAGENONE, IDOK, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, kOkLabelString, -1},
    {I_IMAGENONE, IDCANCEL, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, kCancelLabelString, -1},
};
const MenuBarTemplate kOkCancelBar = {kOkCancelMenuResource, kOkCancelButtons,
                                      static_cast<int>(std::size(kOkCancelButtons))};

const StringTemplate kStrings[] = {
    {kToolLabelString, u"Tool"},   {kAlarmLabelString, u"Alarm..."},
    {kFileLabelString, u"File"},   {kOkLabelString, u"Ok"},
    {kCancelLabelString, u"Cancel"},
};

// The icon's amber, for drivers that draw it as a plain square.
const IconTemplate kIcon = {u"ticora", RGB(0xE0, 0x8A, 0x1E)};

const ResourceEntry kEntries[] = {
    {RT_DIALOG, kPanelDialogResource, &kPanelDialog, 0},
    {RT_DIALOG, kAlarmDialogResource, &kAlarmDialog, 0},
    {RT_DIALOG, kAboutDialogResource, &kAboutDialog, 0},
    {RT_DIALOG, kOptionDialogResource, &OptionDialogTemplate, 0},
    {RT_DIALOG, kFontDialogResource, &FontDialogTemplate, 0},
    {RT_MENU, kMainMenuResource, &kMainMenu, 0},
    {RT_MENU, kOkCancelMenuResource, &kOkCancelMenu, 0},
    {RT_MENUBAR, kMainMenuResource, &kMainBar, 0},
    {RT_MENUBAR, kOkCancelMenuResource, &kOkCancelBar, 0},
    {RT_STRING, 0, kStrings, static_cast<int>(std::size(kStrings))},
    {RT_GROUP_ICON, kIconResource, &kIcon, 0},
};
const ResourceTable kTable = {kEntries, static_cast<int>(std::size(kEntries))};

}  // namespace

namespace ticora {

const ResourceTable& Resources() { return kTable; }

}  // namespace ticora
