// Menus and the Pocket PC menu bar: check and grey marks, the bar's buttons and
// drop-downs, and which commands a person can reach.
#include "core_fixture.h"
#include "test_resources.h"

using namespace coretest;

namespace {

// Reads the drop-down's handle from the File button's lParam. A negative answer means the bar has
// no such button, and the result is then null.
HMENU FileDropDown(HWND bar) {
  TBBUTTONINFOW info{};
  info.cbSize = 32;
  info.dwMask = TBIF_LPARAM;
  if (SendMessageW(bar, TB_GETBUTTONINFO, kCmdFile, reinterpret_cast<LPARAM>(&info)) < 0) return nullptr;
  return reinterpret_cast<HMENU>(info.lParam);
}

// The lock display of the programs' main bar.
void ShowLock(HWND bar, bool locked) {
  // Locking ticks the Lock item and disables two buttons, but leaves File enabled, so the item
  // that unlocks stays within reach. MAKELONG(!locked, 0) puts the enabled state in the low word:
  // 0 when locked, 1 when not.
  CheckMenuItem(FileDropDown(bar), kCmdLock, MF_BYCOMMAND | (locked ? MF_CHECKED : MF_UNCHECKED));
  SendMessageW(bar, TB_ENABLEBUTTON, kCmdTool, MAKELONG(!locked, 0));
  SendMessageW(bar, TB_ENABLEBUTTON, kCmdAlarm, MAKELONG(!locked, 0));
}

class Menus : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    frame_ = MakeFrame();
    SHMENUBARINFO mbi{};
    mbi.cbSize = 36;
    mbi.hwndParent = frame_;
    mbi.nToolBarId = kMenuMain;
    mbi.hInstRes = GetModuleHandleW(nullptr);
    ASSERT_TRUE(SHCreateMenuBar(&mbi));
    bar_ = mbi.hwndMB;
    // Making the frame logs messages through its recording procedure. They are dropped so that a
    // test starts with an empty log.
    g_log.Clear();
  }
  // A command's id is the low word of wParam. The high word, which holds the notification code, is
  // left out of the comparison.
  std::vector<UINT> CommandsReceived() {
    std::vector<UINT> out;
    for (const Msg& m : g_log.Entries())
      if (m.message == WM_COMMAND) out.push_back(LOWORD(m.wParam));
    return out;
  }
  HWND frame_ = nullptr, bar_ = nullptr;
};

}  // namespace

TEST_F(Menus, LoadedMenuKeepsItsItemsAndMarks) {
  HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCE(kMenuMain));
  ASSERT_NE(menu, nullptr);
  HMENU tool = GetSubMenu(menu, 1);
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(GetSubMenu(menu, 2), nullptr);  // a plain item
  EXPECT_EQ(GetMenuState(tool, kCmdGrayed, MF_BYCOMMAND), UINT(MF_GRAYED));
  // By command through the sub-menus; the previous state comes back, -1 when absent.
  EXPECT_EQ(CheckMenuItem(menu, kCmdLock, MF_CHECKED), DWORD(MF_UNCHECKED));
  EXPECT_EQ(CheckMenuItem(menu, kCmdLock, MF_CHECKED), DWORD(MF_CHECKED));
  EXPECT_EQ(CheckMenuItem(menu, 12345, MF_CHECKED), DWORD(-1));
  // The mark was set by command through the parent menu and is read here by position in the
  // sub-menu, which shows that both ways lead to the same item.
  EXPECT_EQ(GetMenuState(GetSubMenu(menu, 0), 0, MF_BYPOSITION), UINT(MF_CHECKED));
  EXPECT_EQ(EnableMenuItem(menu, kCmdGrayed, MF_ENABLED), BOOL(MF_GRAYED));
  EXPECT_EQ(GetMenuState(tool, kCmdGrayed, MF_BYCOMMAND), 0u);
  EXPECT_TRUE(DestroyMenu(menu));
  // The handle is dead after the first call, so destroying it again has to fail.
  EXPECT_FALSE(DestroyMenu(menu));
  EXPECT_EQ(CheckMenuItem(tool, kCmdStartAll, MF_CHECKED), DWORD(-1));  // gone with its parent
}

TEST_F(Menus, BuiltMenus) {
  HMENU popup = CreatePopupMenu();
  EXPECT_TRUE(AppendMenuW(popup, MF_STRING, 7, u"Seven"));
  EXPECT_TRUE(AppendMenuW(popup, MF_SEPARATOR, 0, nullptr));
  std::vector<ce::MenuItemState> items = ce::MenuItems(popup);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].text, u"Seven");
  EXPECT_TRUE(items[1].separator);
  DestroyMenu(popup);
  // A destroyed handle must be refused, not quietly brought back to life by adding an item.
  EXPECT_FALSE(AppendMenuW(popup, MF_STRING, 8, u"late"));
}

