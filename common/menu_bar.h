// The panel's main menu bar, the dialogs' Ok/Cancel bar and the About box.
#pragma once

#include "windows.h"

HWND CreateMainMenuBar(HWND panel, BOOL locked);
void ShowLockState(HWND menuBar, BOOL locked);
// Makes a dialog fill the frame's area with the Done button, the input panel down.
void InitFullScreenDialog(HWND dialog);
// WM_INITDIALOG of a settings or Alarm dialog: the Ok/Cancel bar, then the full-screen
// set-up. One such dialog is open at a time (they are modal over the panel).
void BeginDialogWithBar(HWND dialog);
// Destroys that dialog's bar and ends the dialog with `result`.
void EndDialogWithBar(HWND dialog, INT_PTR result);
INT_PTR CALLBACK AboutDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Shows the About box (dialog 103) modally over the panel.
void ShowAboutBox(HWND panel);
