// Qt dialogs run modally on the core's message loop.
#include "qt_modal.h"

#include "ce_driver.h"
#include "ce_wm.h"
#include "qt_mirror.h"

namespace ce::qt {

QWidget* DesktopParentFor(HWND owner) {
  if (QWidget* w = owner ? DesktopWindowOf(owner) : nullptr) return w;
  HWND active = ActiveWindow();
  return active ? DesktopWindowOf(active) : nullptr;
}

int RunModal(QDialog& dialog, HWND owner) {
  bool finished = false;
  int result = QDialog::Rejected;
  // Disconnected on return: a dialog shown again (a chooser after a refused file) must not
  // reach this call's finished locals.
  const QMetaObject::Connection ending = QObject::connect(&dialog, &QDialog::finished, &dialog, [&](int code) {
    finished = true;
    result = code;
    // Let GetMessageW see that something happened.
    PostMessageW(owner && IsWindow(owner) ? owner : ActiveWindow(), WM_NULL, 0, 0);
  });
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  dialog.activateWindow();
  ModalLoopScope scope;
  MSG msg{};
  while (!finished) {
    // The program ends on a signal: the chooser or box is cancelled, as its Cancel would.
    if (EndRequested()) {
      dialog.reject();
      break;
    }
    if (!GetMessageW(&msg, nullptr, 0, 0)) {
      // The program is ending: close the chooser and leave the quit for the outer loop.
      PostQuitMessage(int(msg.wParam));
      dialog.reject();
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  QObject::disconnect(ending);
  dialog.hide();
  return result;
}

}  // namespace ce::qt
