// Edit field and combo box widgets.
#include "qt_edit_views.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListView>
#include <QProxyStyle>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyleHints>

#include "qt_combo_items.h"
#include "qt_geometry.h"
#include "qt_input.h"
#include "qt_mirror.h"

namespace ce::qt {
namespace {

int MaxLengthFor(int textLimit) { return textLimit > 0 ? textLimit : 32767; }

// Combo boxes as the handheld draws them, at the desktop scale: an arrow button and a
// frame of the handheld's widths times the scale (the desktop style's own arrow keeps its
// full width and leaves a small box no room for its text), and a list without an edit
// field that drops down below itself like the others, not as a menu laid over the screen
// around the current item. Part of the application's style, answering for our combo boxes
// only (a chooser's keep the desktop's): a style of each box's own costs every box a
// polish at its creation, a twelfth of a start's controls.
class HandheldComboStyle : public QProxyStyle {
 public:
  explicit HandheldComboStyle(QStyle* base) : QProxyStyle(base) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* answer) const override {
    if (hint == SH_ComboBox_Popup && Ours(widget)) return 0;
    return QProxyStyle::styleHint(hint, option, widget, answer);
  }

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_ComboBoxFrameWidth && Ours(widget)) return FrameWidth();
    return QProxyStyle::pixelMetric(metric, option, widget);
  }

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override {
    if (control != CC_ComboBox || !Ours(widget)) return QProxyStyle::subControlRect(control, option, part, widget);
    const QRect box = option->rect;
    const int frame = FrameWidth();
    const int arrow = std::min(ScaledPixels(kArrowHandheldPixels), box.width() / 2);
    switch (part) {
      case SC_ComboBoxFrame:
        return box;
      case SC_ComboBoxArrow:
        return visualRect(option->direction, box,
                          QRect(box.right() + 1 - arrow, box.top(), arrow, box.height()));
      case SC_ComboBoxEditField:
        return visualRect(option->direction, box,
                          QRect(box.left() + frame, box.top() + frame,
                                box.width() - arrow - frame, box.height() - 2 * frame));
      default:
        return QProxyStyle::subControlRect(control, option, part, widget);
    }
  }

 private:
  static constexpr int kArrowHandheldPixels = 11;
  static int FrameWidth() { return std::max(1, ScaledPixels(1)); }
  static bool Ours(const QWidget* widget) { return dynamic_cast<const ComboView*>(widget) != nullptr; }
};

// The caret of a field that has the focus but is not being edited (the panel's first
// field after every start) stays still: a blinking one repaints the field twice a second
// for as long as the window is open. It blinks again, at the desktop's rate, once a person
// types or clicks in the field. Qt keeps one flash time for all fields, and only the
// focused field blinks, so the setting follows the focused field.
void LetCaretBlink(bool blink) {
  static const int desktopFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
  QGuiApplication::styleHints()->setCursorFlashTime(blink ? desktopFlashTime : 0);
}

}  // namespace

TypingField::TypingField(HWND owner, QWidget* parent) : QLineEdit(parent), owner_(owner) {}

void TypingField::SetCoreText(const QString& text) {
  coreText_ = text;
  queued_.reset();
  if (this->text() != text) setText(text);
}

bool TypingField::TakeTyped(std::u16string* typed) {
  if (!uncommitted()) return false;
  queued_ = text();
  *typed = text().toStdU16String();
  return true;
}

void TypingField::Commit() {
  std::u16string typed;
  if (TakeTyped(&typed)) QueueTyping(owner_, typed);
  else ShowCoreStateLater(owner_);
}

void TypingField::focusInEvent(QFocusEvent* event) {
  LetCaretBlink(false);
  QLineEdit::focusInEvent(event);
}

void TypingField::mousePressEvent(QMouseEvent* event) {
  LetCaretBlink(true);
  QLineEdit::mousePressEvent(event);
}

void TypingField::focusOutEvent(QFocusEvent* event) {
  leaving_ = true;
  QLineEdit::focusOutEvent(event);
  leaving_ = false;
  // Fields of other windows (a chooser's) blink as the desktop says.
  LetCaretBlink(true);
  // Another window coming forward (a chooser, a message box) does not leave the field.
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
    Commit();
}

void TypingField::keyPressEvent(QKeyEvent* event) {
  bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!enter) LetCaretBlink(true);
  leaving_ = enter;
  QLineEdit::keyPressEvent(event);
  leaving_ = false;
  if (enter) Commit();
}

