// Push button, check box and radio button widgets.
#include "qt_button_views.h"

#include <QPainter>
#include <QStyleOptionButton>

#include "qt_geometry.h"
#include "qt_input.h"
#include "qt_paint.h"

namespace ce::qt {
namespace {

QColor TextPen(const QWidget& w, const ControlPaint& colors, QPalette::ColorRole role) {
  if (!w.isEnabled()) return w.palette().color(QPalette::Disabled, role);
  return colors.text ? *colors.text : w.palette().color(role);
}

void DrawFocus(QPainter& painter, QWidget& w, const QRect& around) {
  if (!w.hasFocus()) return;
  QStyleOptionFocusRect focus;
  focus.initFrom(&w);
  focus.rect = around;
  w.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, &w);
}

Qt::Alignment ButtonTextAlignment(DWORD style, Qt::Alignment fallback) {
  switch (style & BS_CENTER) {
    case BS_LEFT: return Qt::AlignLeft;
    case BS_RIGHT: return Qt::AlignRight;
    case BS_CENTER: return Qt::AlignHCenter;
    default: return fallback;
  }
}

}  // namespace

PushButtonView::PushButtonView(HWND hwnd, QWidget* parent) : QAbstractButton(parent), ControlView(hwnd) {
  connect(this, &QAbstractButton::clicked, this, [this] { QueueClick(this->hwnd()); });
}

void PushButtonView::ShowState(const WindowInfo& info) {
  QString text = WithoutMnemonics(QString::fromStdU16String(info.text));
  bool isDefault = (info.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  if (text != this->text() || isDefault != isDefault_) {
    setText(text);
    isDefault_ = isDefault;
    update();
  }
}

void PushButtonView::paintEvent(QPaintEvent*) {
  ControlPaint colors = AskControlPaint(hwnd());
  QPainter painter(this);
  QStyleOptionButton option;
  option.initFrom(this);
  if (isDown()) option.state |= QStyle::State_Sunken;
  else option.state |= QStyle::State_Raised;
  if (isDefault_) option.features |= QStyleOptionButton::DefaultButton;
  style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
  // A colour button is a swatch: the answered brush fills its face.
  const int inset = std::max(2, ScaledPixels(3));
  QRect face = rect().adjusted(inset, inset, -inset, -inset);
  if (colors.background) painter.fillRect(face, *colors.background);
  painter.setPen(TextPen(*this, colors, QPalette::ButtonText));
  DrawTextLines(painter, face, text(), Qt::AlignHCenter, true);
  DrawFocus(painter, *this, face);
}

CheckView::CheckView(HWND hwnd, bool radio, QWidget* parent)
    : QAbstractButton(parent), ControlView(hwnd), radio_(radio) {
  // Not checkable for Qt: the state shown is the core's alone.
  setCheckable(false);
  connect(this, &QAbstractButton::clicked, this, [this] { QueueClick(this->hwnd()); });
}

void CheckView::ShowState(const WindowInfo& info) {
  QString text = WithoutMnemonics(QString::fromStdU16String(info.text));
  if (text != this->text() || info.check != check_ || info.style != style_) {
    setText(text);
    check_ = info.check;
    style_ = info.style;
    update();
  }
}

void CheckView::paintEvent(QPaintEvent*) {
  ControlPaint colors = AskControlPaint(hwnd());
  QPainter painter(this);
  if (colors.background) painter.fillRect(rect(), *colors.background);

  const int box = std::min(ScaledPixels(13), height());
  const int gap = ScaledPixels(4);
  const bool boxAtRight = (style_ & BS_LEFTTEXT) != 0;
  QRect indicator(boxAtRight ? width() - box : 0, (height() - box) / 2, box, box);
  QStyleOptionButton option;
  option.initFrom(this);
  option.rect = indicator;
  option.state &= ~QStyle::State_HasFocus;
  if (isDown()) option.state |= QStyle::State_Sunken;
  option.state |= check_ == BST_UNCHECKED ? QStyle::State_Off : QStyle::State_On;
  // The handheld's third state is a greyed check mark.
  if (check_ == BST_INDETERMINATE && !radio_)
    option.palette.setColor(QPalette::Text, palette().color(QPalette::Disabled, QPalette::WindowText));
  style()->drawPrimitive(radio_ ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox,
                         &option, &painter, this);

  QRect textArea = boxAtRight ? QRect(0, 0, width() - box - gap, height())
                              : QRect(box + gap, 0, width() - box - gap, height());
  painter.setPen(TextPen(*this, colors, QPalette::WindowText));
  DrawTextLines(painter, textArea, text(), ButtonTextAlignment(style_, Qt::AlignLeft), true);
  if (!text().isEmpty()) DrawFocus(painter, *this, textArea);
}

}  // namespace ce::qt
