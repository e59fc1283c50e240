// The resource, command and control numbers both programs give alike (fixed values of the
// system); each program's ids header brings them into its own namespace beside the
// numbers that are its own.
#pragma once

#include "windows.h"

namespace shell_ids {

// Resources.
inline constexpr WORD kIconResource = 101;
inline constexpr WORD kMainMenuResource = 102;        // menu and main menu bar
inline constexpr WORD kAboutDialogResource = 103;
inline constexpr WORD kPanelDialogResource = 104;
inline constexpr WORD kAlarmDialogResource = 105;
inline constexpr WORD kOptionDialogResource = 107;

// Commands of menu 102 and the main menu bar.
inline constexpr UINT kCmdAbout = 40003;
inline constexpr UINT kCmdExit = 40004;
inline constexpr UINT kCmdOption = 40005;
inline constexpr UINT kCmdToolButton = 40007;

// "Turn off" chosen in the desktop notification of channel c: command kCmdTurnOffChannel
// + c, posted to the panel (our own command; no menu carries it).
inline constexpr UINT kCmdTurnOffChannel = 40090;

// The About box's version line.
inline constexpr int kAboutVersionLine = 1062;

}  // namespace shell_ids
