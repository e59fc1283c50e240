// A person's input on the widgets reaches the core as the handheld's messages, in its
// order; menu bars, the Done button and modal loops.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QStyleHints>
#include <QLineEdit>
#include <QCursor>
#include <QFontInfo>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include <unistd.h>

#include "aygshell.h"
#include "qt_button_views.h"
#include "qt_edit_views.h"
#include "qt_geometry.h"
#include "qt_menu_strip.h"
#include "qt_mnemonics.h"
#include "qt_mirror.h"
#include "qt_test_support.h"

using namespace qttest;
using ce::qt::CheckView;
using ce::qt::ComboView;
using ce::qt::EditView;

namespace {

// The core, the recorder and QApplication live for the whole process, so each case opens its own
// controls dialog and TearDown removes whatever windows it left. The teardown also runs after a
// failed ASSERT, so a broken case does not hand its windows or notifications to the next one.
class QtInput : public testing::Test {
 protected:
  void TearDown() override { DestroyAll(); }
};

// Keeps the order of arrival, so comparing the result with a whole vector checks order and number
// at once. It covers everything since `seen` was last cleared, which is why cases clear it right
// before the input under test.
std::vector<int> CodesFor(int id) {
  std::vector<int> codes;
  for (const Notification& n : Recorded().seen)
    if (n.id == id) codes.push_back(n.code);
  return codes;
}

// Points into the recorder's own list: it must be used before `seen` is cleared or another
// notification arrives.
const Notification* First(int id, int code) {
  for (const Notification& n : Recorded().seen)
    if (n.id == id && n.code == code) return &n;
  return nullptr;
}

// Asks the core and not the widget, so a test can tell text a person has only typed from text the
// program can already read. Text beyond 127 characters is cut.
std::u16string TextOf(HWND dialog, int id) {
  WCHAR text[128] = {};
  GetDlgItemTextW(dialog, id, text, 128);
  return text;
}

// Searches all tool buttons below the desktop window by their exact text; null if the window has
// no desktop window or no button has that label. Look the button up again after changing the bar
// rather than keeping an older pointer.
QToolButton* StripButton(HWND window, const QString& label) {
  QWidget* top = ce::qt::DesktopWindowOf(window);
  if (!top) return nullptr;
  for (QToolButton* b : top->findChildren<QToolButton*>())
    if (b->text() == label) return b;
  return nullptr;
}

// Gives `owner` menu bar `barId` of the test resources; the bar's handle, or nullptr.
HWND AddMenuBar(HWND owner, UINT barId) {
  SHMENUBARINFO info{};
  info.cbSize = 36;
  info.hwndParent = owner;
  info.nToolBarId = barId;
  info.hInstRes = GetModuleHandleW(nullptr);
  // The handle is an output of the call, so it is read only when the call reports success.
  return SHCreateMenuBar(&info) ? info.hwndMB : nullptr;
}

// Calls `act` from Qt's event loop once `ready` holds: the way a person answers a window
// that a blocking call has opened.
void WhenReady(std::function<bool()> ready, std::function<void()> act) {
  // Call this before the blocking call, since nothing after that runs until the window has been
  // answered. The timer hangs on the application and not on a window, because the window it waits
  // for need not exist yet.
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, ready, act] {
    // Not ready yet: the next tick, 5 ms later, asks again, with no limit on the number of tries.
    if (!ready()) return;
    // Stopped before `act` runs, because `act` may enter an event loop of its own, where a timer
    // still running would call it a second time. The deletion is deferred because this code runs
    // inside the timer's own signal.
    timer->stop();
    timer->deleteLater();
    act();
  });
  timer->start(5);
}

void TypeInto(QLineEdit* field, const QString& text) {
  field->setFocus();
  // With everything selected, the first key replaces the old text instead of adding to it: "start"
  // becomes "12:30", not "start12:30".
  field->selectAll();
  QTest::keyClicks(field, text);
}

}  // namespace

