// The message box and the choosers on Qt, answered the way a person would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "qt_fonts.h"
#include "qt_geometry.h"
#include "qt_services.h"
#include "qt_test_support.h"

using namespace qttest;

namespace {

// Polls every 5 ms for a visible top-level Dialog, then hands it to `answer` once. It must be
// armed before the service call that opens the dialog: that call returns only when the dialog is
// closed, so the answer has to run from the event loop inside it. Locals captured by reference
// stay alive meanwhile, because the caller is still waiting in the service.
template <typename Dialog>
void AnswerWhenShown(std::function<void(Dialog*)> answer) {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<Dialog*>(w);
      if (!dialog || !dialog->isVisible()) continue;
      // Stopped before `answer` runs, since an answer that opens another event loop would let this
      // timer fire again and answer twice. Deletion is deferred because the timer is the sender of
      // the signal being handled, and its connection holds this lambda.
      timer->stop();
      timer->deleteLater();
      answer(dialog);
      return;
    }
  });
  timer->start(5);
}

// Opens `name` in the dialog's folder as a person does: typed into the name field. Not
// selectFile: it leaves the field as it is while the field has the focus, which the field
// takes when the window becomes active, before or after the poll finds the dialog. A
// chooser that stays open fails here instead of leaving its caller waiting for ever.
void OpenTypedName(QFileDialog* dialog, const QString& name) {
  // The field is found by the object name it has in Qt's own widget-based chooser. If there is
  // none, accept() goes on with whatever the chooser holds.
  auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (field) field->setText(name);
  // QFileDialog makes accept() protected, so it is called through QDialog, where it is public. The
  // call is virtual, so the chooser's own checks of the typed name still run.
  static_cast<QDialog*>(dialog)->accept();  // its Open button
  if (!dialog->isVisible()) return;
  ADD_FAILURE() << "the chooser stayed open on \"" << name.toStdString() << "\"";
  dialog->reject();
}

// A file-open record for `owner` answering into `file` (`maxFile` characters).
OPENFILENAMEW OpenFileRecord(HWND owner, WCHAR* file, DWORD maxFile) {
  // Zeroed so that the fields a test leaves out, such as filter, title and starting folder, are
  // null or 0. The record holds the pointer `file` and no copy, so the array has to outlive the
  // service call.
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  ofn.lpstrFile = file;
  ofn.nMaxFile = maxFile;
  return ofn;
}

// A global, because a timer procedure gets no pointer of the caller's. It is set back to 0 before
// each message box.
int g_ticks = 0;
void CountTick(HWND, UINT, UINT_PTR, DWORD) { ++g_ticks; }

// For the tests that create windows: TearDown runs after a failed ASSERT too, so no owner dialog
// is left for the next test.
class QtServices : public testing::Test {
 protected:
  void TearDown() override { DestroyAll(); }
};

}  // namespace

// Each row ties the type bits to the number of buttons, and the button clicked to the ID returned.
// The owner's timer also has to keep firing while the box is up, so a box that blocks the core's
// messages does not pass.
TEST_F(QtServices, MessageBoxShowsItsButtonsAndReturnsTheOneClicked) {
  HWND owner = ShowControlsDialog();
  struct Case {
    UINT type;
    QMessageBox::StandardButton click;
    int expected;
    int buttons;
  };
  const Case cases[] = {
      {MB_OK | MB_ICONERROR, QMessageBox::Ok, IDOK, 1},
      {MB_OKCANCEL, QMessageBox::Cancel, IDCANCEL, 2},
      {MB_YESNO | MB_ICONQUESTION, QMessageBox::No, IDNO, 2},
      {MB_YESNO, QMessageBox::Yes, IDYES, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    g_ticks = 0;
    SetTimer(owner, 9, 5, CountTick);
    QString title, text;
    int buttons = 0;
    AnswerWhenShown<QMessageBox>([&](QMessageBox* box) {
      title = box->windowTitle();
      text = box->text();
      buttons = int(box->buttons().size());
      // Answer only after the owner's timer has fired under the box a few times.
      auto* later = new QTimer(box);
      // The click waits for three ticks, looking every 5 ms. Without ticks nothing closes the box
      // and the test hangs instead of failing. With `box` as context and parent, connection and
      // timer end with the box.
      QObject::connect(later, &QTimer::timeout, box, [box, c] {
        if (g_ticks >= 3) box->button(c.click)->click();
      });
      later->start(5);
    });
    int result = ce::Services().message_box(owner, u"CeRunAppAtTime failed.", u"Error message", c.type);
    KillTimer(owner, 9);
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(title, QStringLiteral("Error message"));
    EXPECT_EQ(text, QStringLiteral("CeRunAppAtTime failed."));
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_GE(g_ticks, 3);
  }
}

TEST(QtFileFilters, PairsBecomeQtNameFilters) {
  // Descriptions and patterns alternate, separated by nulls, and an empty string ends the list. In
  // the first pair the repeated *.wav is expected once, followed by the sound types the pattern
  // lacks.
  const char16_t filter[] = u"Alarm Files\0*.wav;*.mp3;*.wav\0Wave File (*.wav)\0*.wav\0All Files (*.*)\0*.*\0\0";
  std::vector<QString> filters = ce::qt::NameFiltersFrom(filter);
  ASSERT_EQ(filters.size(), 3u);
  // A filter of sounds also lists the other sounds the system's player plays.
  EXPECT_EQ(filters[0], QStringLiteral("Alarm Files (*.wav *.mp3 *.ogg *.oga *.opus *.flac)"));
  // A pattern of *.wav alone stays as narrow as its description says, without the other sound
  // types.
  EXPECT_EQ(filters[1], QStringLiteral("Wave File (*.wav)"));
  EXPECT_EQ(filters[2], QStringLiteral("All Files (*.*)"));
  // Types are compared without regard to case but keep their spelling: *.WAV;*.OGG gains oga,
  // opus, flac and mp3, and no second ogg. *.wav.exe is no sound, and playlists gain nothing. The
  // one written null and the literal's own terminator together end each list.
  const struct {
    const char16_t* filter;
    const char* shown;
  } others[] = {
      {u"Sounds (*.WAV;*.OGG)\0*.WAV;*.OGG\0", "Sounds (*.WAV *.OGG *.oga *.opus *.flac *.mp3)"},
      {u"Programs\0*.exe;*.wav.exe\0", "Programs (*.exe *.wav.exe)"},
      {u"Lists\0*.m3u;*.asx\0", "Lists (*.m3u *.asx)"},
  };
  for (const auto& c : others) {
    std::vector<QString> shown = ce::qt::NameFiltersFrom(c.filter);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].toStdString(), c.shown);
  }
  // A description left without its pattern ends the list instead of reading past it.
  const char16_t broken[] = u"Only a description\0\0";
  EXPECT_TRUE(ce::qt::NameFiltersFrom(broken).empty());
}

