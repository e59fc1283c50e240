// The Option and Font dialogs in process, for what the headless scripts cannot see: the
// records in memory (font qualities, brushes), the swatch colour answers, the arithmetic at
// resolutions other than 96 dpi, and a sound service that cannot read the volume.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app_shell.h"
#include "ce_driver.h"
#include "ce_wm.h"
#include "cestring.h"
#include "font_dialog.h"
#include "option_dialog.h"
#include "settings.h"
#include "belvan_description.h"
#include "clock_ids.h"
#include "ticora_description.h"
#include "timer_ids.h"
#include "test_environment.h"
#include "windows.h"

namespace {

// A program whose dialogs are tested: its description, its resources and the numbers of
// its Option and Font dialogs.
struct ProgramUnderTest {
  const ProgramDescription* description;
  // A function rather than a table, so the constants below need no resources when they are
  // initialised; SetUp calls it for the program under test.
  const ResourceTable& (*resources)();
  WORD optionDialog;
  WORD fontDialog;
};
const ProgramUnderTest kTicora = {&kTicoraProgram, ticora::Resources, ticora::kOptionDialogResource,
                                  ticora::kFontDialogResource};
const ProgramUnderTest kBelvan = {&kBelvanProgram, belvan::Resources, belvan::kOptionDialogResource,
                                  belvan::kFontDialogResource};

// What the recorded services answer, and the calls they saw. SetUp assigns a fresh value before
// each dialog test, so a test changes only the fields it cares about. The families are
// deliberately unsorted and include one vertical ("@") name, which lets a test see both the
// sorting and the filtering of the face list.
struct Services {
  int dpi = 96;
  bool volumeReadable = true;
  DWORD volume = 0x12341234;
  std::vector<std::string> calls;
  bool colorOk = false;
  COLORREF color = 0;
  std::vector<std::u16string> families = {u"Tahoma", u"@Vertical", u"Zeta Sans", u"Alpha Serif"};
};
// Global because the service callbacks capture nothing. They read it at the moment of the call, so
// a test can change an answer while a dialog is already open.
Services g_services;

int64_t FixedClock() { return 0; }

ce::ServiceOps RecordingServices() {
  ce::ServiceOps ops;
  ops.logical_dpi = [] { return g_services.dpi; };
  ops.font_families = [] { return g_services.families; };
  // A failing read is still recorded, returns a nonzero result and leaves `*v` untouched.
  ops.get_volume = [](DWORD* v) -> MMRESULT {
    g_services.calls.push_back("get");
    if (!g_services.volumeReadable) return 1;
    *v = g_services.volume;
    return MMSYSERR_NOERROR;
  };
  // Records the word as eight hex digits but does not store it, so a later read still returns the
  // volume the test chose.
  ops.set_volume = [](DWORD v) -> MMRESULT {
    char text[32];
    std::snprintf(text, sizeof text, "set %08x", static_cast<unsigned>(v));
    g_services.calls.push_back(text);
    return MMSYSERR_NOERROR;
  };
  ops.play_sound = [](LPCWSTR file, UINT flags) -> BOOL {
    g_services.calls.push_back("play " + ce_utf16_to_utf8(file ? file : u"null") + " " +
                               std::to_string(flags));
    return TRUE;
  };
  // With `colorOk` false this acts like a cancelled colour dialog: it returns FALSE and leaves
  // `rgbResult` alone.
  ops.choose_color = [](CHOOSECOLORW* cc) -> BOOL {
    if (!g_services.colorOk) return FALSE;
    cc->rgbResult = g_services.color;
    return TRUE;
  };
  return ops;
}

// Every test under each program: the dialogs' controls and the record's fonts differ.
class SettingsDialogTest : public testing::TestWithParam<const ProgramUnderTest*> {
 protected:
  // The program is described first, because the steps after it and the control lookups below
  // depend on which program is current. The recorded calls are cleared last, so that nothing noted
  // while the options load can end up in a list a test compares exactly.
  void SetUp() override {
    DescribeProgram(*GetParam()->description);
    ce::ResetWindowManager();
    ce::DriverOps driver;
    driver.name = "options-test";
    driver.monotonic_ms = FixedClock;
    driver.local_wall_ms = FixedClock;
    ce::InstallDriver(driver);
    g_services = Services{};
    ce::InstallServices(RecordingServices());
    ce::InstallResources(GetParam()->resources());
    ClearSettings(gAppSettings);
    LoadOptions(gAppSettings);
    g_services.calls.clear();
  }
  void TearDown() override {
    FreeSettings();
    ce::ResetWindowManager();
  }

