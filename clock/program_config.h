// Belvan's constants for the code shared with Ticora (common/ is compiled once per program).
#pragma once

#include "windows.h"

// The panel's dialog procedure (dialog 104), defined by the program.
INT_PTR CALLBACK ClockPanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

namespace program {

inline constexpr DLGPROC kPanelProc = ClockPanelProc;

inline constexpr const WCHAR* kProgramWord = u"Belvan";
inline constexpr bool kIsClock = true;

// Commands the frame and the panel share.
inline constexpr UINT kStopAllCommand = 40014;  // "Disable All", forwarded by the frame

// Menu bars and the About box.
inline constexpr UINT kMainMenuBarId = 102;
inline constexpr UINT kDialogMenuBarId = 113;   // Ok/Cancel bar of the dialogs
inline constexpr UINT kFileButtonCommand = 40021;
inline constexpr UINT kToolButtonCommand = 40007;
inline constexpr UINT kAlarmButtonCommand = 40015;
inline constexpr UINT kLockCommand = 40016;
inline constexpr UINT kAboutCommand = 40003;
inline constexpr UINT kExitCommand = 40004;
inline constexpr WORD kPanelDialogId = 104;
inline constexpr WORD kAboutDialogId = 103;
inline constexpr WORD kIconId = 101;
inline constexpr int kAboutVersionControl = 1062;

// Alarm engine: the panel's stop button and the Option dialog's external-player edit.
inline constexpr int kStopButton = 1015;
inline constexpr int kOptionPlayerEdit = 1033;

// Settings and status: registry keys and the defaults that differ per program.
inline constexpr const WCHAR* kOptionKey = u"Software\\Quorlane\\Belvan\\Option";
inline constexpr const WCHAR* kStatusKey = u"Software\\Quorlane\\Belvan\\Status";
inline constexpr LONG kClockTimeHightDefault = -80;
inline constexpr LONG kClockSecHightDefault = -24;
inline constexpr DWORD kExternalPlayerOptionDefault = 7;  // association on, persistent, foreground

}  // namespace program
