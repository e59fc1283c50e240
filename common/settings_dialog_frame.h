// What the Option and Font dialogs share: the Ok/Cancel bar and the full-screen set-up, the
// command and colour-question dispatch, and check-box helpers.
#pragma once

#include "windows.h"

// The parts where the dialogs differ.
struct SettingsDialogHandlers {
  void (*fill)(HWND dialog);              // the controls, once the bar and set-up are done
  void (*read)(HWND dialog);              // Ok: the controls into the records, then saved
  bool (*click)(HWND dialog, int id, HWND control);  // false: not acted on
  HBRUSH (*swatchBrush)(int id);          // the working brush of a colour button, or null
};

// The dialog procedure body: WM_INITDIALOG, WM_COMMAND (1 Ok, 2 Cancel, clicks) and
// WM_CTLCOLORBTN; everything else goes to DefWindowProcW.
INT_PTR RunSettingsDialogMessage(const SettingsDialogHandlers& handlers, HWND dialog, UINT msg,
                                 WPARAM wParam, LPARAM lParam);

bool IsButtonChecked(HWND dialog, int id);
void SetButtonChecked(HWND dialog, int id, bool checked);
