// Static text, icon and group box: controls that only show.
#pragma once

#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QRegion>
#include <QWidget>
#include <optional>
#include <vector>

#include "qt_control_view.h"
#include "qt_paint.h"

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
  // The layout of a text in the control's present font, size and style, made once: a
  // seconds label cycles through sixty texts, and laying one out was most of its repaint.
  struct KeptLayout {
    TextLayout layout;
    std::optional<std::vector<DrawnGlyph>> glyphs;  // shaped only for a text change, never for a paint
  };
  KeptLayout& LayoutOf(const QString& text);
  const std::vector<DrawnGlyph>& GlyphsOf(const QString& text);

  QString text_;
  DWORD style_ = 0;
  QHash<QString, KeptLayout> layouts_;
  QFont layoutFont_;
  QSize layoutSize_;
  DWORD layoutStyle_ = 0;
};

class IconView : public QWidget, public ControlView {
 public:
  IconView(HWND hwnd, QWidget* parent);
  QWidget* widget() override { return this; }
  void ShowState(const WindowInfo& info) override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString name_;   // the icon's image name
  QPixmap image_;  // read at the first paint that needs it, for the side drawn
  int imageSide_ = 0;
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