  // The dialog is modeless: the call returns at once and the test drives the dialog by sending
  // messages. A failed creation is reported but does not end the test.
  HWND Open(WORD resource, DLGPROC proc) {
    HWND dialog = CreateDialogIndirectParamW(hInst, LoadDialogTemplate(resource), nullptr, proc, 0);
    EXPECT_NE(dialog, nullptr);
    return dialog;
  }
  // Sends the dialog the notification a clicked button would send, without involving the button
  // itself. A check box therefore does not change its state this way; Click is for that.
  static void Command(HWND dialog, int id) {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
  }
  // Goes through the control, so an automatic check box toggles before its dialog is notified.
  static void Click(HWND dialog, int id) {
    SendDlgItemMessageW(dialog, id, BM_CLICK, 0, 0);
  }
  // What the dialog answers a push button's colour question, and the mode it leaves.
  static COLORREF SwatchColor(HWND dialog, int id, int* bkMode) {
    // The dialog sets the background mode on this device context while it answers, so the mode has
    // to be read before the context is released.
    HDC dc = GetDC(dialog);
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(dialog, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, id))));
    *bkMode = GetBkMode(dc);
    ReleaseDC(dialog, dc);
    COLORREF color = CLR_INVALID;
    // An answer that is not a brush with a known colour becomes CLR_INVALID, which is how a test
    // recognises that the dialog left a button to the default handling.
    if (!ce::GetBrushColor(brush, &color)) return CLR_INVALID;
    return color;
  }

  static WORD OptionDialog() { return GetParam()->optionDialog; }
  static WORD FontDialog() { return GetParam()->fontDialog; }
  static const OptionDialogControls& OptionControls() { return Program().optionControls; }
  static const FontRow& Row(int index) { return Program().fontRows[index]; }

  test::TempTree tree_;
};

INSTANTIATE_TEST_SUITE_P(Programs, SettingsDialogTest, testing::Values(&kTicora, &kBelvan),
                         [](const testing::TestParamInfo<const ProgramUnderTest*>& info) {
                           return ce_utf16_to_utf8(info.param->description->word);
                         });

