// The panel procedure body both programs share.
#include "panel_frame.h"

#include "app_shell.h"

INT_PTR RunPanelMessage(const PanelHandlers& handlers, HWND panel, UINT msg, WPARAM wParam,
                        LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      return handlers.initDialog(panel);
    case WM_COMMAND:
      return handlers.command(panel, wParam, lParam);
    case WM_APPRUNATTIME:
      handlers.runAtTime(panel);
      return 0;
    case WM_CLOSE:
      // Ends the program as Exit does: tearing down only the panel would leave it running
      // on released records.
      SendMessageW(GetParent(panel), WM_DESTROY, 0, 0);
      return 0;
    case WM_DESTROY:
      handlers.destroy(panel);
      return 0;
    case WM_CTLCOLORSTATIC:
      return reinterpret_cast<INT_PTR>(handlers.staticColor(reinterpret_cast<HDC>(wParam),
                                                            reinterpret_cast<HWND>(lParam),
                                                            gAppSettings));
    case WM_CTLCOLORDLG:
      return reinterpret_cast<INT_PTR>(gAppSettings.BackBrush);
    case WM_ERASEBKGND:
      return 0;
  }
  return DefWindowProcW(panel, msg, wParam, lParam);
}
