// Controls as a person and a program use them: buttons, radio groups, edits, combo
// boxes, and the colour questions to the parent.
#include "core_fixture.h"

using namespace coretest;

namespace {

// The radio buttons have consecutive ids, 6 to 10, which the loop over them and the range given to
// CheckRadioButton depend on.
enum : WORD { kPush = 1, kAuto = 2, kManual = 3, kThree = 4, kAutoThree = 5, kR1 = 6, kR2, kR3, kR4, kR5 = 10,
              kEdit = 20, kCombo = 21, kList = 22, kSorted = 23, kStatic = 24, kDisabled = 25 };

// WS_GROUP starts a new group at its item, so r1 to r3 form one radio group and r4 and r5 another,
// which the WS_GROUP of the edit closes. Moving an item can change which buttons clear each other.
const DialogItemTemplate kItems[] = {
    {kPush, u"BUTTON", WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 0, 10, 10, u"Push"},
    {kAuto, u"BUTTON", WS_VISIBLE | BS_AUTOCHECKBOX, 0, 0, 0, 10, 10, u"Auto"},
    {kManual, u"BUTTON", WS_VISIBLE | BS_CHECKBOX, 0, 0, 0, 10, 10, u"Manual"},
    {kThree, u"BUTTON", WS_VISIBLE | BS_3STATE, 0, 0, 0, 10, 10, u"Three"},
    {kAutoThree, u"BUTTON", WS_VISIBLE | BS_AUTO3STATE, 0, 0, 0, 10, 10, u"AutoThree"},
    {kR1, u"BUTTON", WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, 0, 0, 0, 10, 10, u"r1"},
    {kR2, u"BUTTON", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 0, 0, 10, 10, u"r2"},
    {kR3, u"BUTTON", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 0, 0, 10, 10, u"r3"},
    {kR4, u"BUTTON", WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, 0, 0, 0, 10, 10, u"r4"},
    {kR5, u"BUTTON", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 0, 0, 10, 10, u"r5"},
    {kEdit, u"EDIT", WS_VISIBLE | WS_GROUP | ES_AUTOHSCROLL, 0, 0, 0, 10, 10, u""},
    {kCombo, u"COMBOBOX", WS_VISIBLE | CBS_DROPDOWN, 0, 0, 0, 10, 10, nullptr},
    {kList, u"COMBOBOX", WS_VISIBLE | CBS_DROPDOWNLIST, 0, 0, 0, 10, 10, nullptr},
    {kSorted, u"COMBOBOX", WS_VISIBLE | CBS_DROPDOWN | CBS_SORT, 0, 0, 0, 10, 10, nullptr},
    {kStatic, u"STATIC", WS_VISIBLE | SS_CENTER, 0, 0, 0, 10, 10, u"line one\nline two"},
    {kDisabled, u"BUTTON", WS_VISIBLE | WS_DISABLED | BS_AUTOCHECKBOX, 0, 0, 0, 10, 10, u"off"},
};
const DialogTemplate kDialog{WS_CHILD | WS_VISIBLE | DS_SETFONT, 0, 0, 0, 160, 160, nullptr, 8, u"System",
                             kItems, int(sizeof kItems / sizeof kItems[0])};

// What the parent sees of the edit text when each notification arrives.
std::vector<std::pair<int, std::u16string>> g_notes;
// What ParentProc answers to WM_CTLCOLORSTATIC; null until the colour test creates it.
HBRUSH g_brush = nullptr;

// Logs every message and, for notifications from a control, also reads the control's text while
// the notification is still being handled. That is how the tests tell whether a control changes
// its text before or after it notifies.
INT_PTR CALLBACK ParentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  g_log.Add(h, m, w, l);
  if (m == WM_COMMAND && l) {
    WCHAR buf[64];
    GetWindowTextW(reinterpret_cast<HWND>(l), buf, 64);
    g_notes.emplace_back(HIWORD(w), buf);
  }
  // Static colours are the one colour question answered here. The others fall through to FALSE,
  // which leaves the asking control with its defaults.
  if (m == WM_CTLCOLORSTATIC) {
    SetBkMode(reinterpret_cast<HDC>(w), TRANSPARENT);
    SetTextColor(reinterpret_cast<HDC>(w), RGB(10, 20, 30));
    // For colour messages a dialog procedure returns the brush itself as its result.
    return reinterpret_cast<INT_PTR>(g_brush);
  }
  return FALSE;
}

