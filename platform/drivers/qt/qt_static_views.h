// Static text, icon and group box: controls that only show.
#pragma once

#include <QFont>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

#include "qt_control_view.h"

namespace ce::qt {

class StaticTextView : public QWidget, public ControlView {
 public:
  StaticTextView(HWND hwnd, QWidget* parent);
  QWidget* widget() override { return this; }
  void ShowState(const WindowInfo& info) override;
  QString text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString text_;
  DWORD style_ = 0;
  // Where text_ was last drawn (see ShowState), for the font and size it was measured in.
  QRegion shownArea_;
  QSize shownAreaSize_;
  QFont shownAreaFont_;
  bool shownAreaValid_ = false;
};

class IconView : public QWidget, public ControlView {
 public:
  IconView(HWND hwnd, QWidget* parent);
  QWidget* widget() override { return this; }
  void ShowState(const WindowInfo& info) override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QPixmap image_;
};

class GroupBoxView : public QWidget, public ControlView {
 public:
  GroupBoxView(HWND hwnd, QWidget* parent);
  QWidget* widget() override { return this; }
  void ShowState(const WindowInfo& info) override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString text_;
};

}  // namespace ce::qt
