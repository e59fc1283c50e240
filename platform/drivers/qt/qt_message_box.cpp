// MessageBoxW as a QMessageBox.
#include <QMessageBox>
#include <QPushButton>

#include "qt_modal.h"
#include "qt_services.h"

namespace ce::qt {
namespace {

// Position in the list carries meaning in ShowMessageBox: the first entry becomes the default
// button and the last is the answer when no listed button was clicked.
struct ButtonChoice {
  QMessageBox::StandardButton button;
  int id;
};

// The low four bits of `type` pick the set. Any value without a case gets OK alone, so the list is
// never empty and front() and back() stay valid.
std::vector<ButtonChoice> ButtonsFor(UINT type) {
  switch (type & 0xF) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case 2: return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case 3: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case 5: return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default: return {{QMessageBox::Ok, IDOK}};
  }
}

// The icon is the next four bits, independent of the buttons: MB_YESNO | MB_ICONQUESTION is 0x24,
// where 0x4 gives Yes and No and 0x20 the question mark.
QMessageBox::Icon IconFor(UINT type) {
  switch (type & 0xF0) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

}  // namespace

int ShowMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  QMessageBox box(DesktopParentFor(owner));
  box.setIcon(IconFor(type));
  box.setWindowTitle(caption ? QString::fromUtf16(caption) : QStringLiteral("Error"));
  box.setText(text ? QString::fromUtf16(text) : QString());
  std::vector<ButtonChoice> choices = ButtonsFor(type);
  QMessageBox::StandardButtons buttons;
  for (const ButtonChoice& c : choices) buttons |= c.button;
  box.setStandardButtons(buttons);
  box.setDefaultButton(choices.front().button);
  // Escape or the close button means the last choice (Cancel / No), or OK alone.
  box.setEscapeButton(choices.back().button);
  RunModal(box, owner);
  // RunModal's result is not used, as the answer comes from the clicked button. That is null when
  // the box ended without a click, and the last choice's id is then returned.
  QAbstractButton* clicked = box.clickedButton();
  for (const ButtonChoice& c : choices)
    if (clicked && box.standardButton(clicked) == c.button) return c.id;
  return choices.back().id;
}

}  // namespace ce::qt
