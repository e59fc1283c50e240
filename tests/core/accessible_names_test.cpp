// What a screen reader names a control: the name given, else its text or the nearest label
// before it; and the description and tooltip given with it.
#include "core_fixture.h"

namespace {

// The order matters, because a label is searched for among the items before a control. The combo
// box has two labels above it and must take the nearer one.
const DialogItemTemplate kNamedItems[] = {
    {101, u"EDIT", WS_VISIBLE, 0, 0, 0, 40, 12, u"unlabelled"},
    {0xFFFF, u"STATIC", WS_VISIBLE | SS_LEFT, 0, 0, 14, 40, 8, u"&Snooze"},
    {0xFFFF, u"STATIC", WS_VISIBLE | SS_LEFT, 0, 0, 24, 40, 8, u"Volume\nlevel"},
    {102, u"COMBOBOX", WS_VISIBLE | CBS_DROPDOWNLIST, 0, 0, 34, 40, 40, nullptr},
    {103, u"BUTTON", WS_VISIBLE | BS_AUTOCHECKBOX, 0, 0, 50, 40, 12, u" 00:05."},
    {0xFFFF, u"STATIC", WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 64, 40, 8, u"A&B"},
    {104, u"EDIT", WS_VISIBLE, 0, 0, 74, 40, 12, u"x"},
    {105, u"BUTTON", WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 90, 40, 12, u"Save && go"},
};
// The last number is the item count and has to follow kNamedItems.
const DialogTemplate kNamed{WS_POPUP | DS_SETFONT, 0, 0, 0, 120, 110, u"Names", 8, u"System", kNamedItems, 8};

INT_PTR CALLBACK NothingProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

}  // namespace

class AccessibleNames : public coretest::CoreTest {};

TEST_F(AccessibleNames, OwnTextOrTheNearestLabelBefore) {
  HWND dialog = CreateDialogIndirectParamW(nullptr, &kNamed, nullptr, NothingProc, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ce::AccessibleName(GetDlgItem(dialog, 101)), u"");  // no label before it
  // The line break in the label becomes a space, and the farther &Snooze is passed over.
  EXPECT_EQ(ce::AccessibleName(GetDlgItem(dialog, 102)), u"Volume level");
  // A button is named by its own text: the leading space goes, the full stop stays.
  EXPECT_EQ(ce::AccessibleName(GetDlgItem(dialog, 103)), u"00:05.");
  EXPECT_EQ(ce::AccessibleName(GetDlgItem(dialog, 104)), u"A&B");  // SS_NOPREFIX keeps the &
  // A doubled & stands for one literal &.
  EXPECT_EQ(ce::AccessibleName(GetDlgItem(dialog, 105)), u"Save & go");
  DestroyWindow(dialog);
}

// A description that follows the control's state is set alone, and leaves the name and the
// tip as they were; setting the same texts again tells the driver nothing.
TEST_F(AccessibleNames, AGivenNameComesFirstAndEachTextIsSetAlone) {
  HWND dialog = CreateDialogIndirectParamW(nullptr, &kNamed, nullptr, NothingProc, 0);
  ASSERT_NE(dialog, nullptr);
  HWND combo = GetDlgItem(dialog, 102);
  const CE_CONTROL_HELP all{u"Channel 1, hours", u"Hours of the set time", u"Hours of channel 1"};
  ASSERT_TRUE(CeSetControlHelp(combo, &all));
  const CE_CONTROL_HELP description{nullptr, u"Set to 2 hours", nullptr};
  ASSERT_TRUE(CeSetControlHelp(combo, &description));
  const ce::WindowInfo info = ce::GetWindowInfo(combo);
  EXPECT_EQ(ce::AccessibleName(combo), u"Channel 1, hours");
  EXPECT_EQ(info.description, u"Set to 2 hours");
  EXPECT_EQ(info.tip, u"Hours of channel 1");
  EXPECT_EQ(ce::AccessibleName(GetDlgItem(dialog, 103)), u"00:05.");  // others keep their text

  coretest::VirtualDriver::changes.clear();
  ASSERT_TRUE(CeSetControlHelp(combo, &description));
  EXPECT_TRUE(coretest::VirtualDriver::changes.empty());
  const CE_CONTROL_HELP cleared{u"", nullptr, nullptr};
  ASSERT_TRUE(CeSetControlHelp(combo, &cleared));
  EXPECT_EQ(ce::AccessibleName(combo), u"Volume level");  // the label's again
  EXPECT_FALSE(CeSetControlHelp(nullptr, &all));
  DestroyWindow(dialog);
}

// A program finds its labels without ids by walking the children in template order; a
// destroyed child is stepped over.
TEST_F(AccessibleNames, ChildrenAreWalkedInTemplateOrder) {
  HWND dialog = CreateDialogIndirectParamW(nullptr, &kNamed, nullptr, NothingProc, 0);
  ASSERT_NE(dialog, nullptr);
  DestroyWindow(GetDlgItem(dialog, 103));
  std::vector<int> ids;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ids.push_back(GetDlgCtrlID(c));
  const std::vector<int> expected = {101, 0xFFFF, 0xFFFF, 102, 0xFFFF, 104, 105};
  EXPECT_EQ(ids, expected);
  EXPECT_EQ(GetWindow(dialog, GW_HWNDNEXT), nullptr);  // a dialog of its own has no siblings
  DestroyWindow(dialog);
}
