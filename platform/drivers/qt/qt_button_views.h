// Push buttons, check boxes and radio buttons. A click only reports the click: the check
// state changes when the core says so, which is how manual check boxes must behave and
// keeps auto check boxes and radio groups under the core's rules.
#pragma once

#include <QAbstractButton>

#include "qt_control_view.h"

namespace ce::qt {

class PushButtonView : public QAbstractButton, public ControlView {
 public:
  PushButtonView(HWND hwnd, QWidget* parent);
  QWidget* widget() override { return this; }
  void ShowState(const WindowInfo& info) override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  bool isDefault_ = false;
};

class CheckView : public QAbstractButton, public ControlView {
 public:
  CheckView(HWND hwnd, bool radio, QWidget* parent);
  QWidget* widget() override { return this; }
  void ShowState(const WindowInfo& info) override;
  int check() const { return check_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  bool radio_;
  int check_ = BST_UNCHECKED;
  DWORD style_ = 0;
};

}  // namespace ce::qt