TEST_F(QtInput, ClicksReportTheClickAndTheCoreDecidesTheState) {
  HWND dialog = ShowControlsDialog();
  struct Case {
    int id;
    int stateAfterClick;  // what the core makes of one click
  };
  // The auto check box turns itself on; the manual three-state one only reports.
  for (Case c : {Case{kAutoCheck, BST_CHECKED}, Case{kManualThreeState, BST_UNCHECKED}, Case{kRadioB, BST_CHECKED}}) {
    SCOPED_TRACE(c.id);
    // Drops what opening the dialog or the previous row recorded, so that the list below holds
    // this click alone.
    Recorded().seen.clear();
    auto* view = ViewOf<CheckView>(dialog, c.id);
    QTest::mouseClick(view, Qt::LeftButton);
    Pump();
    // Comparing the whole list also fails on a click reported twice or on an extra code from the
    // same control.
    EXPECT_EQ(CodesFor(c.id), std::vector<int>{BN_CLICKED});
    EXPECT_EQ(int(IsDlgButtonChecked(dialog, c.id)), c.stateAfterClick);
    // Core and widget are checked separately: a widget that toggled itself would differ here for
    // the manual box, which must stay unchecked after its click.
    EXPECT_EQ(view->check(), c.stateAfterClick);
  }
  // The manual box shows the third state once the program sets it.
  CheckDlgButton(dialog, kManualThreeState, BST_INDETERMINATE);
  Pump();
  QTest::mouseClick(ViewOf<CheckView>(dialog, kManualThreeState), Qt::LeftButton);
  Pump();
  // The click leaves the third state alone, as only the program changes a BS_3STATE box. Qt's own
  // cycle of states would have moved on.
  EXPECT_EQ(ViewOf<CheckView>(dialog, kManualThreeState)->check(), BST_INDETERMINATE);
  // A disabled button takes no click.
  Recorded().seen.clear();
  QTest::mouseClick(WidgetOfControl(dialog, kDisabledButton), Qt::LeftButton);
  Pump();
  EXPECT_TRUE(CodesFor(kDisabledButton).empty());
}

TEST_F(QtInput, PickingAnItemSendsSelChangeBeforeTheTextFollows) {
  HWND dialog = ShowControlsDialog();
  for (int id : {kComboList, kComboEdit}) {
    SCOPED_TRACE(id);
    Recorded().seen.clear();
    std::u16string before = TextOf(dialog, id);
    // ShowControlsDialog selects item 0 of 2 in the list and item 1 of 3 in the editable box, so
    // both have one more item below for the Down key to reach.
    int selBefore = int(SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0));
    auto* combo = ViewOf<ComboView>(dialog, id);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    Pump();
    const Notification* change = First(id, CBN_SELCHANGE);
    ASSERT_NE(change, nullptr);
    // Selection and text were read by RecordingDialogProc while it handled the notification, not
    // now. For kComboEdit that means selection 2 with the text still "01"; only afterwards does
    // the text become "02".
    EXPECT_EQ(change->selectionThen, selBefore + 1);
    EXPECT_EQ(change->textThen, before) << "the edit still holds the old text";
    WCHAR item[32] = {};
    SendDlgItemMessageW(dialog, id, CB_GETLBTEXT, selBefore + 1, reinterpret_cast<LPARAM>(item));
    // By now the pump has finished, so the core's text and the widget's must both be the new item.
    EXPECT_EQ(TextOf(dialog, id), std::u16string(item));
    EXPECT_EQ(combo->currentText(), QString::fromStdU16String(item));
  }
}

