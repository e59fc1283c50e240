// Set-up of the Qt driver tests.
#include "qt_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "aygshell.h"
#include "ce_modules.h"
#include "ceresource.h"
#include "qt_application.h"
#include "qt_event_wait.h"
#include "qt_mirror.h"
#include "test_environment.h"

namespace qttest {
namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// Positions and sizes are in dialog units. The last text ends exactly in the corner of the 141 by
// 156 dialog (111 + 30 and 146 + 10), so an error in scaling shows at its edge. WS_GROUP on radio
// A starts the group that B belongs to, so the order of the two matters.
const DialogItemTemplate kControlsItems[] = {
    {kLeftText, u"STATIC", kChild | SS_LEFT, 0, 4, 4, 60, 20, u"Left &one\nsecond"},
    {kCentredText, u"STATIC", kChild | SS_CENTER, 0, 70, 4, 60, 10, u"Centred"},
    {kAutoCheck, u"BUTTON", kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 0, 4, 28, 60, 12, u"Auto"},
    {kManualThreeState, u"BUTTON", kChild | BS_3STATE | BS_RIGHT | WS_TABSTOP, 0, 70, 28, 60, 12, u"Manual"},
    {kGroup, u"BUTTON", kChild | BS_GROUPBOX, 0, 2, 42, 130, 30, u"Group"},
    {kRadioA, u"BUTTON", kChild | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 8, 54, 50, 12, u"A"},
    {kRadioB, u"BUTTON", kChild | BS_AUTORADIOBUTTON, 0, 70, 54, 50, 12, u"B"},
    {kEdit, u"EDIT", kChild | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 0, 4, 76, 60, 12, u"start"},
    {kComboEdit, u"COMBOBOX", kChild | CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 0, 70, 76, 40, 60, nullptr},
    {kComboList, u"COMBOBOX", kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, 4, 92, 60, 60, nullptr},
    {kSwatch, u"BUTTON", kChild | BS_PUSHBUTTON | WS_TABSTOP, 0, 70, 92, 40, 14, u"Colour"},
    {kDisabledButton, u"BUTTON", kChild | BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP, 0, 4, 110, 60, 14, u"Off"},
    {kRightEdgeText, u"STATIC", kChild | SS_LEFT, 0, 111, 146, 30, 10, u"edge"},
};
// Not WS_VISIBLE: ShowControlsDialog fills the combo boxes first and shows the window afterwards.
// The item count is taken from the array, so a new row needs no change here.
const DialogTemplate kControls = {WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 141, 156, u"Controls", 8,
                                  u"System", kControlsItems, int(std::size(kControlsItems))};

// Repeats two ids of the controls dialog. That is no clash, as ids are looked up within one
// dialog.
const DialogItemTemplate kPanelItems[] = {
    {kLeftText, u"STATIC", kChild | SS_LEFT, 0, 0, 0, 141, 10, u"top"},
    {kRightEdgeText, u"STATIC", kChild | SS_LEFT, 0, 111, 146, 30, 10, u"edge"},
};
// A child without a caption, made to sit inside another window, with the same 141 by 156 area as
// the controls dialog.
const DialogTemplate kPanel = {WS_CHILD | WS_VISIBLE | DS_CONTROL | DS_SETFONT, 0, 0, 0, 141, 156, nullptr, 8,
                               u"System", kPanelItems, int(std::size(kPanelItems))};

// Just an edit and no buttons: OK and Cancel have to come from the Done button or the menu bar.
const DialogItemTemplate kModalItems[] = {
    {kEdit, u"EDIT", kChild | WS_BORDER | WS_TABSTOP, 0, 4, 4, 60, 12, u""},
};
const DialogTemplate kModal = {WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 141, 156, u"Modal", 8, u"System",
                               kModalItems, int(std::size(kModalItems))};

const MenuItemTemplate kFileItems[] = {
    {MF_STRING, kLockCommand, u"Lock", nullptr},
    {MF_SEPARATOR, 0, nullptr, nullptr},
    {MF_STRING, kExitCommand, u"Exit", nullptr},
};
const MenuTemplate kFileMenu = {kFileItems, int(std::size(kFileItems))};
const MenuItemTemplate kToolItems[] = {{MF_STRING, kStartCommand, u"Start All", nullptr}};
const MenuTemplate kToolMenu = {kToolItems, int(std::size(kToolItems))};
// The order counts: the drop-down buttons in kMainButtons refer to these entries by position, 0
// for File and 1 for Tool.
const MenuItemTemplate kMainItems[] = {
    {MF_POPUP, 0, u"File", &kFileMenu},
    {MF_POPUP, 0, u"Tool", &kToolMenu},
};
const MenuTemplate kMainMenuTemplate = {kMainItems, int(std::size(kMainItems))};
// Uses the ids IDOK and IDCANCEL, so that the bar's commands are the ones a dialog procedure
// already handles.
const MenuItemTemplate kOkCancelItems[] = {{MF_STRING, IDOK, u"Ok", nullptr}, {MF_STRING, IDCANCEL, u"Cancel", nullptr}};
const MenuTemplate kOkCancelMenu = {kOkCancelItems, int(std::size(kOkCancelItems))};

// The last two fields are the label's id in kStrings and the position of the drop-down in the main
// menu, -1 for none. The first button thus reads 500, "File", and opens entry 0.
const MenuBarButtonTemplate kMainButtons[] = {
    {I_IMAGENONE, kFileButton, TBSTATE_ENABLED, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE, 500, 0},
    {I_IMAGENONE, kToolButton, TBSTATE_ENABLED, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE, 501, 1},
    {I_IMAGENONE, 0, TBSTATE_ENABLED, TBSTYLE_SEP, 0, -1},
    {I_IMAGENONE, kGoButton, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, 502, -1},
};
const MenuBarTemplate kMainBarTemplate = {kMainMenu, kMainButtons, int(std::size(kMainButtons))};
const MenuBarButtonTemplate kOkCancelButtons[] = {
    {I_IMAGENONE, IDOK, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, 503, -1},
    {I_IMAGENONE, IDCANCEL, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, 504, -1},
};
const MenuBarTemplate kOkCancelBarTemplate = {kOkCancelBar, kOkCancelButtons, int(std::size(kOkCancelButtons))};

const StringTemplate kStrings[] = {{500, u"File"}, {501, u"Tool"}, {502, u"Go..."}, {503, u"Ok"}, {504, u"Cancel"}};
const IconTemplate kIcon = {u"no-such-image", RGB(10, 20, 30)};

// An entry is identified by type and id together, which lets kOkCancelBar name both a menu and a
// menu bar. The entries only point at the tables above, so those must last as long as the program.
const ResourceEntry kEntries[] = {
    {RT_DIALOG, kControlsDialog, &kControls, 0},
    {RT_DIALOG, kPanelDialog, &kPanel, 0},
    {RT_DIALOG, kModalDialog, &kModal, 0},
    {RT_MENU, kMainMenu, &kMainMenuTemplate, 0},
    {RT_MENU, kOkCancelBar, &kOkCancelMenu, 0},
    {RT_MENUBAR, kMainBar, &kMainBarTemplate, 0},
    {RT_MENUBAR, kOkCancelBar, &kOkCancelBarTemplate, 0},
    {RT_STRING, 0, kStrings, int(std::size(kStrings))},
    {RT_GROUP_ICON, 101, &kIcon, 0},
};
const ResourceTable kTable = {kEntries, int(std::size(kEntries))};

}  // namespace

