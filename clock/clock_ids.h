// Belvan's control, command and resource numbers (fixed values of the program).
#pragma once

#include "channels.h"
#include "shell_ids.h"
#include "windows.h"

// WM_APPRUNATTIME and CMD_SETTINGS_CHANGED come with the application shell (app_shell.h).

namespace belvan {

// The numbers both programs share (the icon, menu 102, dialogs 103 to 107, the common
// commands, the About box's version line).
using namespace shell_ids;

// Resources.
inline constexpr WORD kFontDialogResource = 110;
inline constexpr WORD kOkCancelMenuResource = 113;    // menu and Ok/Cancel menu bar

// Strings of the menu-bar labels.
inline constexpr UINT kFileLabelString = 40023;
inline constexpr UINT kOkLabelString = 40032;
inline constexpr UINT kCancelLabelString = 40034;
inline constexpr UINT kAlarmLabelString = 40038;
inline constexpr UINT kToolLabelString = 40042;

// Commands.
inline constexpr UINT kCmdEnableAll = 40013;
inline constexpr UINT kCmdDisableAll = 40014;
inline constexpr UINT kCmdAlarm = 40015;
inline constexpr UINT kCmdLock = 40016;
inline constexpr UINT kCmdFileButton = 40021;
inline constexpr UINT kCmdFont = 40024;

// Panel (dialog 104).
inline constexpr int kDateText = 1001;
inline constexpr int kTimeText = 1002;
inline constexpr int kSecondsText = 1003;
inline constexpr int kAmPmText = 1004;
inline constexpr int kNextAlarmText = 1023;
inline constexpr int kSnoozeButton = 1015;
inline constexpr int kChannelCheck[ALARM_CHANNELS] = {1010, 1012, 1016, 1020};
inline constexpr int kChannelLabel[ALARM_CHANNELS] = {1011, 1013, 1017, 1021};

// Alarm dialog (dialog 105), per channel 0..3.
inline constexpr int kHourList[ALARM_CHANNELS] = {1015, 1005, 1010, 1020};
inline constexpr int kMinuteList[ALARM_CHANNELS] = {1016, 1006, 1011, 1021};
inline constexpr int kSnoozeList[ALARM_CHANNELS] = {1017, 1007, 1012, 1022};
inline constexpr int kVolumeList[ALARM_CHANNELS] = {1019, 1009, 1014, 1024};
inline constexpr int kTestButton[ALARM_CHANNELS] = {1034, 1035, 1036, 1037};
inline constexpr int kFileEdit[ALARM_CHANNELS] = {1018, 1008, 1013, 1023};
inline constexpr int kPickButton[ALARM_CHANNELS] = {1027, 1028, 1029, 1030};

}  // namespace belvan
