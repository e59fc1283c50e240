// Windows and dialogs: a desktop window for each top-level window of the core, and a
// surface for a child dialog (the panel) or a child window.
#pragma once

#include <QWidget>

#include "qt_control_view.h"

namespace ce::qt {

// What a start owes once its first frame is out (the sound server's connection, the
// messages the core held for the frame); done once, at the first paint or at the bound.
void DoFirstFrameWork();
inline constexpr int kFirstFrameBoundMs = 2000;

class MenuStrip;

// Paints a dialog's background as its owner answers WM_CTLCOLORDLG; children sit on it.
class Surface : public QWidget, public ControlView {
 public:
  Surface(HWND hwnd, bool isDialog, QWidget* parent);
  QWidget* widget() override { return this; }
  void ShowState(const WindowInfo& info) override {}
  QWidget* childArea() override { return this; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  bool isDialog_;
};

class TopWindow : public QWidget, public ControlView {
 public:
  TopWindow(const WindowInfo& info, QWidget* ownerWindow);
  QWidget* widget() override { return this; }
  void ShowState(const WindowInfo& info) override;
  QWidget* childArea() override;
  MenuStrip* strip() { return strip_; }
  // Places and sizes the window: the work area for the frame and full-screen dialogs
  // (over the frame), the template's size centred on the owner otherwise.
  void PlaceFor(const WindowInfo& info);
  QRect contentRect() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent*) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  // The view of the control with the keyboard, else this window.
  HWND KeyboardTarget() const;
  Surface* content_;
  MenuStrip* strip_;
  bool coversWorkArea_ = false;
  bool altAlone_ = false;  // Alt is down and no other key came since
};

}  // namespace ce::qt