TEST_F(QtInput, TypedTextReachesTheCoreWhenEnterIsPressedOrAButtonIsClicked) {
  HWND dialog = ShowControlsDialog();
  struct Case {
    int id;
    QString typed;
    bool enter;
  };
  // The rows share one dialog, so each starts from what the previous one left: the edit still
  // holds "12:30" when "late" is typed, and the combo holds "05" when "02" is typed.
  const Case cases[] = {
      {kEdit, QStringLiteral("12:30"), true},
      {kComboEdit, QStringLiteral("05"), true},
      {kComboEdit, QStringLiteral("02"), true},  // equal to an item: still typing, not a pick
      {kEdit, QStringLiteral("late"), false},    // handed over before the click it precedes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    Recorded().seen.clear();
    // Both kinds end up as a QLineEdit: the edit view is one itself, while the combo is typed into
    // through its inner field.
    QLineEdit* field = c.id == kEdit ? static_cast<QLineEdit*>(ViewOf<EditView>(dialog, c.id))
                                     : static_cast<QComboBox*>(ViewOf<ComboView>(dialog, c.id))->lineEdit();
    ASSERT_NE(field, nullptr);
    TypeInto(field, c.typed);
    Pump();
    // Checked after a pump, so a notification that was merely late would show up too.
    EXPECT_TRUE(CodesFor(c.id).empty()) << "nothing is told while the person types";
    // Without Enter, the click on another control takes the focus from the field, and that has to
    // hand the text over.
    if (c.enter) QTest::keyClick(field, Qt::Key_Return);
    else QTest::mouseClick(WidgetOfControl(dialog, kSwatch), Qt::LeftButton);
    Pump();
    EXPECT_EQ(TextOf(dialog, c.id), c.typed.toStdU16String());
    // Typing "02" gives the text of item 2, but the program must not be told of a selection the
    // person never made.
    EXPECT_EQ(First(c.id, CBN_SELCHANGE), nullptr);
    if (!c.enter) {
      ASSERT_FALSE(Recorded().seen.empty());
      // First the edit's notification, last the button's: a program that reads the edit while
      // handling the click already finds "late".
      EXPECT_EQ(Recorded().seen.back().id, kSwatch);
      EXPECT_EQ(Recorded().seen.front().id, kEdit);
    }
  }
}

TEST_F(QtInput, AFocusedFieldsCaretBlinksOnlyWhileAPersonEditsIt) {
  HWND dialog = ShowControlsDialog();
  // The flash time is one setting for the whole application, not one per field, and 0 means a
  // steady caret. So the driver has to change it as the focus and the editing move.
  auto blinks = [] { return QGuiApplication::styleHints()->cursorFlashTime() > 0; };
  QLineEdit* comboField = static_cast<QComboBox*>(ViewOf<ComboView>(dialog, kComboEdit))->lineEdit();
  QLineEdit* edit = ViewOf<EditView>(dialog, kEdit);
  // The tab reason gives the field the focus without a click, which would already count as
  // editing.
  comboField->setFocus(Qt::TabFocusReason);
  Pump();
  ASSERT_TRUE(comboField->hasFocus());
  EXPECT_FALSE(blinks()) << "focus alone, as after a start";
  // A single key is enough to turn the blinking on.
  QTest::keyClicks(comboField, QStringLiteral("1"));
  EXPECT_TRUE(blinks()) << "typing";
  // Moving on must switch the blinking off again, although the previous field was being edited.
  edit->setFocus(Qt::TabFocusReason);
  Pump();
  EXPECT_FALSE(blinks()) << "the next field, not yet edited";
  QTest::mouseClick(edit, Qt::LeftButton);
  EXPECT_TRUE(blinks()) << "clicked into";
  // The button takes the focus, so the last check sees the setting with neither the edit nor the
  // combo's field focused.
  QTest::mouseClick(WidgetOfControl(dialog, kSwatch), Qt::LeftButton);
  Pump();
  EXPECT_TRUE(blinks()) << "no field of ours has the focus: the desktop's setting";
}