TEST(VolumeLevels, LevelsAndVolumeWords) {
  struct Case { UINT level; DWORD volume; };
  // Each level is worth 3276 per channel, with the same value in both words: level 10 gives 32760,
  // or 0x7FF8. The ends are exceptions: level 0 gives 1 rather than 0, and level 20 gives 0xFFFF
  // rather than 65520. Anything above 20 is full volume too, including -1, which becomes the
  // largest UINT.
  const Case cases[] = {
      {0, 0x00010001}, {1, 0x0CCC0CCC}, {10, 0x7FF87FF8}, {19, 0xF324F324},
      {20, 0xFFFFFFFF}, {21, 0xFFFFFFFF}, {static_cast<UINT>(-1), 0xFFFFFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(LevelToVolume(c.level), c.volume) << c.level;
  for (UINT level = 0; level <= 20; ++level)
    EXPECT_EQ(VolumeToLevel(LevelToVolume(level)), level) << level;
  // Only the left channel counts.
  EXPECT_EQ(VolumeToLevel(0x0000FFFF), 20u);
  // The right channel is full here, but the left one, in the low word, holds 1 and so gives level
  // 0.
  EXPECT_EQ(VolumeToLevel(0xFFFF0001), 0u);
  // 0x0CCB is 3275, one short of the first step: levels round down.
  EXPECT_EQ(VolumeToLevel(0x0CCB0CCB), 0u);
}

TEST(FontSizes, PointsAtSeveralResolutions) {
  struct Case { int dpi; LONG height; int points; };
  // Points are the height's magnitude * 72 / dpi, rounded up: 33 at 96 dpi is 24.75 and shows as
  // 25, and 265 at 192 dpi is 99.375 and shows as 100, where rounding to nearest would give 99.
  const Case shown[] = {
      {96, -33, 25}, {96, -13, 10}, {96, -12, 9}, {96, 0, 0},
      {120, -33, 20}, {72, -33, 33}, {131, -20, 11}, {192, -265, 100},
      // A cell height shows as the size of its magnitude, never as a negative size.
      {96, 13, 10},
      // A device context without a resolution counts as 96 dpi instead of dividing by 0.
      {0, -33, 25},
  };
  for (const Case& c : shown)
    EXPECT_EQ(HeightToPoints(c.height, c.dpi), c.points) << c.dpi << " dpi, " << c.height;
  // The way back cuts off instead: 10 points at 120 dpi are 16.67 pixels and are stored as -16.
  // Cutting loses less than one pixel, which from 72 dpi upwards is less than one point, so
  // rounding up in HeightToPoints restores the typed size. Changing either rounding alone breaks
  // the round trip checked below.
  const Case stored[] = {
      {96, -13, 10}, {96, -5, 4}, {96, -265, 199}, {120, -16, 10}, {131, -18, 10}, {0, -13, 10},
  };
  for (const Case& c : stored)
    EXPECT_EQ(PointsToHeight(c.points, c.dpi), c.height) << c.dpi << " dpi, " << c.points;
  // A typed size shows again as itself.
  for (int dpi : {72, 96, 120, 131, 192})
    for (int points = 4; points <= 199; ++points)
      ASSERT_EQ(HeightToPoints(PointsToHeight(points, dpi), dpi), points) << dpi << " " << points;
}

TEST_P(SettingsDialogTest, OptionOkReplacesTheBackgroundBrushWithTheWorkingColour) {
  // The handle is kept to check at the end that Ok deleted this brush and did not just stop using
  // it.
  HBRUSH before = gAppSettings.BackBrush;
  HWND dialog = Open(OptionDialog(), OptionDialogProc);
  int mode = 0;
  EXPECT_EQ(SwatchColor(dialog, OptionControls().colorSwatch, &mode), 0x00FFFFFFu);
  EXPECT_EQ(mode, TRANSPARENT);

  g_services.colorOk = true;
  g_services.color = 0x00123456;
  Command(dialog, OptionControls().colorSwatch);
  EXPECT_EQ(SwatchColor(dialog, OptionControls().colorSwatch, &mode), 0x00123456u);
  // Another button gets the default answer, but the transparent mode all the same.
  mode = 0;
  EXPECT_EQ(SwatchColor(dialog, OptionControls().maxTestButton, &mode), CLR_INVALID);
  EXPECT_EQ(mode, TRANSPARENT);
  EXPECT_EQ(gAppSettings.ColorBack, 0x00FFFFFFu) << "nothing changes before Ok";

  Command(dialog, IDOK);
  EXPECT_EQ(gAppSettings.ColorBack, 0x00123456u);
  COLORREF color = 0;
  ASSERT_TRUE(ce::GetBrushColor(gAppSettings.BackBrush, &color));
  EXPECT_EQ(color, 0x00123456u);
  EXPECT_FALSE(ce::GetBrushColor(before, &color)) << "the old brush is deleted";
}

TEST_P(SettingsDialogTest, TestPlayWithoutReadableVolumeLeavesTheTestLevel) {
  HWND dialog = Open(OptionDialog(), OptionDialogProc);
  g_services.volumeReadable = false;
  // The minimum button plays at level 1, hence 0x0CCC in both channels. The list is compared
  // whole, so a second "set" after the sound would fail the test. Flags 0 mean a synchronous play,
  // which returns when the sound is over.
  Command(dialog, OptionControls().minTestButton);
  // Nothing unknown is "put back"; the button is usable again.
  EXPECT_EQ(g_services.calls,
            (std::vector<std::string>{"get", "set 0ccc0ccc", "play \\windows\\alarm1.wav 0"}));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, OptionControls().minTestButton)));
  Command(dialog, IDCANCEL);
}

TEST_P(SettingsDialogTest, ClearTypeSetsTheQualityOfEveryFont) {
  for (bool on : {true, false}) {
    HWND dialog = Open(FontDialog(), FontDialogProc);
    // The box is clicked only when its state differs from the wanted one, so the result does not
    // depend on what the settings held when the dialog opened.
    if ((SendDlgItemMessageW(dialog, Program().clearTypeBox, BM_GETCHECK, 0, 0) == BST_CHECKED) != on)
      Click(dialog, Program().clearTypeBox);
    Command(dialog, IDOK);
    EXPECT_EQ(gAppSettings.ClearTypeEnable, on ? 1 : 0);
    for (int i = 0; i < FontFieldCount(); ++i)
      EXPECT_EQ(FontField(gAppSettings, i)->lfQuality, on ? CLEARTYPE_QUALITY : DEFAULT_QUALITY)
          << "font " << i << (on ? " on" : " off");
  }
}