EditView::EditView(HWND hwnd, QWidget* parent) : TypingField(hwnd, parent), ControlView(hwnd) {}

void EditView::ShowState(const WindowInfo& info) {
  setMaxLength(MaxLengthFor(info.textLimit));
  Qt::Alignment align = (info.style & ES_CENTER) ? Qt::AlignHCenter
                        : (info.style & ES_RIGHT) ? Qt::AlignRight
                                                  : Qt::AlignLeft;
  setAlignment(align | Qt::AlignVCenter);
  if ((info.style & ES_NUMBER) && !validator())
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
  SetCoreText(QString::fromStdU16String(info.text));
}

bool EditView::TakeUncommittedText(std::u16string* text) { return TakeTyped(text); }

QStyle* WithHandheldCombos(QStyle* base) { return new HandheldComboStyle(base); }

ComboView::ComboView(HWND hwnd, bool withEdit, QWidget* parent) : QComboBox(parent), ControlView(hwnd) {
  // The drop-down (its frame, list view and scroll bars) is made when first asked for:
  // most boxes of a panel are never opened, and each made at once costs its memory for
  // as long as the window is open.
  items_ = new ComboItems(this);
  setModel(items_);  // in place of Qt's general item model, which it deletes
  if (withEdit) {
    field_ = new TypingField(hwnd, this);
    setLineEdit(field_);
    // The handheld neither completes typed text nor adds it to the list.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
  }
  connect(this, &QComboBox::activated, this, [this](int index) {
    // Qt also "activates" a matching item when a typed field is left: that is typing.
    if (field_ && field_->leaving()) return;
    // The pick replaces the field's text, so what Qt wrote there is no typing; the core
    // writes the item's text itself, after telling the owner of the new selection.
    if (field_) {
      const QSignalBlocker blocker(field_);
      field_->SetCoreText(field_->coreText());
    }
    QueuePick(this->hwnd(), index);
  });
}

int ComboView::EditHeight(int templateHeight) {
  return std::min(templateHeight, DialogUnitsToPixels(RECT{0, 0, 0, kComboEditUnits}).height());
}

QAbstractItemView* ComboView::DropDownList() const {
  QAbstractItemView* list = view();
  if (!dropDownReady_) {
    dropDownReady_ = true;
    // Long items are cut at the list's edge, not shortened with dots in their middle.
    list->setTextElideMode(Qt::ElideNone);
    // Every item is a line of text in one font: one row's size serves for all (Qt measures
    // each of a hundred items otherwise, at every change of the list).
    if (auto* rows = qobject_cast<QListView*>(list)) rows->setUniformItemSizes(true);
  }
  return list;
}

bool ComboView::DroppedDown() const {
  // Asked by accessibility for every box: a list never made is not shown.
  return dropDownReady_ && view()->isVisible();
}

void ComboView::changeEvent(QEvent* event) {
  // Qt makes the drop-down at every change of the box's font to hand the font on; one made
  // later inherits the box's font as it is then.
  if (event->type() == QEvent::FontChange && !dropDownReady_) {
    QWidget::changeEvent(event);
    return;
  }
  QComboBox::changeEvent(event);
}

int ComboView::DropDownRows() const {
  const int dropDown = templateHeight_ - height();
  QAbstractItemView* list = DropDownList();
  const int row = std::max(1, list->sizeHintForRow(0) > 0 ? list->sizeHintForRow(0) : fontMetrics().height());
  return std::max(1, dropDown / row);
}

void ComboView::showPopup() {
  setMaxVisibleItems(DropDownRows());
  // The drop-down is as wide as its longest item, never narrower than the box.
  QAbstractItemView* list = DropDownList();
  const int scrollBar = count() > maxVisibleItems() ? list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
  list->setMinimumWidth(std::max(width(), list->sizeHintForColumn(0) + scrollBar + 2 * list->frameWidth()));
  QComboBox::showPopup();
}

void ComboView::ShowState(const WindowInfo& info) {
  items_->Show(info.items);
  if (currentIndex() != info.curSel) setCurrentIndex(info.curSel);
  if (field_) {
    field_->setMaxLength(MaxLengthFor(info.textLimit));
    field_->SetCoreText(QString::fromStdU16String(info.text));
  }
}

bool ComboView::TakeUncommittedText(std::u16string* text) { return field_ && field_->TakeTyped(text); }

}  // namespace ce::qt