TEST_F(QtInput, MenuBarButtonsAndDropDownsSendTheirCommands) {
  HWND dialog = ShowControlsDialog();
  const HWND bar = AddMenuBar(dialog, kMainBar);
  ASSERT_NE(bar, nullptr);
  Pump();
  QToolButton* file = StripButton(dialog, QStringLiteral("File"));
  QToolButton* tool = StripButton(dialog, QStringLiteral("Tool"));
  QToolButton* go = StripButton(dialog, QStringLiteral("Go..."));
  ASSERT_TRUE(file && tool && go);
  EXPECT_TRUE(file->isVisible());
  // The strip lies along the bottom of the window, below the dialog's 156 units.
  QWidget* top = ce::qt::DesktopWindowOf(dialog);
  EXPECT_GE(file->mapTo(top, QPoint(0, 0)).y(), top->height() - ce::qt::MenuBarPixels());

  SendMessageW(bar, TB_ENABLEBUTTON, kToolButton, FALSE);
  Pump();
  tool = StripButton(dialog, QStringLiteral("Tool"));
  EXPECT_FALSE(tool->isEnabled());

  Recorded().seen.clear();
  QTest::mouseClick(StripButton(dialog, QStringLiteral("Go...")), Qt::LeftButton);
  Pump();
  EXPECT_EQ(CodesFor(int(kGoButton)).size(), 1u);

  // The drop-down is read from the core when it opens: check marks, separators, greying.
  TBBUTTONINFOW button{};
  button.cbSize = sizeof(button);
  button.dwMask = TBIF_LPARAM;
  SendMessageW(bar, TB_GETBUTTONINFO, kFileButton, reinterpret_cast<LPARAM>(&button));
  HMENU fileMenu = reinterpret_cast<HMENU>(button.lParam);
  CheckMenuItem(fileMenu, kLockCommand, MF_BYCOMMAND | MF_CHECKED);
  EnableMenuItem(fileMenu, kExitCommand, MF_BYCOMMAND | MF_GRAYED);
  QMenu* menu = ce::qt::BarMenu(StripButton(dialog, QStringLiteral("File")));
  ASSERT_NE(menu, nullptr);
  emit menu->aboutToShow();
  QList<QAction*> actions = menu->actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_EQ(actions[0]->text(), QStringLiteral("Lock"));
  EXPECT_TRUE(actions[0]->isChecked());
  EXPECT_TRUE(actions[1]->isSeparator());
  EXPECT_FALSE(actions[2]->isEnabled());
  Recorded().seen.clear();
  actions[0]->trigger();
  Pump();
  EXPECT_EQ(CodesFor(int(kLockCommand)).size(), 1u);

  // It opens upwards from the bar, whatever room the screen has below, in the bar's font.
  menu->popup(QPoint(0, 0));
  Pump();
  ASSERT_TRUE(menu->isVisible());
  QToolButton* fileButton = StripButton(dialog, QStringLiteral("File"));
  EXPECT_LE(menu->geometry().bottom(), fileButton->mapToGlobal(QPoint(0, 0)).y());
  EXPECT_EQ(menu->geometry().left(), fileButton->mapToGlobal(QPoint(0, 0)).x());
  EXPECT_EQ(QFontInfo(menu->font()).pixelSize(), QFontInfo(fileButton->font()).pixelSize());
  // Closed with the cursor elsewhere (a command's dialog took it): the button is not left raised.
  fileButton->setAttribute(Qt::WA_UnderMouse, true);
  QCursor::setPos(fileButton->mapToGlobal(QPoint(0, -200)));
  menu->hide();
  Pump();
  EXPECT_FALSE(fileButton->underMouse());
}

namespace {

// Counted by the owner's timer and read by DoneDialogProc, which ends the dialog at 3. Set it to 0
// before starting that timer, or ticks from earlier would end the dialog at once.
int g_ownerTicks = 0;
void CountOwnerTick(HWND, UINT, UINT_PTR, DWORD) { ++g_ownerTicks; }

// Serves two cases through lParam: with 0 the dialog stays open until OK or Cancel is pressed,
// with 1 it polls the owner's ticks on a timer of its own and ends with IDCANCEL.
INT_PTR DoneDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      SHINITDLGINFO init{SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
      SHInitDialog(&init);
      if (lParam) SetTimer(dialog, 1, 5, nullptr);
      return TRUE;
    }
    case WM_TIMER:
      // Ends once the owner's own timer has gone on firing while this dialog is open.
      if (g_ownerTicks >= 3) EndDialog(dialog, IDCANCEL);
      return TRUE;
    case WM_COMMAND:
      // The id given to EndDialog becomes the result of DialogBoxParamW, so the caller can see
      // which command closed the dialog.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
      return TRUE;
  }
  return FALSE;
}

}  // namespace

