// What every widget that shows a core window does.
#pragma once

#include <QWidget>
#include <string>

#include "ce_wm.h"

namespace ce::qt {

class ControlView {
 public:
  explicit ControlView(HWND hwnd) : hwnd_(hwnd) {}
  virtual ~ControlView() = default;
  HWND hwnd() const { return hwnd_; }
  virtual QWidget* widget() = 0;
  // Shows the core's state (text, check, items, selection, enabled). Called with the
  // widget's signals blocked, so showing never reads as a person's input.
  virtual void ShowState(const WindowInfo& info) = 0;
  // Text typed but not yet handed to the core: returns it and counts it as handed over.
  virtual bool TakeUncommittedText(std::u16string* text) { return false; }
  // Children of this window are placed in this widget (dialogs and windows).
  virtual QWidget* childArea() { return nullptr; }

 private:
  HWND hwnd_;
};

}  // namespace ce::qt