TEST_F(Menus, BarButtonsComeFromTheTemplateAndStringTable) {
  ce::WindowInfo info = ce::GetWindowInfo(bar_);
  EXPECT_EQ(info.kind, ce::ControlKind::MenuBar);
  EXPECT_EQ(ce::MenuBarOf(frame_), bar_);
  // The separator counts as a button, which is why Alarm... stands at index 3 and not 2.
  ASSERT_EQ(info.buttons.size(), 4u);
  EXPECT_EQ(info.buttons[0].label, u"File");
  EXPECT_EQ(info.buttons[1].label, u"Tool");
  EXPECT_EQ(info.buttons[2].style, TBSTYLE_SEP);
  EXPECT_EQ(info.buttons[3].label, u"Alarm...");
  EXPECT_EQ(info.buttons[3].dropDown, nullptr);
  ASSERT_NE(info.buttons[0].dropDown, nullptr);
  EXPECT_EQ(ce::MenuItems(info.buttons[0].dropDown)[0].id, kCmdLock);
  // The bar's message and the window info must give the same menu. `ShowLock` sets its mark
  // through the first, and the lock test later reads it through that same handle.
  EXPECT_EQ(FileDropDown(bar_), info.buttons[0].dropDown);
  // The bar is not one of the frame's controls or a window of its own.
  EXPECT_TRUE(ce::ChildWindows(frame_).empty());
  EXPECT_EQ(ce::TopLevelWindows().size(), 1u);
}

TEST_F(Menus, MissingBarResourceFails) {
  SHMENUBARINFO mbi{};
  mbi.hwndParent = frame_;
  mbi.nToolBarId = 999;
  // Starts out non-null on purpose, so the null checked below proves that the failing call cleared
  // the field.
  mbi.hwndMB = reinterpret_cast<HWND>(uintptr_t(8));
  EXPECT_FALSE(SHCreateMenuBar(&mbi));
  EXPECT_EQ(mbi.hwndMB, nullptr);
}

TEST_F(Menus, LockDisplayGatesWhatAPersonCanReach) {
  struct Case {
    bool locked;
    UINT command;
    bool reached;
  };
  // Besides the lock, two more reasons keep a command out of reach even when unlocked: kCmdGrayed
  // is greyed in the menu itself, and 55555 is on no menu at all. Each case sets the lock anew, so
  // their order does not matter.
  const Case cases[] = {
      {false, kCmdStartAll, true}, {false, kCmdAlarm, true},  {false, kCmdLock, true},
      {false, kCmdGrayed, false},  {false, 55555, false},
      // Locked: the Tool drop-down and the Alarm button are out of reach; File is not.
      {true, kCmdStartAll, false}, {true, kCmdAlarm, false},  {true, kCmdTool, false},
      {true, kCmdLock, true},      {true, kCmdExit, true},
  };
  for (const Case& c : cases) {
    ShowLock(bar_, c.locked);
    g_log.Clear();
    // The answer and the log are checked separately. A reached command returns true and arrives
    // exactly once, while an unreached one returns false and must leave no WM_COMMAND behind.
    EXPECT_EQ(ce::MenuCommand(frame_, c.command), c.reached) << c.command << (c.locked ? " locked" : "");
    EXPECT_EQ(CommandsReceived(), c.reached ? std::vector<UINT>{c.command} : std::vector<UINT>{});
  }
  ShowLock(bar_, true);
  EXPECT_TRUE(ce::MenuItems(FileDropDown(bar_))[0].checked);
  EXPECT_EQ(SendMessageW(bar_, TB_ISBUTTONENABLED, kCmdTool, 0), FALSE);
  ShowLock(bar_, false);
  EXPECT_FALSE(ce::MenuItems(FileDropDown(bar_))[0].checked);
  EXPECT_EQ(SendMessageW(bar_, TB_ISBUTTONENABLED, kCmdAlarm, 0), TRUE);
}

TEST_F(Menus, BarOfAPanelIsFoundFromItsFrame) {
  const DialogTemplate panel{WS_CHILD | WS_VISIBLE, 0, 0, 0, 100, 100, nullptr, 0, nullptr, nullptr, 0};
  HWND p = MakePanel(panel, frame_);
  // The frame's own bar carries the Exit command too. With it gone, only the panel's bar can
  // answer for that command.
  DestroyWindow(bar_);
  SHMENUBARINFO mbi{};
  mbi.hwndParent = p;
  mbi.nToolBarId = kMenuMain;
  ASSERT_TRUE(SHCreateMenuBar(&mbi));
  g_log.Clear();
  EXPECT_TRUE(ce::MenuCommand(frame_, kCmdExit));
  // The command was asked for through the frame, yet it must arrive at the panel, because the
  // panel is the parent named when the bar was made.
  g_log.Expect({{WM_COMMAND, kSent | kWParam, kCmdExit, 0, p}}, {WM_COMMAND}, "panel command");
  // The bar goes with its owner, and its menus with it.
  HMENU file = FileDropDown(mbi.hwndMB);
  // The menu handle had to be fetched before this, since the bar cannot be asked for it once its
  // owner is gone.
  DestroyWindow(p);
  EXPECT_FALSE(IsWindow(mbi.hwndMB));
  EXPECT_EQ(GetMenuState(file, kCmdLock, MF_BYCOMMAND), UINT(-1));
}