TEST_F(QtInput, DoneButtonEndsAFullScreenDialogOverItsOwnerWithIdOk) {
  HWND owner = ShowControlsDialog();
  QRect ownerArea = ce::qt::DesktopWindowOf(owner)->geometry();
  QRect shownAt;
  // Until the modal dialog is up the active window can still be the owner, which has no OK button;
  // the lookup then gives null and the wait goes on.
  WhenReady([] { return StripButton(ce::ActiveWindow(), QStringLiteral("OK")) &&
                        StripButton(ce::ActiveWindow(), QStringLiteral("OK"))->isVisible(); },
            [&shownAt] {
              HWND dialog = ce::ActiveWindow();
              // Taken before the click, because the click ends the dialog and its desktop window
              // with it.
              shownAt = ce::qt::DesktopWindowOf(dialog)->geometry();
              QTest::mouseClick(StripButton(dialog, QStringLiteral("OK")), Qt::LeftButton);
            });
  // Returns only after the click armed above, so `shownAt` is filled in by the time it is checked.
  INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCE(kModalDialog), owner, DoneDialogProc, 0);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(shownAt.size(), ce::qt::WorkAreaSize());
  // A full-screen dialog takes the owner's place on the desktop, not a position of its own.
  EXPECT_EQ(shownAt.topLeft(), ownerArea.topLeft());
}

TEST_F(QtInput, ModalDialogLoopKeepsTheOwnersTimersRunning) {
  HWND owner = ShowControlsDialog();
  g_ownerTicks = 0;
  SetTimer(owner, 7, 5, CountOwnerTick);
  // Nobody presses anything here. The dialog closes only once both timers are served by its modal
  // loop; if the owner's stood still, this call would not return.
  INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCE(kModalDialog), owner, DoneDialogProc, 1);
  KillTimer(owner, 7);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_GE(g_ownerTicks, 3);
}

namespace {

INT_PTR g_modalOverMenu = 0;
// A timer that runs a modal dialog of the core while a drop-down is open; the dialog
// ends once the owner's timer has fired three more times, and the program then ends.
void OpenModalOverTheMenu(HWND owner, UINT, UINT_PTR id, DWORD) {
  KillTimer(owner, id);
  g_ownerTicks = 0;
  g_modalOverMenu = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCE(kModalDialog), owner, DoneDialogProc, 1);
  PostQuitMessage(6);
}

// Opens the File drop-down of `dialog` from the keyboard, calls `act` once it is open,
// and runs the program's loop until its quit; returns the quit's code. Should the core
// not be served, the menu is closed after a while and the code is 99.
WPARAM RunWithFileMenuOpen(HWND dialog, std::function<void()> act) {
  QMenu* file = ce::qt::BarMenu(StripButton(dialog, QStringLiteral("File")));
  WhenReady([file] { return file->isVisible(); }, std::move(act));
  QTimer::singleShot(5000, file, [file] {
    if (file->isVisible()) file->hide();
    PostQuitMessage(99);
  });
  QTest::keyClick(ce::qt::DesktopWindowOf(dialog), Qt::Key_F10);
  MSG msg{};
  while (GetMessageW(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return msg.wParam;
}

}  // namespace

// A drop-down runs an event loop of Qt's own while it is open: the core's timers, posted
// messages and watched descriptors go on being served there, and a quit closes it and
// reaches the program's loop. A timer may run a modal dialog of the core from there: it
// takes the focus, which closes the menu, and the owner's timers go on under it.
TEST_F(QtInput, AnOpenDropDownKeepsTheCoreServed) {
  HWND dialog = ShowControlsDialog();
  ASSERT_NE(AddMenuBar(dialog, kMainBar), nullptr);
  Pump();
  QMenu* file = ce::qt::BarMenu(StripButton(dialog, QStringLiteral("File")));
  ASSERT_NE(file, nullptr);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  bool readWhileOpen = false;
  ce::WatchDescriptor(fds[0], [&] {
    char c = 0;
    if (read(fds[0], &c, 1) == 1) readWhileOpen = file->isVisible();
  });
  constexpr int kPosted = 4242;
  g_ownerTicks = 0;
  SetTimer(dialog, 7, 5, CountOwnerTick);
  Recorded().seen.clear();
  bool servedWhileOpen = false;
  const WPARAM quit = RunWithFileMenuOpen(dialog, [&] {
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(kPosted, BN_CLICKED), 0);
    g_ownerTicks = 0;
    WhenReady([&] { return readWhileOpen && !CodesFor(kPosted).empty() && g_ownerTicks >= 3; }, [&] {
      servedWhileOpen = file->isVisible();
      PostQuitMessage(5);
    });
  });
  EXPECT_TRUE(servedWhileOpen) << "timer, posted message or descriptor not served under the open menu";
  EXPECT_EQ(quit, 5u) << "the quit did not close the menu and reach the program's loop";
  EXPECT_FALSE(file->isVisible());

  g_modalOverMenu = 0;
  EXPECT_EQ(RunWithFileMenuOpen(dialog, [dialog] { SetTimer(dialog, 8, 20, OpenModalOverTheMenu); }), 6u);
  EXPECT_EQ(g_modalOverMenu, IDCANCEL) << "the modal dialog did not end by the owner's timer";
  EXPECT_FALSE(file->isVisible());

  KillTimer(dialog, 7);
  ce::UnwatchDescriptor(fds[0]);
  Pump();
  close(fds[0]);
  close(fds[1]);
}

