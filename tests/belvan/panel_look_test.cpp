// The clock panel's look: which font and which text colour each control gets, and that
// only the first application of the fonts fills the texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app_shell.h"
#include "belvan_description.h"
#include "ce_driver.h"
#include "ce_wm.h"
#include "cestring.h"
#include "clock_ids.h"
#include "panel_fonts.h"
#include "settings.h"
#include "windows.h"

namespace {

using namespace belvan;

// The values double as indexes: the heights and slots arrays in SetUp, fonts_ and the array in
// RoleColor all list date, time, seconds, other in this order, so a role added or moved here must
// be added or moved there too.
enum Role { kDate, kTime, kSec, kOther };

struct ControlRole {
  int id;
  Role role;
};

// Every control of the panel and the role whose font and colour it takes.
const ControlRole kControlRoles[] = {
    {kDateText, kDate},        {kTimeText, kTime},        {kSecondsText, kSec},
    {kAmPmText, kSec},         {kNextAlarmText, kOther},  {kSnoozeButton, kOther},
    {kChannelCheck[0], kOther}, {kChannelCheck[1], kOther}, {kChannelCheck[2], kOther},
    {kChannelCheck[3], kOther}, {kChannelLabel[0], kOther}, {kChannelLabel[1], kOther},
    {kChannelLabel[2], kOther}, {kChannelLabel[3], kOther},
};

// Leaves every message to the default handling, so texts, check marks and fonts change only
// through the calls a test makes itself.
INT_PTR CALLBACK QuietDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

class PanelLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so the template must be a writable string; root_
    // takes the path only once the directory exists.
    std::string base = (std::filesystem::temp_directory_path() / "belvan_look_XXXXXX").string();
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    root_ = base;
    for (const char* var :
         {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "CE_ROOT"}) {
      std::filesystem::create_directories(root_ + "/" + var);
      // The last argument, 1, overwrites a value already set, so each test gets its own fresh
      // directories.
      setenv(var, (root_ + "/" + var).c_str(), 1);
    }
    ce::ResetWindowManager();
    ce::InstallDriver(ce::DriverOps{});
    ce::InstallServices(ce::ServiceOps{});
    DescribeProgram(kBelvanProgram);
    ce::InstallResources(belvan::Resources());

    // Each role its own height and colour, so that a mix-up shows.
    const LONG heights[] = {-11, -22, -33, -44};
    LOGFONTW* slots[] = {&fonts_[kDate], &fonts_[kTime], &fonts_[kSec], &fonts_[kOther]};
    for (int role = kDate; role <= kOther; ++role) {
      // The height goes in after the defaults, which would otherwise be free to replace it.
      SetDefaultFont(slots[role]);
      slots[role]->lfHeight = heights[role];
    }
    // The settings hold pointers into fonts_, not copies: a test that edits fonts_ changes what
    // the next ApplyPanelFonts call reads.
    settings_.ClockDateFont = &fonts_[kDate];
    settings_.ClockTimeFont = &fonts_[kTime];
    settings_.ClockSecFont = &fonts_[kSec];
    settings_.ClockOtherFont = &fonts_[kOther];
    settings_.ColorDate = RGB(1, 0, 0);
    settings_.ColorTime = RGB(2, 0, 0);
    settings_.ColorSec = RGB(3, 0, 0);
    settings_.ColorOther = RGB(4, 0, 0);
    settings_.BackBrush = CreateSolidBrush(RGB(9, 9, 9));
    settings_.AlarmMaxRepeat = 25;
    settings_.Clock24HR = 1;

    WNDCLASSW frameClass{};
    frameClass.lpfnWndProc = DefWindowProcW;
    frameClass.lpszClassName = u"LookFrame";
    RegisterClassW(&frameClass);
    HWND frame = CreateWindowExW(0, u"LookFrame", u"Frame", WS_VISIBLE, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(frame, nullptr);
    LPCDLGTEMPLATEW tmpl = LoadDialogTemplate(kPanelDialogResource);
    ASSERT_NE(tmpl, nullptr);
    // The dialog is modeless, so the call returns at once and the tests send messages to its
    // controls without running a message loop.
    panel_ = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), tmpl, frame, QuietDialogProc, 0);
    ASSERT_NE(panel_, nullptr);
  }
  void TearDown() override {
    ce::ResetWindowManager();
    std::error_code ec;
    // With an error_code the removal reports failure instead of throwing out of TearDown.
    std::filesystem::remove_all(root_, ec);
  }

  COLORREF RoleColor(Role role) const {
    const COLORREF colors[] = {settings_.ColorDate, settings_.ColorTime, settings_.ColorSec,
                               settings_.ColorOther};
    return colors[role];
  }
  std::u16string Text(int id) const {
    // The zeroed buffer makes a text that could not be read come back empty; longer texts are cut
    // to 63 characters.
    WCHAR text[64] = {};
    GetDlgItemTextW(panel_, id, text, 64);
    return text;
  }

  std::string root_;
  LOGFONTW fonts_[4] = {};
  AppSettings settings_{};
  HWND panel_ = nullptr;
};