TEST_F(QtServices, FileChooserStartsInTheDeviceFolderAndReturnsTheDevicePath) {
  HWND owner = ShowControlsDialog();
  // CE_ROOT has to be in the environment before the test starts; it names the host folder that the
  // programs see as the device's root.
  std::filesystem::path root = std::getenv("CE_ROOT");
  std::filesystem::create_directories(root / "My Documents" / "Alarms");
  // The file has to exist, since a chooser in ExistingFile mode does not accept a name it cannot
  // find.
  std::ofstream(root / "My Documents" / "Alarms" / "wake.wav") << "x";
  const char16_t filter[] = u"Alarm Files\0*.wav;*.mp3\0All Files (*.*)\0*.*\0\0";

  struct Case {
    DWORD maxFile;
    bool accept;
    BOOL expected;
  };
  for (Case c : {Case{260, true, TRUE}, Case{260, false, FALSE}}) {
    SCOPED_TRACE(c.maxFile);
    // Preset so that a cancelled chooser can be seen to leave the caller's buffer alone.
    WCHAR file[260] = u"unchanged";
    OPENFILENAMEW ofn = OpenFileRecord(owner, file, c.maxFile);
    ofn.lpstrFilter = filter;
    ofn.lpstrInitialDir = u"\\my documents\\alarms";  // the handheld's case-blind names
    ofn.lpstrTitle = u"Open an alarm file...";
    ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST;
    QString title, folder, firstFilter;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    int width = 0, fontPixels = 0;
    AnswerWhenShown<QFileDialog>([&](QFileDialog* dialog) {
      title = dialog->windowTitle();
      folder = dialog->directory().absolutePath();
      firstFilter = dialog->nameFilters().value(0);
      mode = dialog->fileMode();
      width = dialog->width();
      fontPixels = dialog->font().pixelSize();
      if (!c.accept) return dialog->reject();
      OpenTypedName(dialog, QStringLiteral("wake.wav"));
    });
    BOOL result = ce::Services().open_file_name(&ofn);
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(title, QStringLiteral("Open an alarm file..."));
    // The lower-case folder asked for has to be found under its spelling on disk, and the path
    // handed back below uses that spelling too.
    EXPECT_EQ(folder, QString::fromStdString((root / "My Documents" / "Alarms").string()));
    EXPECT_EQ(firstFilter, QStringLiteral("Alarm Files (*.wav *.mp3 *.ogg *.oga *.opus *.flac)"));
    EXPECT_EQ(mode, QFileDialog::ExistingFile);
    // As wide as the program's frame and in its dialogs' font, whatever the scale.
    EXPECT_EQ(width, ce::qt::WorkAreaSize().width());
    EXPECT_EQ(fontPixels, ce::qt::DialogFont(0, u"").pixelSize());
    if (c.expected) EXPECT_EQ(std::u16string(file), u"\\My Documents\\Alarms\\wake.wav");
    else EXPECT_EQ(std::u16string(file), u"unchanged");
  }
}