TEST_F(QtInput, ClosingADesktopWindowAsksTheCore) {
  HWND dialog = ShowControlsDialog();
  // Only a request: the desktop window passes it on as WM_CLOSE, and since RecordingDialogProc
  // does not handle that message, the default answer arrives as a command.
  ce::qt::DesktopWindowOf(dialog)->close();
  Pump();
  // The dialog's default answer to WM_CLOSE is IDCANCEL.
  EXPECT_EQ(CodesFor(IDCANCEL).size(), 1u);
}

namespace {

// A modal dialog with an edit: with `lParam` set it has the Ok/Cancel bar (a Cancel),
// else only the Done button. What was typed when the dialog ended is kept.
std::u16string g_typedAtEnd;

INT_PTR KeysDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      SHINITDLGINFO init{SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
      SHInitDialog(&init);
      // This bar is what gives the dialog an IDCANCEL command, and so what makes Esc work in it.
      if (lParam) AddMenuBar(dialog, kOkCancelBar);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        // Read before EndDialog, as the edit is gone by the time DialogBoxParamW has returned.
        g_typedAtEnd = TextOf(dialog, kEdit);
        EndDialog(dialog, LOWORD(wParam));
      }
      return TRUE;
  }
  return FALSE;
}

}  // namespace

TEST_F(QtInput, EnterAndEscapeGoThroughTheDialogManager) {
  HWND owner = ShowControlsDialog();
  struct Case {
    const char* what;
    bool withCancel;
    std::vector<Qt::Key> keys;  // pressed in the edit field, after typing "42"
    INT_PTR result;
  };
  // In the last row Esc must leave the dialog open for the Enter that follows. Had Esc closed it,
  // the result would be IDCANCEL instead of IDOK.
  const Case cases[] = {
      {"Enter is OK, and what was typed is the dialog's first", false, {Qt::Key_Return}, IDOK},
      {"Esc is Cancel where the dialog has one", true, {Qt::Key_Escape}, IDCANCEL},
      {"without a Cancel, Esc does nothing", false, {Qt::Key_Escape, Qt::Key_Enter}, IDOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_typedAtEnd.clear();
    // The owner has a visible kEdit as well, so no Qt events may be processed between this call
    // and DialogBoxParamW, or the keys would go to the owner's field.
    WhenReady([] { return GetDlgItem(ce::ActiveWindow(), kEdit) && WidgetOfControl(ce::ActiveWindow(), kEdit)->isVisible(); },
              [&c] {
                auto* field = static_cast<QLineEdit*>(WidgetOfControl(ce::ActiveWindow(), kEdit));
                TypeInto(field, QStringLiteral("42"));
                for (Qt::Key key : c.keys) QTest::keyClick(field, key);
              });
    INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCE(kModalDialog), owner,
                                     KeysDialogProc, c.withCancel ? 1 : 0);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(g_typedAtEnd, u"42");
  }
}

TEST_F(QtInput, F10OpensTheFirstDropDownAndArrowsMoveToTheNext) {
  HWND dialog = ShowControlsDialog();
  ASSERT_NE(AddMenuBar(dialog, kMainBar), nullptr);
  Pump();
  QMenu* file = ce::qt::BarMenu(StripButton(dialog, QStringLiteral("File")));
  QMenu* tool = ce::qt::BarMenu(StripButton(dialog, QStringLiteral("Tool")));
  ASSERT_TRUE(file && tool);
  bool fileOpened = false, toolOpened = false;
  WhenReady([file] { return file->isVisible(); }, [&fileOpened, file] {
    fileOpened = true;
    QTest::keyClick(file, Qt::Key_Right);
  });
  WhenReady([tool] { return tool->isVisible(); }, [&toolOpened, tool] {
    toolOpened = true;
    tool->hide();
  });
  QTest::keyClick(ce::qt::DesktopWindowOf(dialog), Qt::Key_F10);
  for (int i = 0; i < 200 && !toolOpened; ++i) {
    Pump();
    QTest::qWait(5);
  }
  EXPECT_TRUE(fileOpened);
  EXPECT_TRUE(toolOpened);
}

