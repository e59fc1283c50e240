// The driver hears of every change it has to show, on the window that changed.
#include "core_fixture.h"

using namespace coretest;

namespace {

const DialogItemTemplate kItems[] = {
    {1, u"BUTTON", WS_VISIBLE | BS_AUTOCHECKBOX, 0, 0, 0, 10, 10, u"box"},
    {2, u"COMBOBOX", WS_VISIBLE | CBS_DROPDOWN, 0, 0, 0, 10, 10, nullptr},
    {3, u"STATIC", WS_VISIBLE, 0, 0, 0, 10, 10, u"text"},
};
// The final 3 is the number of entries in `kItems` and has to change with it.
const DialogTemplate kPanel{WS_CHILD | WS_VISIBLE, 0, 0, 0, 100, 100, nullptr, 0, nullptr, kItems, 3};

}  // namespace

using DriverChanges = CoreTest;

TEST_F(DriverChanges, EachVisibleChangeIsReported) {
  HWND frame = MakeFrame();
  HWND panel = MakePanel(kPanel, frame);
  LOGFONTW lf{};
  HFONT font = CreateFontIndirectW(&lf);
  struct Case {
    const char* what;
    int id;
    std::function<void(HWND)> act;
    ce::WindowChange expected;
  };
  // The cases share one panel and run in this order. "selection" picks index 0, which exists
  // because "items" inserted an entry before it, and "destroy" comes last because `GetDlgItem`
  // could not find control 3 afterwards.
  const Case cases[] = {
      {"click", 1, [](HWND h) { ce::ClickControl(h); }, ce::WindowChange::State},
      {"set check", 1, [](HWND h) { SendMessageW(h, BM_SETCHECK, BST_UNCHECKED, 0); }, ce::WindowChange::State},
      {"text", 3, [](HWND h) { SetWindowTextW(h, u"new"); }, ce::WindowChange::Text},
      {"enable", 3, [](HWND h) { EnableWindow(h, FALSE); }, ce::WindowChange::Enabled},
      {"hide", 3, [](HWND h) { ShowWindow(h, SW_HIDE); }, ce::WindowChange::Visible},
      {"font", 3, [font](HWND h) { SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE); },
       ce::WindowChange::Font},
      {"items", 2, [](HWND h) { SendMessageW(h, CB_INSERTSTRING, WPARAM(-1), LPARAM(u"x")); },
       ce::WindowChange::State},
      {"selection", 2, [](HWND h) { SendMessageW(h, CB_SETCURSEL, 0, 0); }, ce::WindowChange::Text},
      {"typing", 2, [](HWND h) { ce::TypeIntoControl(h, u"y"); }, ce::WindowChange::Text},
      {"help", 1, [](HWND h) {
         const CE_CONTROL_HELP help{u"Channel 1", u"Turns channel 1 on", nullptr};
         CeSetControlHelp(h, &help);
       }, ce::WindowChange::Help},
      {"redraw", 3, [](HWND h) { InvalidateRect(h, nullptr, TRUE); }, ce::WindowChange::Redraw},
      {"destroy", 3, [](HWND h) { DestroyWindow(h); }, ce::WindowChange::Destroyed},
  };
  for (const Case& c : cases) {
    HWND control = GetDlgItem(panel, c.id);
    VirtualDriver::changes.clear();
    c.act(control);
    bool seen = false;
    // One matching report is enough. Further reports, about this control or another window, do not
    // fail the case, so an act may cause several changes.
    for (auto& [h, what] : VirtualDriver::changes) seen |= (h == control && what == c.expected);
    EXPECT_TRUE(seen) << c.what;
  }
  // Deleted after the loop, because the "font" case hands this font to a control that goes on
  // living until "destroy".
  DeleteObject(font);
}

TEST_F(DriverChanges, MenuMarksReachTheBarThatShowsThem) {
  HWND frame = MakeFrame();
  SHMENUBARINFO mbi{};
  mbi.hwndParent = frame;
  mbi.nToolBarId = 102;
  ASSERT_TRUE(SHCreateMenuBar(&mbi));
  HMENU file = ce::GetWindowInfo(mbi.hwndMB).buttons.at(0).dropDown;
  // Creating the bar may report changes of its own, and these must not enter the exact count
  // below.
  VirtualDriver::changes.clear();
  CheckMenuItem(file, 40023, MF_CHECKED);
  SendMessageW(mbi.hwndMB, TB_ENABLEBUTTON, 40007, FALSE);
  int stateChanges = 0;
  for (auto& [h, what] : VirtualDriver::changes) stateChanges += (h == mbi.hwndMB && what == ce::WindowChange::State);
  // One report is for the check mark and one for the button. The mark is set on a menu, which is
  // no window, so its change has to be reported on the bar that shows the menu. Because the count
  // is exact, a doubled report fails as well as a missing one.
  EXPECT_EQ(stateChanges, 2);
}
