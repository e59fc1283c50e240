// Edit fields and combo boxes. Typed text reaches the core when the field is left or
// Enter is pressed; picking an item of the list reaches it at once.
#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <optional>

#include "qt_control_view.h"

namespace ce::qt {

class ComboItems;

// A line edit that hands its text over when left (not when its window merely loses
// the activation) or on Enter, if it differs from what the core holds.
class TypingField : public QLineEdit {
 public:
  TypingField(HWND owner, QWidget* parent);
  void SetCoreText(const QString& text);
  const QString& coreText() const { return coreText_; }
  bool leaving() const { return leaving_; }
  bool uncommitted() const { return text() != (queued_ ? *queued_ : coreText_); }
  // The typed text, now on its way to the core.
  bool TakeTyped(std::u16string* text);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Commit();
  HWND owner_;
  QString coreText_;
  bool leaving_ = false;
  std::optional<QString> queued_;  // typed text handed over, until the core shows it
};

class EditView : public TypingField, public ControlView {
 public:
  EditView(HWND hwnd, QWidget* parent);
  QWidget* widget() override { return this; }
  void ShowState(const WindowInfo& info) override;
  bool TakeUncommittedText(std::u16string* text) override;
};

// `base` with our combo boxes drawn and dropped down as the handheld's: the application's style.
QStyle* WithHandheldCombos(QStyle* base);

class ComboView : public QComboBox, public ControlView {
 public:
  ComboView(HWND hwnd, bool withEdit, QWidget* parent);
  QWidget* widget() override { return this; }
  void ShowState(const WindowInfo& info) override;
  bool TakeUncommittedText(std::u16string* text) override;
  // The height of the edit part; the template's height includes the drop-down.
  static int EditHeight(int templateHeight);
  // The template's full height: the drop-down shows as many items as fit below the edit.
  void SetTemplateHeight(int pixels) { templateHeight_ = pixels; }
  int DropDownRows() const;
  void showPopup() override;
  // The drop-down's list, made and set up on the first call.
  QAbstractItemView* DropDownList() const;
  bool DroppedDown() const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  ComboItems* items_ = nullptr;
  TypingField* field_ = nullptr;
  int templateHeight_ = 0;
  mutable bool dropDownReady_ = false;
};

}  // namespace ce::qt
