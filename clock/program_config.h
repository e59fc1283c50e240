// Belvan's constants for the code shared with Ticora (common/ is compiled once per program),
// by the role common/ knows them by; the numbers are Belvan's own (clock_ids.h).
#pragma once

#include "clock_ids.h"
#include "windows.h"

// The panel's dialog procedure (dialog 104), defined by the program.
INT_PTR CALLBACK ClockPanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

namespace program {

inline constexpr DLGPROC kPanelProc = ClockPanelProc;

inline constexpr const WCHAR* kProgramWord = u"Belvan";
inline constexpr bool kIsClock = true;

// Commands the frame and the panel share.
inline constexpr UINT kStopAllCommand = belvan::kCmdDisableAll;  // forwarded by the frame

// Menu bars and the About box.
inline constexpr UINT kMainMenuBarId = belvan::kMainMenuResource;
inline constexpr UINT kDialogMenuBarId = belvan::kOkCancelMenuResource;
inline constexpr UINT kFileButtonCommand = belvan::kCmdFileButton;
inline constexpr UINT kToolButtonCommand = belvan::kCmdToolButton;
inline constexpr UINT kAlarmButtonCommand = belvan::kCmdAlarm;
inline constexpr UINT kLockCommand = belvan::kCmdLock;
inline constexpr WORD kPanelDialogId = belvan::kPanelDialogResource;
inline constexpr WORD kAboutDialogId = belvan::kAboutDialogResource;
inline constexpr WORD kIconId = belvan::kIconResource;
inline constexpr int kAboutVersionControl = belvan::kAboutVersionLine;

// Alarm engine: the panel's stop button, the Alarm dialog's file fields and volume lists
// (for a test play) and the Option dialog's external-player edit.
inline constexpr int kStopButton = belvan::kSnoozeButton;
inline constexpr const int (&kAlarmFileEdit)[ALARM_CHANNELS] = belvan::kFileEdit;
inline constexpr const int (&kAlarmVolumeList)[ALARM_CHANNELS] = belvan::kVolumeList;
inline constexpr int kOptionPlayerEdit = 1033;

// Settings and status: registry keys and the defaults that differ per program.
inline constexpr const WCHAR* kOptionKey = u"Software\\Quorlane\\Belvan\\Option";
inline constexpr const WCHAR* kStatusKey = u"Software\\Quorlane\\Belvan\\Status";
inline constexpr LONG kClockTimeHightDefault = -80;
inline constexpr LONG kClockSecHightDefault = -24;
inline constexpr DWORD kExternalPlayerOptionDefault = 7;  // association on, persistent, foreground

}  // namespace program
