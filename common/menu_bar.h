// The panel's main menu bar, the dialogs' Ok/Cancel bar and the About box.
#pragma once

#include "windows.h"

HWND CreateMainMenuBar(HWND panel, BOOL locked);
void ShowLockState(HWND menuBar, BOOL locked);
HWND CreateDialogMenuBar(HWND dialog);
// Makes a dialog fill the frame's area with the Done button, the input panel down.
void InitFullScreenDialog(HWND dialog);
INT_PTR CALLBACK AboutDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Shows the About box (dialog 103) modally over the panel.
void ShowAboutBox(HWND panel);
