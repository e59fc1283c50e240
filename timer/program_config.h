// Ticora's constants for the code shared with Belvan (common/ is compiled once per program).
#pragma once

#include "windows.h"

// The panel's dialog procedure (dialog 104), defined by the program.
INT_PTR CALLBACK TimerPanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

namespace program {

inline constexpr DLGPROC kPanelProc = TimerPanelProc;

inline constexpr const WCHAR* kProgramWord = u"Ticora";
inline constexpr bool kIsClock = false;

// Commands the frame and the panel share.
inline constexpr UINT kStopAllCommand = 40021;  // "Stop All", forwarded by the frame

// Menu bars and the About box.
inline constexpr UINT kMainMenuBarId = 102;
inline constexpr UINT kDialogMenuBarId = 109;   // Ok/Cancel bar of the dialogs
inline constexpr UINT kFileButtonCommand = 40026;
inline constexpr UINT kToolButtonCommand = 40007;
inline constexpr UINT kAlarmButtonCommand = 40022;
inline constexpr UINT kLockCommand = 40023;
inline constexpr UINT kAboutCommand = 40003;
inline constexpr UINT kExitCommand = 40004;
inline constexpr WORD kPanelDialogId = 104;
inline constexpr WORD kAboutDialogId = 103;
inline constexpr WORD kIconId = 101;
inline constexpr int kAboutVersionControl = 1062;

// Alarm engine: the panel's stop button and the Option dialog's external-player edit.
inline constexpr int kStopButton = 1069;
inline constexpr int kOptionPlayerEdit = 1054;

// Settings and status: registry keys and the defaults that differ per program.
inline constexpr const WCHAR* kOptionKey = u"Software\\Quorlane\\Ticora\\Option";
inline constexpr const WCHAR* kStatusKey = u"Software\\Quorlane\\Ticora\\Status";
inline constexpr LONG kClockTimeHightDefault = -33;
inline constexpr LONG kClockSecHightDefault = -30;
inline constexpr DWORD kExternalPlayerOptionDefault = 6;  // association off, persistent, foreground

}  // namespace program