// Places the dialog as a child in a recorded frame window, with ParentProc as its procedure, and
// offers short ways to send messages to a control by id.
class Controls : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    g_notes.clear();
    frame_ = MakeFrame();
    dlg_ = MakePanel(kDialog, frame_, ParentProc);
    ASSERT_NE(dlg_, nullptr);
    // Creating the windows sends messages of its own; clearing last leaves the log with what the
    // test itself causes.
    g_log.Clear();
  }
  HWND Item(int id) { return GetDlgItem(dlg_, id); }
  LRESULT Send(int id, UINT m, WPARAM w = 0, LPARAM l = 0) { return SendDlgItemMessageW(dlg_, id, m, w, l); }
  LRESULT SendText(int id, UINT m, WPARAM w, const char16_t* text) {
    return Send(id, m, w, reinterpret_cast<LPARAM>(text));
  }
  std::u16string Text(int id) {
    WCHAR buf[128];
    GetDlgItemTextW(dlg_, id, buf, 128);
    return buf;
  }
  HWND frame_ = nullptr, dlg_ = nullptr;
};

}  // namespace

// Clicks a button as a person would and checks the state after every click. Auto types step
// through their states; the manual ones stay as they are and merely notify, because changing them
// is up to the program.
TEST_F(Controls, ClicksMoveCheckStatesByButtonType) {
  struct Case {
    int id;
    std::vector<UINT> afterEachClick;
  };
  const Case cases[] = {
      {kAuto, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
      {kManual, {BST_UNCHECKED, BST_UNCHECKED}},
      // A manual three-state box changes only by BM_SETCHECK.
      {kThree, {BST_UNCHECKED, BST_UNCHECKED}},
      {kAutoThree, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
  };
  for (const Case& c : cases) {
    for (UINT expected : c.afterEachClick) {
      // Cleared before every click, so exactly one WM_COMMAND must follow, sent and not posted,
      // with the button's id and handle.
      g_log.Clear();
      EXPECT_TRUE(ce::ClickControl(Item(c.id)));
      EXPECT_EQ(IsDlgButtonChecked(dlg_, c.id), expected) << "button " << c.id;
      g_log.Expect({{WM_COMMAND, kSent | kWParam | kLParam, MAKEWPARAM(c.id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(Item(c.id))}},
                   {WM_COMMAND}, "click");
    }
  }
}

// The rows run on the same dialog, so the manual box goes from checked back to unchecked. A push
// button has no check state and still reads unchecked after being told to check.
TEST_F(Controls, SetCheckKeepsToTheStatesABoxHas) {
  struct Case {
    int id;
    UINT set, read;
  };
  const Case cases[] = {
      {kThree, BST_INDETERMINATE, BST_INDETERMINATE},
      {kManual, BST_INDETERMINATE, BST_CHECKED},  // a two-state box has no third state
      {kManual, BST_UNCHECKED, BST_UNCHECKED},
      {kPush, BST_CHECKED, BST_UNCHECKED},
  };
  for (const Case& c : cases) {
    CheckDlgButton(dlg_, c.id, c.set);
    EXPECT_EQ(IsDlgButtonChecked(dlg_, c.id), c.read) << "button " << c.id;
  }
  EXPECT_TRUE(g_log.Entries().empty()) << "BM_SETCHECK notifies nobody";
}

// r4 is checked first and must survive the clicks in the other group. Of r1 and r3, the later
// click wins, which gives 0, 0, 1, 1, 0.
TEST_F(Controls, AutoRadioChecksItselfAndClearsItsGroupOnly) {
  ce::ClickControl(Item(kR4));
  ce::ClickControl(Item(kR1));
  ce::ClickControl(Item(kR3));
  std::vector<UINT> states;
  for (int id = kR1; id <= kR5; ++id) states.push_back(IsDlgButtonChecked(dlg_, id));
  EXPECT_EQ(states, (std::vector<UINT>{0, 0, 1, 1, 0}));
  // Checks r2 and clears the rest of the range from r1 to r3.
  CheckRadioButton(dlg_, kR1, kR3, kR2);
  EXPECT_EQ(IsDlgButtonChecked(dlg_, kR2), 1u);
  EXPECT_EQ(IsDlgButtonChecked(dlg_, kR3), 0u);
}

TEST_F(Controls, DisabledControlsIgnoreThePerson) {
  EXPECT_FALSE(ce::ClickControl(Item(kDisabled)));
  EXPECT_EQ(IsDlgButtonChecked(dlg_, kDisabled), 0u);
  // Typing is refused by a disabled edit just as a click is by a disabled button.
  EnableWindow(Item(kEdit), FALSE);
  EXPECT_FALSE(ce::TypeIntoControl(Item(kEdit), u"x"));
  // A disabled parent (an owner under a modal dialog) takes no clicks either.
  EnableWindow(frame_, FALSE);
  EXPECT_FALSE(ce::ClickControl(Item(kPush)));
  EXPECT_FALSE(ce::ClickControl(Item(kStatic)));  // not a button
  EXPECT_TRUE(g_log.Entries().empty() || g_log.Entries().back().message != WM_COMMAND);
}

// EM_LIMITTEXT restrains the person, not the program: with a limit of 3, typed 12345 becomes 123,
// yet SetDlgItemTextW may still store six characters.
TEST_F(Controls, TypingIsCutAtTheLimitButProgramTextIsNot) {
  Send(kEdit, EM_LIMITTEXT, 3);
  g_notes.clear();
  EXPECT_TRUE(ce::TypeIntoControl(Item(kEdit), u"12345"));
  EXPECT_EQ(Text(kEdit), u"123");
  // One EN_CHANGE arrives for the whole typed text, already cut, followed by EN_KILLFOCUS as the
  // field is left.
  EXPECT_EQ(g_notes, (std::vector<std::pair<int, std::u16string>>{{EN_CHANGE, u"123"}, {EN_KILLFOCUS, u"123"}}));
  SetDlgItemTextW(dlg_, kEdit, u"abcdef");
  EXPECT_EQ(Text(kEdit), u"abcdef");
  // A limit of 0 lifts the earlier one. The typed text replaces abcdef and is not appended to it.
  Send(kEdit, EM_LIMITTEXT, 0);
  ce::TypeIntoControl(Item(kEdit), u"no limit now");
  EXPECT_EQ(Text(kEdit), u"no limit now");
}

TEST_F(Controls, ComboListCalls) {
  // Position -1 appends. With the insertion at 0 that follows, the list becomes first, 00, 01,
  // Two, and the indexes below refer to that order.
  for (const char16_t* s : {u"00", u"01", u"Two"}) EXPECT_GE(SendText(kCombo, CB_INSERTSTRING, WPARAM(-1), s), 0);
  EXPECT_EQ(SendText(kCombo, CB_INSERTSTRING, 0, u"first"), 0);
  // A position past the end is refused and adds nothing, so the count stays at 4.
  EXPECT_EQ(SendText(kCombo, CB_INSERTSTRING, 9, u"beyond"), CB_ERR);
  EXPECT_EQ(Send(kCombo, CB_GETCOUNT), 4);
  EXPECT_EQ(Send(kCombo, CB_GETCURSEL), CB_ERR);

  // The search begins after the start item, and -1 means from the top.
  struct Find {
    WPARAM start;
    const char16_t* text;
    LRESULT found;
  };
  // The whole text must match, in either case: two finds item 3, but 0 does not find 00, and an
  // empty text finds nothing. Starting at the last item, FIRST is found by going round to the top.
  const Find finds[] = {
      {WPARAM(-1), u"two", 3}, {WPARAM(-1), u"0", CB_ERR}, {WPARAM(-1), u"00", 1},
      {1, u"00", 1},  // after the start item, round to the start item itself
      {3, u"FIRST", 0}, {WPARAM(-1), u"", CB_ERR},
  };
  for (const Find& f : finds)
    EXPECT_EQ(SendText(kCombo, CB_FINDSTRINGEXACT, f.start, f.text), f.found) << ce_utf16_to_utf8(f.text);

  EXPECT_EQ(Send(kCombo, CB_SETCURSEL, 2), 2);
  EXPECT_EQ(Text(kCombo), u"01");
  WCHAR buf[16];
  // Returns the length of the copied text without its terminator, 3 for Two. With four items,
  // index 4 is the first one out of range.
  EXPECT_EQ(Send(kCombo, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(buf)), 3);
  EXPECT_EQ(std::u16string(buf), u"Two");
  EXPECT_EQ(Send(kCombo, CB_GETLBTEXTLEN, 0), 5);
  EXPECT_EQ(Send(kCombo, CB_GETLBTEXT, 4, reinterpret_cast<LPARAM>(buf)), CB_ERR);
  // Setting the text to the selected item keeps the selection, anything else drops it.
  SetDlgItemTextW(dlg_, kCombo, u"01");
  EXPECT_EQ(Send(kCombo, CB_GETCURSEL), 2);
  // Text that matches no item is kept as it is; it just leaves nothing selected.
  SetDlgItemTextW(dlg_, kCombo, u"7");
  EXPECT_EQ(Send(kCombo, CB_GETCURSEL), CB_ERR);
  EXPECT_EQ(Text(kCombo), u"7");
  // Selecting -1 clears the selection and the text. CB_ERR is the normal result here and does not
  // mean that the call failed.
  EXPECT_EQ(Send(kCombo, CB_SETCURSEL, WPARAM(-1)), CB_ERR);
  EXPECT_EQ(Text(kCombo), u"");
  // Selects an item first, so that the reset has a selection and a text to clear as well as the
  // list.
  Send(kCombo, CB_SETCURSEL, 1);
  Send(kCombo, CB_RESETCONTENT);
  EXPECT_EQ(Send(kCombo, CB_GETCOUNT), 0);
  EXPECT_EQ(Send(kCombo, CB_GETCURSEL), CB_ERR);
  EXPECT_EQ(Text(kCombo), u"");
}

// Items that differ only in case count as equal and keep the order in which they were added, so
// Alpha stays before ALPHA. beta precedes Beta2 because it is the shorter of two texts that begin
// alike.
TEST_F(Controls, SortedComboAddsCaseBlind) {
  for (const char16_t* s : {u"beta", u"Alpha", u"gamma", u"ALPHA", u"Beta2"}) SendText(kSorted, CB_ADDSTRING, 0, s);
  std::vector<std::u16string> items = ce::GetWindowInfo(Item(kSorted)).items;
  EXPECT_EQ(items, (std::vector<std::u16string>{u"Alpha", u"ALPHA", u"beta", u"Beta2", u"gamma"}));
  // An unsorted combo appends.
  SendText(kCombo, CB_ADDSTRING, 0, u"z");
  SendText(kCombo, CB_ADDSTRING, 0, u"a");
  EXPECT_EQ(ce::GetWindowInfo(Item(kCombo)).items, (std::vector<std::u16string>{u"z", u"a"}));
}

// CBN_SELCHANGE reaches the parent while the text is still 00, and 02 is there once the call
// returns. A handler that reads the window text therefore gets the previous value. The program's
// own CB_SETCURSEL before it leaves no notification.
TEST_F(Controls, PickingAnItemNotifiesWhileTheEditStillHoldsTheOldText) {
  for (const char16_t* s : {u"00", u"01", u"02"}) SendText(kCombo, CB_INSERTSTRING, WPARAM(-1), s);
  Send(kCombo, CB_SETCURSEL, 0);
  EXPECT_TRUE(ce::PickComboItem(Item(kCombo), 2));
  EXPECT_EQ(g_notes, (std::vector<std::pair<int, std::u16string>>{{CBN_SELCHANGE, u"00"}}));
  EXPECT_EQ(Text(kCombo), u"02");
  EXPECT_EQ(Send(kCombo, CB_GETCURSEL), 2);
  // The three items end at index 2, so 3 is refused, and so is a control that is not a combo box.
  EXPECT_FALSE(ce::PickComboItem(Item(kCombo), 3));
  EXPECT_FALSE(ce::PickComboItem(Item(kEdit), 0));
}

// The limit of 2 turns 123 into 12, which matches no item, so the selection is gone. Unlike a pick
// from the list, typing notifies when the new text is already in place.
TEST_F(Controls, TypingIntoAComboCutsAtItsLimitAndClearsTheSelection) {
  for (const char16_t* s : {u"00", u"01"}) SendText(kCombo, CB_INSERTSTRING, WPARAM(-1), s);
  Send(kCombo, CB_SETCURSEL, 1);
  Send(kCombo, CB_LIMITTEXT, 2);
  g_notes.clear();
  EXPECT_TRUE(ce::TypeIntoControl(Item(kCombo), u"123"));
  EXPECT_EQ(Text(kCombo), u"12");
  EXPECT_EQ(Send(kCombo, CB_GETCURSEL), CB_ERR);
  EXPECT_EQ(g_notes, (std::vector<std::pair<int, std::u16string>>{{CBN_EDITCHANGE, u"12"}, {CBN_KILLFOCUS, u"12"}}));
  // A drop-down list has no edit field to type into.
  EXPECT_FALSE(ce::TypeIntoControl(Item(kList), u"x"));
}

// A drop-down list has no text of its own: setting its text selects the matching item, in either
// case, so none selects None. With no match the call fails and the selection stays.
TEST_F(Controls, DropDownListTextIsItsSelectedItem) {
  for (const char16_t* s : {u"None", u"Minimum"}) SendText(kList, CB_INSERTSTRING, WPARAM(-1), s);
  Send(kList, CB_SETCURSEL, 1);
  EXPECT_EQ(Text(kList), u"Minimum");
  EXPECT_EQ(ce::GetWindowInfo(Item(kList)).text, u"Minimum");
  SetDlgItemTextW(dlg_, kList, u"none");
  EXPECT_EQ(Send(kList, CB_GETCURSEL), 0);
  EXPECT_FALSE(SetDlgItemTextW(dlg_, kList, u"nothing like it"));
  EXPECT_EQ(Send(kList, CB_GETCURSEL), 0);
}

// The controls share one font and must return the very handle they were given. The test owns it
// and deletes it after the last control has been checked.
TEST_F(Controls, StaticKeepsItsLinesAndEveryControlItsFont) {
  EXPECT_EQ(Text(kStatic), u"line one\nline two");
  LOGFONTW lf{};
  lf.lfHeight = -20;
  HFONT font = CreateFontIndirectW(&lf);
  for (int id : {kStatic, kEdit, kCombo, kPush}) {
    Send(id, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(Send(id, WM_GETFONT)), font);
    EXPECT_EQ(ce::GetWindowInfo(Item(id)).font, font);
  }
  DeleteObject(font);
}

// Check boxes and radio buttons ask for colours as static text does, while a push button and an
// edit have messages of their own. ParentProc answers the static question alone, so the last two
// must come back without brush or text colour and with an opaque background.
TEST_F(Controls, ColourQuestionsGoToTheParentWithARecordingDc) {
  g_brush = CreateSolidBrush(RGB(1, 2, 3));
  struct Case {
    int id;
    UINT message;
  };
  const Case cases[] = {{kStatic, WM_CTLCOLORSTATIC}, {kAuto, WM_CTLCOLORSTATIC}, {kR1, WM_CTLCOLORSTATIC},
                        {kPush, WM_CTLCOLORBTN},      {kEdit, WM_CTLCOLOREDIT}};
  for (const Case& c : cases) {
    g_log.Clear();
    ce::PaintColors colors = ce::QueryControlColors(Item(c.id));
    // wParam carries the device context, whose handle the test cannot know beforehand, so it is
    // left out of the comparison.
    g_log.Expect({{c.message, kSent | kLParam, 0, reinterpret_cast<LPARAM>(Item(c.id))}},
                 {WM_CTLCOLORSTATIC, WM_CTLCOLORBTN, WM_CTLCOLOREDIT}, "colour question");
    bool asStatic = c.message == WM_CTLCOLORSTATIC;
    EXPECT_EQ(colors.hasBrush, asStatic) << c.id;
    EXPECT_EQ(colors.hasTextColor, asStatic) << c.id;
    if (asStatic) {
      EXPECT_EQ(colors.brushColor, RGB(1, 2, 3));
      EXPECT_EQ(colors.textColor, RGB(10, 20, 30));
      EXPECT_EQ(colors.bkMode, TRANSPARENT);
    } else {
      EXPECT_EQ(colors.bkMode, OPAQUE);
    }
  }
  // The recording contexts are released again.
  EXPECT_EQ(ce::LiveGdiObjectCount(), 1);
  // Deleted after the count above, since this brush is the one object expected to be left.
  DeleteObject(g_brush);
}
