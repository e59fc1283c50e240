// Ticora's control, command and resource numbers (fixed values of the program).
#pragma once

#include "channels.h"
#include "shell_ids.h"
#include "windows.h"

// WM_APPRUNATTIME and CMD_SETTINGS_CHANGED come with the application shell (app_shell.h).

namespace ticora {

// The numbers both programs share (the icon, menu 102, dialogs 103 to 107, the common
// commands, the About box's version line).
using namespace shell_ids;

// Resources.
inline constexpr WORD kFontDialogResource = 108;
inline constexpr WORD kOkCancelMenuResource = 109;    // menu and Ok/Cancel menu bar

// Strings of the menu-bar labels.
inline constexpr UINT kToolLabelString = 104;
inline constexpr UINT kAlarmLabelString = 40019;
inline constexpr UINT kFileLabelString = 40025;
inline constexpr UINT kOkLabelString = 40029;
inline constexpr UINT kCancelLabelString = 40031;

// Commands.
inline constexpr UINT kCmdStartAll = 40020;
inline constexpr UINT kCmdStopAll = 40021;
inline constexpr UINT kCmdAlarm = 40022;
inline constexpr UINT kCmdLock = 40023;
inline constexpr UINT kCmdFileButton = 40026;
inline constexpr UINT kCmdFont = 40027;

// Panel (dialog 104), per channel 0..3.
inline constexpr int kResetButton[ALARM_CHANNELS] = {1041, 1042, 1044, 1045};
inline constexpr int kHoursList[ALARM_CHANNELS] = {1015, 1005, 1010, 1020};
inline constexpr int kMinutesList[ALARM_CHANNELS] = {1016, 1006, 1011, 1021};
inline constexpr int kSecondsList[ALARM_CHANNELS] = {1029, 1031, 1033, 1035};
inline constexpr int kChannelCheck[ALARM_CHANNELS] = {1030, 1032, 1034, 1036};
inline constexpr int kSecondsLabel[ALARM_CHANNELS] = {1037, 1038, 1039, 1040};
inline constexpr int kSummaryLabel[ALARM_CHANNELS] = {1065, 1066, 1067, 1068};
inline constexpr int kRepeatLabel[ALARM_CHANNELS] = {1075, 1076, 1077, 1078};
inline constexpr int kStopAlarmButton = 1069;

// Alarm dialog (dialog 105), per channel 0..3.
inline constexpr int kSnoozeList[ALARM_CHANNELS] = {1074, 1075, 1076, 1077};
inline constexpr int kVolumeList[ALARM_CHANNELS] = {1019, 1009, 1014, 1024};
inline constexpr int kTestButton[ALARM_CHANNELS] = {1044, 1046, 1048, 1050};
inline constexpr int kPickButton[ALARM_CHANNELS] = {1043, 1045, 1047, 1049};
inline constexpr int kFileEdit[ALARM_CHANNELS] = {1018, 1008, 1013, 1023};

}  // namespace ticora
