// The frame of the settings dialogs: bar, set-up, Ok and Cancel, colour answers.
#include "settings_dialog_frame.h"

#include "aygshell.h"
#include "menu_bar.h"
#include "settings.h"

namespace {

// One settings dialog is open at a time (they are modal over the panel).
HWND DialogMenuBar = nullptr;

void Finish(HWND dialog, INT_PTR result) {
  DestroyWindow(DialogMenuBar);
  DialogMenuBar = nullptr;
  EndDialog(dialog, result);
}

}  // namespace

INT_PTR RunSettingsDialogMessage(const SettingsDialogHandlers& handlers, HWND dialog, UINT msg,
                                 WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      DialogMenuBar = CreateDialogMenuBar(dialog);
      InitFullScreenDialog(dialog);
      handlers.fill(dialog);
      return TRUE;  // the system sets the focus
    }

    case WM_COMMAND: {
      int id = LOWORD(wParam);
      // The bar's buttons, the Done button and Enter come with any notification code.
      if (id == IDOK) {
        handlers.read(dialog);
        SaveOptions(gAppSettings);
        Finish(dialog, IDOK);
        return 0;
      }
      if (id == IDCANCEL) {
        Finish(dialog, IDCANCEL);
        return 0;
      }
      if (HIWORD(wParam) == BN_CLICKED) {
        HWND control = lParam ? reinterpret_cast<HWND>(lParam) : GetDlgItem(dialog, id);
        if (handlers.click(dialog, id, control)) return 0;
      }
      break;
    }

    case WM_CTLCOLORBTN: {
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      if (HBRUSH brush = handlers.swatchBrush(GetDlgCtrlID(reinterpret_cast<HWND>(lParam))))
        return reinterpret_cast<INT_PTR>(brush);
      break;
    }
  }
  return DefWindowProcW(dialog, msg, wParam, lParam);
}

bool IsButtonChecked(HWND dialog, int id) {
  return SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetButtonChecked(HWND dialog, int id, bool checked) {
  SendDlgItemMessageW(dialog, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}