// Changing one of the colours has no effect until this is called, as the dialog procedure hands
// out the finished brushes. The old ones are deleted first; on the first call the handles are
// still null and are skipped.
void Recorder::Rebrush() {
  for (HBRUSH* b : {&staticBrushHandle, &swatchBrushHandle, &dialogBrushHandle})
    if (*b) DeleteObject(*b);
  staticBrushHandle = CreateSolidBrush(staticBrush);
  swatchBrushHandle = CreateSolidBrush(swatchBrush);
  dialogBrushHandle = CreateSolidBrush(dialogBrush);
}

// One recorder for the whole process, made on first use; the dialog procedure writes to it and the
// tests read and clear it.
Recorder& Recorded() {
  static Recorder recorder;
  return recorder;
}

INT_PTR RecordingDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  Recorder& r = Recorded();
  switch (msg) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      WCHAR text[128] = {};
      // Read now, while the notification is being handled, because the tests compare it with the
      // text afterwards. A menu command's id has no control, and its text stays empty.
      GetDlgItemTextW(dialog, id, text, 128);
      HWND control = GetDlgItem(dialog, id);
      // Only a combo box is asked, as CB_GETCURSEL means nothing to other controls; they are
      // recorded with -1.
      int sel = control && ce::GetWindowInfo(control).kind == ce::ControlKind::ComboBox
                    ? int(SendMessageW(control, CB_GETCURSEL, 0, 0))
                    : -1;
      r.seen.push_back({msg, id, HIWORD(wParam), text, sel});
      // The notification is recorded before this, so the command that ends the dialog can be
      // checked too.
      if (id == IDOK || id == IDCANCEL) EndDialog(dialog, id);
      return TRUE;
    }
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      if (r.transparent) SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, r.staticText);
      // The brush stays the recorder's: the caller paints with it but must not delete it.
      return reinterpret_cast<INT_PTR>(r.staticBrushHandle);
    }
    case WM_CTLCOLORBTN:
      // For this message lParam is the button's window, and only the swatch gets a colour; 0
      // leaves the other buttons to the default.
      if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == kSwatch) return reinterpret_cast<INT_PTR>(r.swatchBrushHandle);
      return 0;
    case WM_CTLCOLORDLG: return reinterpret_cast<INT_PTR>(r.dialogBrushHandle);
  }
  // Leaves the message to the dialog's default handling, which is what turns WM_CLOSE into
  // IDCANCEL.
  return FALSE;
}

