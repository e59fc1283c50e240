// The panel procedure body both programs share: which message goes to which part, the
// close that ends the program, and the colour answers.
#pragma once

#include "settings.h"
#include "windows.h"

// The parts where the panels differ.
struct PanelHandlers {
  BOOL (*initDialog)(HWND panel);
  INT_PTR (*command)(HWND panel, WPARAM wParam, LPARAM lParam);
  void (*runAtTime)(HWND panel);  // WM_APPRUNATTIME
  void (*destroy)(HWND panel);
  HBRUSH (*staticColor)(HDC dc, HWND control, const AppSettings& settings);
};

// WM_INITDIALOG, WM_COMMAND, WM_APPRUNATTIME, WM_CLOSE, WM_DESTROY, the colour questions and
// WM_ERASEBKGND; everything else goes to DefWindowProcW.
INT_PTR RunPanelMessage(const PanelHandlers& handlers, HWND panel, UINT msg, WPARAM wParam,
                        LPARAM lParam);