// A drop-down is made when it first opens, whichever way it is opened; until then an
// assistive tool still sees a menu button and can open it.
TEST_F(QtInput, ABarsMenuIsMadeWhenFirstOpened) {
  HWND dialog = ShowControlsDialog();
  ASSERT_NE(AddMenuBar(dialog, kMainBar), nullptr);
  Pump();
  QToolButton* fileButton = StripButton(dialog, QStringLiteral("File"));
  QToolButton* toolButton = StripButton(dialog, QStringLiteral("Tool"));
  ASSERT_TRUE(fileButton && toolButton);
  EXPECT_EQ(fileButton->menu(), nullptr);
  EXPECT_EQ(toolButton->menu(), nullptr);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(toolButton);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::ButtonMenu);
  EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Tool"));

  struct Case {
    const char* way;
    QToolButton* button;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"F10", fileButton, [dialog] { QTest::keyClick(ce::qt::DesktopWindowOf(dialog), Qt::Key_F10); }},
      {"mouse", toolButton, [toolButton] { QTest::mousePress(toolButton, Qt::LeftButton); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    bool opened = false;
    QToolButton* button = c.button;
    WhenReady([button] { return button->menu() && button->menu()->isVisible(); }, [&opened, button] {
      opened = !button->menu()->actions().isEmpty();
      button->menu()->hide();
    });
    c.open();
    for (int i = 0; i < 200 && !opened; ++i) {
      Pump();
      QTest::qWait(5);
    }
    EXPECT_TRUE(opened);
  }
  EXPECT_EQ(accessible->role(), QAccessible::ButtonMenu);
}

TEST(QtMnemonics, EachLabelOfARowGetsALetterNoEarlierOneTook) {
  const QStringList labels{QStringLiteral("File"), QStringLiteral("Tool"), QStringLiteral("Alarm..."),
                           QStringLiteral("Start All"), QStringLiteral("Stop All"), QStringLiteral("Font..."),
                           QStringLiteral("--")};
  // Word starts first; "Stop All" finds S and A taken (and t, by "Tool") and takes its o,
  // "Font..." then its n; a label without letters gets none.
  const std::vector<int> expected{0, 0, 0, 0, 2, 2, -1};
  // Positions count from 0 within each label, so 2 is the "o" of "Stop All" and the "n" of
  // "Font...". The order of the row matters: a label placed earlier takes its letter first.
  EXPECT_EQ(ce::qt::MnemonicPositions(labels), expected);
}

TEST_F(QtInput, AltAndALetterOpenADropDownAndALetterInItChoosesTheItem) {
  HWND dialog = ShowControlsDialog();
  ASSERT_NE(AddMenuBar(dialog, kMainBar), nullptr);
  Pump();
  QToolButton* fileButton = StripButton(dialog, QStringLiteral("File"));
  ASSERT_NE(fileButton, nullptr);
  // The underline is drawing only: the button's text stays the core's.
  EXPECT_EQ(fileButton->text(), QStringLiteral("File"));
  QMenu* file = ce::qt::BarMenu(fileButton);
  bool opened = false;
  WhenReady([file] { return file->isVisible(); }, [&opened, file] {
    opened = true;
    QTest::keyClick(file, Qt::Key_L);  // "Lock"
  });
  Recorded().seen.clear();
  ce::qt::DesktopWindowOf(dialog)->activateWindow();
  QTest::keyClick(ce::qt::DesktopWindowOf(dialog), Qt::Key_F, Qt::AltModifier);
  for (int i = 0; i < 200 && CodesFor(int(kLockCommand)).empty(); ++i) {
    Pump();
    QTest::qWait(5);
  }
  EXPECT_TRUE(opened);
  EXPECT_EQ(CodesFor(int(kLockCommand)).size(), 1u);
}