TEST_F(QtServices, ColourChooserStartsOnTheColourAndHandsCustomColoursBack) {
  HWND owner = ShowControlsDialog();
  for (bool accept : {true, false}) {
    SCOPED_TRACE(accept);
    // The other 15 entries are zero, which is black; hence the black expected in the second custom
    // slot.
    COLORREF custom[16] = {RGB(1, 2, 3)};
    CHOOSECOLORW cc{};
    cc.lStructSize = 36;
    cc.hwndOwner = owner;
    // Three different components, so exchanging red and blue would show: (10, 20, 30) would come
    // out as (30, 20, 10).
    cc.rgbResult = RGB(10, 20, 30);
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
    QColor startedOn, firstCustom, secondCustom;
    AnswerWhenShown<QColorDialog>([&](QColorDialog* dialog) {
      startedOn = dialog->currentColor();
      // Qt keeps custom colours per process, not per dialog, so they are read and set through
      // static functions. The service has to load the caller's 16 before the dialog shows and copy
      // them back afterwards.
      firstCustom = QColorDialog::customColor(0);
      secondCustom = QColorDialog::customColor(1);
      QColorDialog::setCustomColor(3, QColor(255, 0, 0));
      dialog->setCurrentColor(QColor(50, 60, 70));
      if (accept) dialog->accept();
      else dialog->reject();
    });
    BOOL result = ce::Services().choose_color(&cc);
    EXPECT_EQ(result, accept ? TRUE : FALSE);
    EXPECT_EQ(startedOn, QColor(10, 20, 30));
    EXPECT_EQ(firstCustom, QColor(1, 2, 3));
    EXPECT_EQ(secondCustom, QColor(0, 0, 0));
    // Cancelling keeps the caller's colour, yet the custom slot changed in the dialog comes back
    // in both cases.
    EXPECT_EQ(cc.rgbResult, accept ? RGB(50, 60, 70) : RGB(10, 20, 30));
    EXPECT_EQ(custom[3], RGB(255, 0, 0));
    EXPECT_EQ(custom[0], RGB(1, 2, 3));
  }
}

TEST_F(QtServices, AFileTheDeviceCannotNameIsRefusedWithAMessageAndTheChooserComesBack) {
  HWND owner = ShowControlsDialog();
  std::filesystem::path root = std::getenv("CE_ROOT");
  // Beside the root and not below it: a real file the chooser can open, but one with no device
  // path.
  std::filesystem::path outside = root.parent_path() / "outside-the-device";
  std::filesystem::create_directories(outside);
  std::ofstream(outside / "wake.wav") << "x";
  std::filesystem::create_directories(root / "My Documents");
  std::ofstream(root / "My Documents" / "a-rather-long-file-name.wav") << "x";
  struct Case {
    const char* what;
    std::filesystem::path chosen;
    DWORD maxFile;
    const char* saying;  // part of the message
  };
  // The second path, \My Documents\a-rather-long-file-name.wav, has 41 characters. A buffer of 20
  // holds 19 and the terminating null.
  const Case cases[] = {
      {"outside CE_ROOT", outside / "wake.wav", 260, "outside the folder the programs see as the device"},
      {"longer than the buffer", root / "My Documents" / "a-rather-long-file-name.wav", 20, "longer than the 19 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WCHAR file[260] = u"unchanged";
    OPENFILENAMEW ofn = OpenFileRecord(owner, file, c.maxFile);
    ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST;
    QString message;
    int choosers = 0;
    // A named std::function, so that the answer can arm itself again for the second chooser. It is
    // captured by reference and lives until open_file_name returns.
    std::function<void(QFileDialog*)> answer = [&](QFileDialog* dialog) {
      // The first time a file the device cannot take; the second time the person gives up.
      if (++choosers > 1) return dialog->reject();
      dialog->setDirectory(QString::fromStdString(c.chosen.parent_path().string()));
      // Each poll is armed before the step that brings up its dialog: this one before the file is
      // opened, the one for the next chooser before the message is accepted. Armed later, it would
      // come too late for a dialog that already holds up the caller.
      AnswerWhenShown<QMessageBox>([&](QMessageBox* box) {
        message = box->text();
        AnswerWhenShown<QFileDialog>(answer);
        box->accept();
      });
      OpenTypedName(dialog, QString::fromStdString(c.chosen.filename().string()));
    };
    AnswerWhenShown<QFileDialog>(answer);
    EXPECT_EQ(ce::Services().open_file_name(&ofn), FALSE);
    EXPECT_EQ(choosers, 2);
    EXPECT_TRUE(message.contains(QString::fromUtf8(c.saying))) << message.toStdString();
    EXPECT_EQ(std::u16string(file), u"unchanged");
  }
}

// DejaVu Sans has to be installed on the machine running the tests.
TEST(QtScreenServices, FontFamiliesAndDpiComeFromQt) {
  std::vector<std::u16string> families = ce::Services().font_families();
  EXPECT_NE(std::find(families.begin(), families.end(), u"DejaVu Sans"), families.end());
  EXPECT_EQ(ce::Services().logical_dpi(), 96);
}