TEST_F(PanelLookTest, EachControlTakesTheFontOfItsRole) {
  ApplyPanelFonts(panel_, settings_);
  for (const ControlRole& c : kControlRoles) {
    SCOPED_TRACE("control " + std::to_string(c.id));
    auto font = reinterpret_cast<HGDIOBJ>(SendDlgItemMessageW(panel_, c.id, WM_GETFONT, 0, 0));
    LOGFONTW shown{};
    // GetObjectW returns the bytes it copied, so a full LOGFONTW here proves the control holds a
    // real font handle before its height is compared.
    ASSERT_EQ(GetObjectW(font, sizeof shown, &shown), static_cast<int>(sizeof shown));
    EXPECT_EQ(shown.lfHeight, fonts_[c.role].lfHeight);
  }
}

TEST_F(PanelLookTest, EachStaticColourFollowsItsRoleOverTheBackground) {
  for (const ControlRole& c : kControlRoles) {
    SCOPED_TRACE("control " + std::to_string(c.id));
    HWND control = GetDlgItem(panel_, c.id);
    HDC dc = GetDC(control);
    // This call must come before the two checks below, because it is what puts the text colour and
    // background mode into the device context.
    EXPECT_EQ(PanelStaticColor(dc, control, settings_), settings_.BackBrush);
    EXPECT_EQ(GetTextColor(dc), RoleColor(c.role));
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    ReleaseDC(control, dc);
  }
}

// The first application fills the check boxes from the stored state; a later one (after
// the Font dialog) changes fonts only.
TEST_F(PanelLookTest, OnlyTheFirstApplicationFillsTheTexts) {
  // Bits 0 to 2 switch on channels 0 to 2. Channel 3 has the same repeat count as channel 1, 0, so
  // only its clear bit makes it show as off.
  settings_.AlarmEnabled = 0b0111;
  // A count of 2 out of AlarmMaxRepeat 25 is shown as 3/25, one higher than stored.
  settings_.AlarmRepeat[0] = 2;  // snoozing
  settings_.AlarmRepeat[1] = 0;  // armed
  settings_.AlarmRepeat[3] = 0;  // off
  settings_.AlarmNextDt[0] = DateTime(2026, 12, 22, 7, 40, 0);
  settings_.AlarmNextDt[1] = DateTime(2026, 12, 22, 7, 30, 0);
  // The count has reached AlarmMaxRepeat, so the label shows OL and no time, while the box stays
  // indeterminate like a snoozing one.
  settings_.AlarmRepeat[2] = 25;  // used up
  ApplyPanelFonts(panel_, settings_);
  const LRESULT expected[] = {BST_INDETERMINATE, BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED};
  for (int c = 0; c < ALARM_CHANNELS; ++c)
    EXPECT_EQ(SendDlgItemMessageW(panel_, kChannelCheck[c], BM_GETCHECK, 0, 0), expected[c])
        << "channel " << c;
  // The expected text has 12 characters; taking up to 13 makes a label that runs on past the time
  // fail.
  EXPECT_EQ(Text(kChannelLabel[0]).substr(0, 13), u"(3/25) 07:40");
  EXPECT_EQ(Text(kChannelLabel[2]), u"(OL/25) --:--");
  EXPECT_EQ(Text(kChannelLabel[3]), u"(--/25) --:--");

  // Both values differ from what the stored state gives, a 07:40 label and a checked box, so a
  // second fill would overwrite them and be noticed.
  SetDlgItemTextW(panel_, kChannelLabel[0], u"kept");
  SendDlgItemMessageW(panel_, kChannelCheck[1], BM_SETCHECK, BST_UNCHECKED, 0);
  fonts_[kOther].lfHeight = -55;
  ApplyPanelFonts(panel_, settings_);
  EXPECT_EQ(Text(kChannelLabel[0]), u"kept");
  EXPECT_EQ(SendDlgItemMessageW(panel_, kChannelCheck[1], BM_GETCHECK, 0, 0), BST_UNCHECKED);
  LOGFONTW shown{};
  GetObjectW(reinterpret_cast<HGDIOBJ>(SendDlgItemMessageW(panel_, kChannelLabel[0], WM_GETFONT, 0, 0)),
             sizeof shown, &shown);
  // Shows that the second call did apply fonts; without this, a call that did nothing would pass
  // the two checks above.
  EXPECT_EQ(shown.lfHeight, -55);
}

}  // namespace
