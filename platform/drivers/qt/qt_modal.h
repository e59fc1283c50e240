// Shows a Qt dialog modally while the core's messages keep flowing, as the handheld's
// choosers and message box run a modal loop that still dispatches the owner's timers.
#pragma once

#include <QDialog>

#include "windows.h"

namespace ce::qt {

// Returns the dialog's result (QDialog::Accepted / Rejected or a button's code).
int RunModal(QDialog& dialog, HWND owner);
// The desktop window to place a chooser over: that of `owner`, else the active one.
QWidget* DesktopParentFor(HWND owner);

}  // namespace ce::qt
