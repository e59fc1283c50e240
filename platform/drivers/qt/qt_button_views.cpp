// Push button, check box and radio button widgets.
#include "qt_button_views.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionButton>

#include "qt_geometry.h"
#include "qt_input.h"
#include "qt_paint.h"

#include <algorithm>

namespace ce::qt {
namespace {

// Disabled wins over the colour the core answered, so a disabled control looks disabled even when
// its owner colours the text.
QColor TextPen(const QWidget& w, const ControlPaint& colors, QPalette::ColorRole role) {
  if (!w.isEnabled()) return w.palette().color(QPalette::Disabled, role);
  return colors.text ? *colors.text : w.palette().color(role);
}

// The handheld marks the focus with a dotted frame around the text itself (the desktop
// style fills a tinted box over the whole area, which hides large text).
void DrawFocus(QPainter& painter, QWidget& w, const QRect& area, const QString& text, Qt::Alignment horizontal) {
  if (!w.hasFocus() || text.isEmpty()) return;
  const QFontMetrics metrics(w.font());
  QString lines = text;
  // A Windows line break becomes a single one, so the carriage return is not measured as part of
  // the line.
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  int width = 0, count = 0;
  for (const QString& line : lines.split(u'\n')) width = std::max(width, metrics.horizontalAdvance(line)), ++count;
  // Text larger than the area gets a frame of the area's size: three lines of 16 pixels in an area
  // 30 high give 30, not 48.
  QRect around(0, 0, std::min(area.width(), width), std::min(area.height(), count * metrics.height()));
  around.moveTop(area.top() + (area.height() - around.height()) / 2);
  if (horizontal & Qt::AlignHCenter) around.moveLeft(area.left() + (area.width() - around.width()) / 2);
  else if (horizontal & Qt::AlignRight) around.moveRight(area.right());
  else around.moveLeft(area.left());
  const int pad = std::max(1, ScaledPixels(1));
  // The padding may reach past the widget at its edges; the intersection keeps the frame's sides
  // visible.
  around = around.adjusted(-pad, 0, pad, 0) & w.rect();
  painter.save();
  painter.setPen(QPen(painter.pen().color(), 1, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  // A one-pixel pen draws one pixel beyond the given width and height, so 39 by 15 outlines
  // exactly 40 by 16.
  painter.drawRect(around.adjusted(0, 0, -1, -1));
  painter.restore();
}

// BS_CENTER is BS_LEFT and BS_RIGHT together, so it serves as the mask and as one of the values.
// With neither bit set the fallback applies.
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
  // The button type is a number in the low bits, not a flag, so it is masked out and compared
  // whole.
  bool isDefault = (info.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  // Repaints only on a change, as the core's state may be shown again with nothing new in it.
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
  // Draws the bevel without its label. The face and the text follow, since the bevel would cover
  // them if it came later.
  style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
  // A colour button is a swatch: the answered brush fills its face.
  const int inset = std::max(2, ScaledPixels(3));
  // Leaves the bevel's edge visible around the swatch: with an inset of 3, a button of 100 by 30
  // has a face of 94 by 24.
  QRect face = rect().adjusted(inset, inset, -inset, -inset);
  if (colors.background) painter.fillRect(face, *colors.background);
  painter.setPen(TextPen(*this, colors, QPalette::ButtonText));
  DrawTextLines(painter, face, text(), Qt::AlignHCenter, true);
  DrawFocus(painter, *this, face, text(), Qt::AlignHCenter);
}

CheckView::CheckView(HWND hwnd, bool radio, QWidget* parent)
    : QAbstractButton(parent), ControlView(hwnd), radio_(radio) {
  // Not checkable for Qt: the state shown is the core's alone.
  setCheckable(false);
  // The click is only queued; check_ changes when ShowState brings the core's answer.
  connect(this, &QAbstractButton::clicked, this, [this] { QueueClick(this->hwnd()); });
}

void CheckView::ShowState(const WindowInfo& info) {
  QString text = WithoutMnemonics(QString::fromStdU16String(info.text));
  // The whole style is compared because paintEvent reads the box's side and the text's alignment
  // from it.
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

  // A control lower than the scaled box shrinks the box to its own height, so the mark is not cut
  // off.
  const int box = std::min(ScaledPixels(13), height());
  const int gap = ScaledPixels(4);
  const bool boxAtRight = (style_ & BS_LEFTTEXT) != 0;
  // In a control 100 wide and 20 high, a box of 13 starts at x 0, or at 87 when it stands right,
  // and at y 3.
  QRect indicator(boxAtRight ? width() - box : 0, (height() - box) / 2, box, box);
  QStyleOptionButton option;
  option.initFrom(this);
  option.rect = indicator;
  // The style must not mark the focus on the box; DrawFocus puts it around the text.
  option.state &= ~QStyle::State_HasFocus;
  if (isDown()) option.state |= QStyle::State_Sunken;
  // The third state counts as on, so that a mark is drawn for the palette change below to grey.
  option.state |= check_ == BST_UNCHECKED ? QStyle::State_Off : QStyle::State_On;
  // The handheld's third state is a greyed check mark.
  if (check_ == BST_INDETERMINATE && !radio_)
    option.palette.setColor(QPalette::Text, palette().color(QPalette::Disabled, QPalette::WindowText));
  style()->drawPrimitive(radio_ ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox,
                         &option, &painter, this);

  // With width 100, box 13 and gap 4 the text gets 83 pixels, starting at 0 or at 17.
  QRect textArea = boxAtRight ? QRect(0, 0, width() - box - gap, height())
                              : QRect(box + gap, 0, width() - box - gap, height());
  painter.setPen(TextPen(*this, colors, QPalette::WindowText));
  const Qt::Alignment alignment = ButtonTextAlignment(style_, Qt::AlignLeft);
  DrawTextLines(painter, textArea, text(), alignment, true);
  // Takes the same area and alignment as the text, or the frame would lie beside it.
  DrawFocus(painter, *this, textArea, text(), alignment);
}

}  // namespace ce::qt
