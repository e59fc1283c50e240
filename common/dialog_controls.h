// Small questions and answers on a dialog's controls: check-box state and the control a
// command came from.
#pragma once

#include "windows.h"

bool IsButtonChecked(HWND dialog, int id);
void SetButtonChecked(HWND dialog, int id, bool checked);
// The control of a WM_COMMAND: its lParam, or the dialog's item of that id when the
// command was sent without one.
HWND CommandControl(HWND dialog, WPARAM wParam, LPARAM lParam);