TEST_F(Menus, DialogOkCancelWithoutABarAndShellFlags) {
  const DialogTemplate tmpl{WS_POPUP, 0, 0, 0, 100, 100, u"D", 0, nullptr, nullptr, 0};
  HWND dlg = MakePanel(tmpl, frame_);
  SHINITDLGINFO shidi{SHIDIM_FLAGS, dlg, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
  EXPECT_TRUE(SHInitDialog(&shidi));
  EXPECT_TRUE(ce::GetWindowInfo(dlg).fullScreen);
  EXPECT_TRUE(ce::GetWindowInfo(dlg).doneButton);
  g_log.Clear();
  EXPECT_TRUE(ce::MenuCommand(dlg, IDOK));
  // An id other than those of the standard buttons is refused. The single entry expected below
  // also shows that nothing was sent for it.
  EXPECT_FALSE(ce::MenuCommand(dlg, 3));
  g_log.Expect({{WM_COMMAND, kSent | kWParam, IDOK, 0, dlg}}, {WM_COMMAND}, "dialog ok");
  EXPECT_FALSE(ce::MenuCommand(frame_, IDOK));  // not a dialog, not on the bar
}

TEST_F(Menus, AboutStyleDialogGetsTheIconAndMenuBarFromResources) {
  const DialogTemplate* about = static_cast<const DialogTemplate*>(
      LockResource(LoadResource(nullptr, FindResourceW(nullptr, MAKEINTRESOURCE(kDialogAbout), RT_DIALOG))));
  ASSERT_NE(about, nullptr);
  HWND dlg = MakePanel(*about, frame_);
  HWND icon = ce::ChildWindows(dlg).at(0);
  EXPECT_EQ(ce::GetWindowInfo(icon).kind, ce::ControlKind::Icon);
  EXPECT_EQ(ce::IconImageName(ce::GetWindowInfo(icon).icon), u"testicon");
  EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCE(kIconApp)), ce::GetWindowInfo(icon).icon);
  WCHAR buf[4];
  // The buffer has room for three characters and the closing zero, so the string is cut to "Can".
  // The returned 3 does not count the zero.
  EXPECT_EQ(LoadStringW(nullptr, kStrCancel, buf, 4), 3);
  EXPECT_EQ(std::u16string(buf), u"Can");
  EXPECT_EQ(LoadStringW(nullptr, 1, buf, 4), 0);
  // The number belongs to a dialog, and asking for it as a menu finds nothing: type and number
  // together identify a resource.
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCE(kDialogAbout), RT_MENU), nullptr);
}

// The icon the application shows for the program (its dialogs, message boxes and choosers):
// its icon group of the lowest number wherever the table lists it; a bare icon image is
// never that.
TEST_F(Menus, TheProgramsIconIsItsIconGroupOfTheLowestNumber) {
  const IconTemplate image = {u"image", 0}, later = {u"later", 0}, first = {u"first", 0};
  // The order sets two traps. The bare image has the lowest number, 50, so a search that ignored
  // the type would return it, and group 120 stands before 110, so taking the first group listed
  // would return `later`.
  const ResourceEntry entries[] = {
      {RT_ICON, 50, &image, 0}, {RT_GROUP_ICON, 120, &later, 0}, {RT_GROUP_ICON, 110, &first, 0}};
  struct Case {
    const char* name;
    ResourceTable table;
    const IconTemplate* wanted;
  };
  const Case cases[] = {
      {"three icons", {entries, 3}, &first},
      {"an icon image alone", {entries, 1}, nullptr},
      {"no resources", {nullptr, 0}, nullptr},
  };
  for (const Case& c : cases) {
    ce::InstallResources(c.table);
    EXPECT_EQ(ce::ProgramIcon(), c.wanted) << c.name;
  }
  // The tables above point into arrays local to this test, so the program's own resources are put
  // back before those arrays end.
  ce::InstallResources(CeModuleResources());
  EXPECT_EQ(ce::ProgramIcon(), ce::IconResource(LoadIconW(nullptr, MAKEINTRESOURCE(kIconApp))));
}