void Pump() {
  // Several rounds, because one side's work feeds the other: a Qt click posts a core message, its
  // handler changes a control, and the widget has to follow in yet another Qt event.
  for (int round = 0; round < 4; ++round) {
    QApplication::processEvents(QEventLoop::AllEvents);
    // The deadline is the present moment, so pending events are taken in without waiting for new
    // ones.
    ce::qt::WaitEvents(ce::Driver().monotonic_ms());
    MSG msg;
    // Empties the queue in each round. The messages are dispatched directly, without
    // IsDialogMessageW.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

// The dialog must have a control with this id; where that is not certain, test GetDlgItem first,
// as the modal cases do.
QWidget* WidgetOfControl(HWND dialog, int id) { return ce::qt::WidgetOf(GetDlgItem(dialog, id)); }

// Leaves the editable combo on "01" and the list on "None", and returns a dialog that is already
// visible and pumped. It does not clear the recorder, so a test that counts notifications clears
// it afterwards.
HWND ShowControlsDialog() {
  HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &kControls, nullptr, RecordingDialogProc, 0);
  SendDlgItemMessageW(dialog, kComboEdit, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"00"));
  SendDlgItemMessageW(dialog, kComboEdit, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"01"));
  SendDlgItemMessageW(dialog, kComboEdit, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"02"));
  SendDlgItemMessageW(dialog, kComboEdit, CB_SETCURSEL, 1, 0);
  SendDlgItemMessageW(dialog, kComboList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"None"));
  SendDlgItemMessageW(dialog, kComboList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Fade-in"));
  SendDlgItemMessageW(dialog, kComboList, CB_SETCURSEL, 0, 0);
  ShowWindow(dialog, SW_SHOW);
  Pump();
  return dialog;
}

// The pump comes before the clearing, so anything reported while the windows go away is thrown out
// as well.
void DestroyAll() {
  for (HWND top : ce::TopLevelWindows()) DestroyWindow(top);
  Pump();
  Recorded().seen.clear();
}

}  // namespace qttest

const ResourceTable& CeModuleResources() { return qttest::kTable; }

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs neither Qt nor the temporary tree, so it is answered before any of
  // that is set up.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  // The 0 keeps a platform already chosen in the environment. It has to be set before Qt starts,
  // as the platform is picked then.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Declared here so that it outlasts all tests and the driver's shutdown.
  test::TempTree tree;
  // The driver has to be installed before ce::Driver() is used below, and services and resources
  // before the first dialog asks for them.
  ce::InstallDriver(ce::QtDriverOps());
  ce::ServiceOps services;
  ce::FillQtServices(services);
  ce::InstallServices(services);
  ce::InstallResources(CeModuleResources());
  if (!ce::Driver().init(argc, argv)) return 1;
  // The cases use Qt directly, before any window of theirs would bring it up.
  ce::qt::EnsureApplication();
  // Makes the brushes before any test opens a dialog, since painting asks RecordingDialogProc for
  // them.
  qttest::Recorded().Rebrush();
  // Kept in a variable so that the driver can be shut down before the process reports the outcome.
  int result = RUN_ALL_TESTS();
  ce::Driver().shutdown();
  return result;
}
