// Numbers of the core tests' resource table.
#pragma once

#include "windows.h"

// The table files a menu and a menu bar under each menu number, so a number has to be unique only
// within its resource type.
constexpr UINT kMenuMain = 102;
constexpr UINT kMenuOkCancel = 109;
constexpr UINT kIconApp = 101;
constexpr UINT kDialogAbout = 103;
constexpr UINT kCmdFile = 40026, kCmdTool = 40007, kCmdAlarm = 40022;
constexpr UINT kCmdLock = 40023, kCmdExit = 40004, kCmdStartAll = 40020, kCmdGrayed = 40030;
constexpr UINT kStrFile = 40025, kStrTool = 104, kStrAlarm = 40019, kStrOk = 40029, kStrCancel = 40031;
