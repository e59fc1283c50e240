// The widgets that show the core's windows: one per window, made when the core creates
// the window and shown again from GetWindowInfo whenever the core says it changed. The
// core's state is the only truth; a widget keeps nothing the core does not hold.
#pragma once

#include <QWidget>
#include <string>

#include "ce_driver.h"

namespace ce::qt {

void OnWindowChanged(HWND hwnd, WindowChange what);
// Re-reads the window from the core and shows it (no-op for an unknown window).
void ShowCoreState(HWND hwnd);
void ShowCoreStateLater(HWND hwnd);
// Shows the changes held back to be shown once per batch (combo boxes being filled).
// Every wait for events starts with it, before Qt paints.
void ShowPendingChanges();

// The widget showing `hwnd` (its desktop window for a top-level), or nullptr.
QWidget* WidgetOf(HWND hwnd);
// The desktop window that holds `hwnd`, or nullptr.
QWidget* DesktopWindowOf(HWND hwnd);
// Brings a desktop window up: out of the taskbar if minimised, raised, activated.
void BringForward(QWidget* window);
// An edit or combo edit in the window of `target` holding typed text the core lacks.
bool UncommittedTyping(HWND target, HWND* edit, std::u16string* text);

// Drops every widget (the driver's shutdown, or a test between cases).
void ForgetAllWindows();

}  // namespace ce::qt
