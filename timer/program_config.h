// Ticora's constants for the code shared with Belvan (common/ is compiled once per program),
// by the role common/ knows them by; the numbers are Ticora's own (timer_ids.h).
#pragma once

#include "timer_ids.h"
#include "windows.h"

// The panel's dialog procedure (dialog 104), defined by the program.
INT_PTR CALLBACK TimerPanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

namespace program {

inline constexpr DLGPROC kPanelProc = TimerPanelProc;

inline constexpr const WCHAR* kProgramWord = u"Ticora";
inline constexpr bool kIsClock = false;

// Commands the frame and the panel share.
inline constexpr UINT kStopAllCommand = ticora::kCmdStopAll;  // forwarded by the frame

// Menu bars and the About box.
inline constexpr UINT kMainMenuBarId = ticora::kMainMenuResource;
inline constexpr UINT kDialogMenuBarId = ticora::kOkCancelMenuResource;
inline constexpr UINT kFileButtonCommand = ticora::kCmdFileButton;
inline constexpr UINT kToolButtonCommand = ticora::kCmdToolButton;
inline constexpr UINT kAlarmButtonCommand = ticora::kCmdAlarm;
inline constexpr UINT kLockCommand = ticora::kCmdLock;
inline constexpr WORD kPanelDialogId = ticora::kPanelDialogResource;
inline constexpr WORD kAboutDialogId = ticora::kAboutDialogResource;
inline constexpr WORD kIconId = ticora::kIconResource;
inline constexpr int kAboutVersionControl = ticora::kAboutVersionLine;

// Alarm engine: the panel's stop button, the Alarm dialog's file fields and volume lists
// (for a test play) and the Option dialog's external-player edit.
inline constexpr int kStopButton = ticora::kStopAlarmButton;
inline constexpr const int (&kAlarmFileEdit)[ALARM_CHANNELS] = ticora::kFileEdit;
inline constexpr const int (&kAlarmVolumeList)[ALARM_CHANNELS] = ticora::kVolumeList;
inline constexpr int kOptionPlayerEdit = 1054;

// Settings and status: registry keys and the defaults that differ per program.
inline constexpr const WCHAR* kOptionKey = u"Software\\Quorlane\\Ticora\\Option";
inline constexpr const WCHAR* kStatusKey = u"Software\\Quorlane\\Ticora\\Status";
inline constexpr LONG kClockTimeHightDefault = -33;
inline constexpr LONG kClockSecHightDefault = -30;
inline constexpr DWORD kExternalPlayerOptionDefault = 6;  // association off, persistent, foreground

}  // namespace program