TEST_P(SettingsDialogTest, FontRowsAtAnotherResolutionKeepWhatTheyDoNotEdit) {
  // Set before the dialog opens, since the sizes it shows are worked out from this resolution.
  g_services.dpi = 120;
  LOGFONTW* font = FontField(gAppSettings, 0);
  font->lfHeight = -33;
  // 800 is neither FW_NORMAL nor FW_BOLD, so a weight rebuilt from a plain bold or not bold choice
  // would not survive the check at the end.
  font->lfWeight = 800;
  font->lfStrikeOut = 1;
  font->lfCharSet = DEFAULT_CHARSET;
  HWND dialog = Open(FontDialog(), FontDialogProc);
  const FontRow& row = Row(0);
  WCHAR text[32] = {};
  GetDlgItemTextW(dialog, row.sizeEdit, text, 32);
  EXPECT_EQ(std::u16string(text), u"20");  // -33 at 120 dpi
  GetDlgItemTextW(dialog, row.faceList, text, 32);
  EXPECT_EQ(std::u16string(text), u"Tahoma");
  // Sorted, and without the vertical family.
  EXPECT_EQ(SendDlgItemMessageW(dialog, row.faceList, CB_GETCOUNT, 0, 0), 3);
  SendDlgItemMessageW(dialog, row.faceList, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(std::u16string(text), u"Alpha Serif");

  SetDlgItemTextW(dialog, row.sizeEdit, u"10");
  Command(dialog, IDOK);
  // 10 * 120 / 72 is 16.67, cut to 16 and stored negative as a character height.
  EXPECT_EQ(font->lfHeight, -16);
  EXPECT_EQ(font->lfStrikeOut, 1);
  EXPECT_EQ(font->lfCharSet, DEFAULT_CHARSET);
  EXPECT_EQ(font->lfWeight, 800);
}

TEST_P(SettingsDialogTest, NoFontFamiliesKeepTheStoredFaces) {
  // The only family is a vertical one, so the face list ends up empty. Ok must then leave the
  // stored names alone instead of writing an empty selection over them.
  g_services.families = {u"@Vertical only"};
  HWND dialog = Open(FontDialog(), FontDialogProc);
  EXPECT_EQ(SendDlgItemMessageW(dialog, Row(0).faceList, CB_GETCOUNT, 0, 0), 0);
  Command(dialog, IDOK);
  for (int i = 0; i < FontFieldCount(); ++i)
    EXPECT_EQ(std::u16string(FontField(gAppSettings, i)->lfFaceName), u"Tahoma") << i;
}

TEST_P(SettingsDialogTest, FontCancelKeepsRecordsAndNextOpeningStartsFromThem) {
  HWND dialog = Open(FontDialog(), FontDialogProc);
  g_services.colorOk = true;
  g_services.color = 0x00ABCDEF;
  // The last row is the one whose colour is kept in `ColorOther`, checked after Cancel.
  const FontRow& last = Row(FontFieldCount() - 1);
  Command(dialog, last.colorButton);
  int mode = 0;
  EXPECT_EQ(SwatchColor(dialog, last.colorButton, &mode), 0x00ABCDEFu);
  SetDlgItemTextW(dialog, last.sizeEdit, u"50");
  Command(dialog, IDCANCEL);
  EXPECT_EQ(gAppSettings.ColorOther, 0u);
  // Had Cancel stored the typed 50 points, the height would be -66 at 96 dpi.
  EXPECT_EQ(FontField(gAppSettings, FontFieldCount() - 1)->lfHeight, -12);

  dialog = Open(FontDialog(), FontDialogProc);
  // The colour is 0 again, not 0x00ABCDEF: a working colour from a cancelled dialog must not carry
  // over into the next one.
  EXPECT_EQ(SwatchColor(dialog, last.colorButton, &mode), 0u);
  Command(dialog, IDCANCEL);
}

}  // namespace
