// The file choosers and the colour choice.
#include "color_choice.h"
#include "engine_fixture.h"
#include "file_choosers.h"

namespace engine_test {
namespace {

using FileChooserTest = EngineTest;

TEST_F(FileChooserTest, StartsInTheFolderOfTheTypedPath) {
  struct Case {
    std::u16string typed;
    std::u16string folder;
  };
  // The folder is the text before the last backslash. Without a backslash the whole text is handed
  // on, and "\wake.mp3", cut at position 0, leaves an empty one. The long case has 1 + 257 + 1 =
  // 259 characters; losing the last would lose the backslash to cut at.
  for (const Case& c : {Case{u"\\My Documents\\Alarms\\wake.mp3", u"\\My Documents\\Alarms"}, Case{u"", u""},
                        Case{u"wake.mp3", u"wake.mp3"}, Case{u"\\wake.mp3", u""},
                        Case{u"\\My Documents\\", u"\\My Documents"},
                        // 259 characters, the most the edit hands over: its last one counts.
                        Case{u"\\" + std::u16string(257, u'd') + u"\\", u"\\" + std::u16string(257, u'd')}}) {
    SCOPED_TRACE(Utf8(c.typed));
    SetDlgItemTextW(hwnd, 1008, c.typed.c_str());
    ChooseAlarmFile(hwnd, 1);
    EXPECT_EQ(Utf8(Recorded().lastInitialDir), Utf8(c.folder));
    EXPECT_EQ(Utf8(ControlText(1008)), Utf8(c.typed));  // cancelled: nothing changes
  }
}

TEST_F(FileChooserTest, AlarmFileRequestAndAnswer) {
  // Setting chooseFile makes the recorded dialog answer with a file; left unset, as in the test
  // above, it counts as cancelled.
  Recorded().chooseFile = u"\\Storage\\New.wav";
  ChooseAlarmFile(hwnd, 3);
  const OPENFILENAMEW& ofn = Recorded().lastOpenFile;
  EXPECT_EQ(ofn.hwndOwner, hwnd);
  // The size counts the closing null, so the longest path has 259 characters.
  EXPECT_EQ(ofn.nMaxFile, 260u);
  EXPECT_EQ(ofn.Flags, 0x81000u);
  EXPECT_EQ(Utf8(Recorded().lastTitle), "Open an alarm file...");
  EXPECT_EQ(Utf8(Recorded().lastFilter),
            "Alarm Files|*.wav;*.mp3;*.wma;*.m3u;*.asx;*.m3u|Wave File (*.wav)|*.wav|MP3 File (*.mp3)|*.mp3|"
            "WMA File (*.wma)|*.wma|MP3 Play List (*.m3u)|*.m3u|Windows Media Play List (*.asx)|*.asx|"
            "All Files (*.*)|*.*");
  EXPECT_EQ(Utf8(ControlText(1023)), "\\Storage\\New.wav");
  // Another edit stays empty, so the answer went only to the one that belongs to the argument 3.
  EXPECT_EQ(Utf8(ControlText(1018)), "");
}

// The Option dialog's player edit differs per program.
class PlayerChooserTest : public OnBothPrograms<EngineTest> {
 protected:
  // Taken from the description of the program under test, so the same tests serve both.
  static int PlayerEdit() { return Program().optionControls.playerEdit; }
};

TEST_P(PlayerChooserTest, WritesACompleteTemplate) {
  // The first call is cancelled. It must leave the template as it was, without adding a second %1.
  SetDlgItemTextW(hwnd, PlayerEdit(), u"\\windows\\wmplayer.exe %1");
  ChooseExternalPlayer(hwnd);
  // The folder comes from the template's program path; the program's name and the %1 are cut off
  // with it.
  EXPECT_EQ(Utf8(Recorded().lastInitialDir), "\\windows");
  EXPECT_EQ(Utf8(ControlText(PlayerEdit())), "\\windows\\wmplayer.exe %1");

  Recorded().chooseFile = u"\\Windows\\player.exe";
  ChooseExternalPlayer(hwnd);
  const OPENFILENAMEW& ofn = Recorded().lastOpenFile;
  // Three fewer than for an alarm file, to leave room for the " %1" that is added to the chosen
  // path.
  EXPECT_EQ(ofn.nMaxFile, 257u);
  EXPECT_EQ(ofn.Flags, 0x81000u);
  EXPECT_EQ(Utf8(Recorded().lastTitle), "Select an External Player...");
  EXPECT_EQ(Utf8(Recorded().lastFilter), "Executable Files (*.exe)|*.exe|All Files (*.*)|*.*");
  EXPECT_EQ(Utf8(ControlText(PlayerEdit())), "\\Windows\\player.exe %1");
}

TEST_P(PlayerChooserTest, LongestPathStillFitsWithItsPlaceholder) {
  Recorded().chooseFile = u"\\" + std::u16string(300, u'p');
  ChooseExternalPlayer(hwnd);
  std::u16string text = ControlText(PlayerEdit());
  // Of the 301 characters offered, 256 fit into the 257 with their null. With the three of " %1"
  // that makes 259, and the placeholder stays whole.
  EXPECT_EQ(text.size(), 259u);
  EXPECT_EQ(Utf8(text.substr(text.size() - 3)), " %1");
}

INSTANTIATE_TEST_SUITE_P(Programs, PlayerChooserTest, testing::ValuesIn(kBothPrograms), CaseName());

using ColorChoiceTest = EngineTest;

TEST_F(ColorChoiceTest, CancelKeepsColourAndTheSameBrush) {
  COLORREF color = RGB(10, 20, 30);
  HBRUSH brush = CreateSolidBrush(color);
  HBRUSH before = brush;
  ChooseDisplayColor(hwnd, &color, &brush);
  EXPECT_EQ(color, RGB(10, 20, 30));
  EXPECT_EQ(brush, before);
  COLORREF painted = 0;
  // The handle must still name a living brush: GetBrushColor fails for a deleted one, as the next
  // test shows.
  EXPECT_TRUE(ce::GetBrushColor(brush, &painted));

  const CHOOSECOLORW& cc = Recorded().lastColor;
  // Nine fields of four bytes, the size of this structure where pointers take 32 bits.
  EXPECT_EQ(cc.lStructSize, 36u);
  EXPECT_EQ(cc.hwndOwner, hwnd);
  EXPECT_EQ(cc.rgbResult, RGB(10, 20, 30));
  EXPECT_EQ(cc.Flags, 0x103u);
  // All 16 custom colours are compared: the current colour in the first place and 0 in the rest.
  std::vector<COLORREF> custom(16, 0);
  custom[0] = RGB(10, 20, 30);
  EXPECT_EQ(Recorded().lastCustomColors, custom);
}

TEST_F(ColorChoiceTest, OkReplacesTheBrushEvenForTheSameColour) {
  // The first choice equals the current colour. The brush is replaced all the same, so callers
  // cannot keep an old handle just because the colour did not change.
  for (COLORREF chosen : {RGB(10, 20, 30), RGB(200, 0, 0)}) {
    COLORREF color = RGB(10, 20, 30);
    HBRUSH brush = CreateSolidBrush(color);
    HBRUSH before = brush;
    Recorded().colorOk = true;
    Recorded().chooseColor = chosen;
    // The count runs through the whole process, so it is compared with its value before the call
    // and not with zero.
    int faults = ce::GdiUseAfterDeleteCount();
    ChooseDisplayColor(hwnd, &color, &brush);
    EXPECT_EQ(ce::GdiUseAfterDeleteCount(), faults);
    EXPECT_EQ(color, chosen);
    EXPECT_NE(brush, before);
    COLORREF painted = 0;
    EXPECT_TRUE(ce::GetBrushColor(brush, &painted));
    EXPECT_EQ(painted, chosen);
    EXPECT_FALSE(ce::GetBrushColor(before, &painted));  // the old one was deleted
    // The new brush belongs to the caller, who has to delete it; ChooseDisplayColor has dealt with
    // the old one only.
    DeleteObject(brush);
  }
}

TEST_F(ColorChoiceTest, CustomColoursAreBuiltAnewEachTime) {
  COLORREF color = RGB(1, 2, 3);
  HBRUSH brush = CreateSolidBrush(color);
  Recorded().colorOk = true;
  Recorded().chooseColor = RGB(9, 9, 9);
  ChooseDisplayColor(hwnd, &color, &brush);
  ChooseDisplayColor(hwnd, &color, &brush);
  // The second call starts from RGB(9, 9, 9), the first one's result. Only that may stand in the
  // list: RGB(1, 2, 3) from the first call must not linger in a later place.
  std::vector<COLORREF> custom(16, 0);
  custom[0] = RGB(9, 9, 9);
  EXPECT_EQ(Recorded().lastCustomColors, custom);
  DeleteObject(brush);
}

}  // namespace
}  // namespace engine_test
