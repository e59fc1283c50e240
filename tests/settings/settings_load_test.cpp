// Loading both records: defaults of an empty store, the per-value fallback and clamp
// rules, and the record's lifetime.
#include <algorithm>
#include <functional>

#include "settings_test_env.h"

namespace {


// Runs first in its process: nothing has touched the global record yet.
TEST(SettingsLifetime, DateTimeMembersHoldTheZeroInstantAtLoad) {
  // The zero instant, midnight on 30 December 1899, is a valid DateTime. It differs from the
  // invalid one that loading an empty store puts into AlarmNextDt.
  for (AlarmChannel ch = 0; ch < ALARM_CHANNELS; ++ch) {
    EXPECT_TRUE(gAppSettings.AlarmNextDt[ch].IsValid());
    EXPECT_EQ(gAppSettings.AlarmNextDt[ch], DateTime(1899, 12, 30, 0, 0, 0));
    EXPECT_EQ(gAppSettings.AlarmTime[ch].seconds, 0);
    EXPECT_EQ(gAppSettings.AlarmTime[ch].timeOfDay, DateTime(1899, 12, 30, 0, 0, 0));
  }
  // Buffers and the brush exist only after a load, so code that runs before it must expect null.
  EXPECT_EQ(gAppSettings.AlarmFile[0], nullptr);
  EXPECT_EQ(gAppSettings.BackBrush, nullptr);
}

// Runs each test once per program and holds the expectations on AlarmTime, whose used member
// depends on the program.
class SettingsLoad : public OnBothPrograms<SettingsTest> {
 protected:
  // AlarmTime is a date-time in the clock only.
  static void ExpectDefaultAlarmTime(const AlarmTimeValue& t, AlarmChannel ch) {
    // The timer's defaults step by five minutes: 300, 600, 900 and 1200 seconds for channels 0 to
    // 3.
    if (IsClock()) EXPECT_FALSE(t.timeOfDay.IsValid());
    else EXPECT_EQ(t.seconds, 300 * (ch + 1));
  }
  // Expects what AlarmTimeOfEachProgram stores: channel 1 in the program's own type, channel 2 in
  // the other program's type. The wrong type leaves the default, which is invalid for the clock
  // and 300 * 3 = 900 for the timer.
  static void ExpectStoredAlarmTimes(const AlarmTimeValue* t) {
    if (IsClock()) {
      EXPECT_EQ(t[1].timeOfDay.GetHour(), 6);
      EXPECT_EQ(t[1].timeOfDay.GetMinute(), 45);
      EXPECT_FALSE(t[2].timeOfDay.IsValid());  // a word where a text belongs
    } else {
      EXPECT_EQ(t[1].seconds, 45);
      EXPECT_EQ(t[2].seconds, 900);  // a text of 40 bytes does not fit the word
    }
  }
};
INSTANTIATE_TEST_SUITE_P(Programs, SettingsLoad, testing::ValuesIn(kBothPrograms), ProgramName());

// Pins down the defaults a first start shows. Where the programs differ, the expected value is
// chosen by IsClock().
TEST_P(SettingsLoad, EmptyStoreGivesEveryDefault) {
  LoadAll();
  const AppSettings& s = gAppSettings;
  // A volume word holds one 16-bit level for each of the two sound channels. This is full level in
  // both halves; 0x0CCC below is 3276 of 65535, about 5 per cent.
  EXPECT_EQ(s.AlarmMaxVolume, 0xFFFFFFFFu);
  EXPECT_EQ(s.AlarmMinVolume, 0x0CCC0CCCu);
  EXPECT_EQ(s.AlarmLengthSec, 50);
  EXPECT_EQ(s.AlarmMaxRepeat, 25);
  EXPECT_EQ(s.AlarmFadeinSec, 30);
  EXPECT_EQ(Str(s.ExternalPlayer), u"\\windows\\wmplayer.exe %1");
  EXPECT_EQ(s.UseFileAssociation, IsClock() ? 1 : 0);
  EXPECT_EQ(s.VolumePersistent, 1);
  EXPECT_EQ(s.ForegroundBack, 1);
  EXPECT_EQ(s.ColorTime, 0u);
  EXPECT_EQ(s.ColorSec, 0u);
  EXPECT_EQ(s.ColorOther, 0u);
  EXPECT_EQ(s.ColorBack, 0x00FFFFFFu);
  EXPECT_EQ(s.ClearTypeEnable, 0);
  EXPECT_EQ(s.DisplayRefreshMs, 1000);
  if (IsClock()) {
    EXPECT_EQ(*Clock24HRField(s), 1);
    EXPECT_EQ(*ColorDateField(s), 0u);
  }
  // Comparing the whole list also proves that loading creates exactly one brush, so none is left
  // without an owner.
  EXPECT_EQ(gStubs.brushColours, std::vector<COLORREF>{0x00FFFFFF});
  EXPECT_NE(s.BackBrush, nullptr);

  struct FontDefault { LOGFONTW* font; LONG height; LONG weight; };
  // Negative heights give the character height and positive ones the cell height, so the sign
  // matters as much as the number.
  std::vector<FontDefault> fonts = {{s.ClockTimeFont, IsClock() ? -80 : -33, 800},
                                    {s.ClockSecFont, IsClock() ? -24 : -30, 800},
                                    {s.ClockOtherFont, -12, 400}};
  // Only the clock has a date font. It goes in front, making four fonts against the timer's three.
  if (IsClock()) fonts.insert(fonts.begin(), FontDefault{ClockDateFontField(s), -20, 400});
  ASSERT_EQ(static_cast<int>(fonts.size()), FontFieldCount());
  for (const FontDefault& f : fonts) {
    ASSERT_NE(f.font, nullptr);
    EXPECT_EQ(Str(f.font->lfFaceName), u"Tahoma");
    EXPECT_EQ(f.font->lfHeight, f.height);
    EXPECT_EQ(f.font->lfWeight, f.weight);
    EXPECT_EQ(f.font->lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(f.font->lfQuality, DEFAULT_QUALITY);
    // These are unsigned bytes, so a sum of zero means that each of them is zero.
    EXPECT_EQ(f.font->lfItalic + f.font->lfUnderline + f.font->lfStrikeOut, 0);
    EXPECT_EQ(f.font->lfWidth + f.font->lfEscapement + f.font->lfOrientation, 0);
  }

  const char16_t* files[] = {u"\\windows\\alarm1.wav", u"\\windows\\alarm2.wav",
                             u"\\windows\\alarm3.wav", u"\\windows\\alarm4.wav"};
  for (AlarmChannel ch = 0; ch < ALARM_CHANNELS; ++ch) {
    SCOPED_TRACE(ch);
    EXPECT_EQ(s.AlarmIntervalMin[ch], 5);
    EXPECT_EQ(s.AlarmVolume[ch], 0);
    // Nothing is stored, so the value is the one the waveOutGetVolume stub reports.
    EXPECT_EQ(s.AlarmCurrentVolume[ch], 0x12345678u);
    EXPECT_EQ(Str(s.AlarmFile[ch]), files[ch]);
    EXPECT_EQ(s.AlarmRepeat[ch], 0);
    // With no stored instant the result is invalid, which tells "no alarm planned" from a real
    // time.
    EXPECT_FALSE(s.AlarmNextDt[ch].IsValid());
    ExpectDefaultAlarmTime(s.AlarmTime[ch], ch);
  }
  EXPECT_EQ(s.AlarmEnabled, 0);
  EXPECT_EQ(s.AlarmNextCh, 0);
  EXPECT_EQ(s.LockAlarmEnable, 0);
}

// The stub writes no volume when it reports an error, so the full level can only come from the
// loader's own fallback.
TEST_P(SettingsLoad, WithoutSoundServerCurrentVolumeIsFull) {
  gStubs.waveResult = MMSYSERR_NODRIVER;
  LoadAll();
  EXPECT_EQ(gAppSettings.AlarmCurrentVolume[3], 0xFFFFFFFFu);
}

// The sound server is asked for the volume only when a channel has none stored, and once.
TEST_P(SettingsLoad, CurrentVolumeIsAskedOnlyForAChannelWithoutOne) {
  const LPCWSTR opt = Program().optionKey;
  struct VolumeCase {
    const char* what;
    std::vector<AlarmChannel> stored;  // each holds 0x1000 + its channel
    int asks;
  } cases[] = {
      {"all four stored", {0, 1, 2, 3}, 0},
      {"channel 2 missing", {0, 1, 3}, 1},
      {"none stored", {}, 1},
  };
  for (const VolumeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from no file, a fresh call log and a released record. The values must be
    // stored before LoadAll, which is what reads them.
    std::filesystem::remove(StoreFile());
    gStubs = StubCalls{};
    FreeSettings();
    for (AlarmChannel ch : c.stored) {
      WCHAR name[32] = u"AlarmCurrentVolume0";
      // "AlarmCurrentVolume" has 18 characters, so index 18 is the channel digit.
      name[18] = static_cast<WCHAR>(u'0' + ch);
      PutDword(opt, name, 0x1000 + ch);
    }
    LoadAll();
    // With none stored there is still one call: its answer serves all four channels.
    EXPECT_EQ(gStubs.waveCalls, c.asks);
    for (AlarmChannel ch = 0; ch < ALARM_CHANNELS; ++ch) {
      const bool stored = std::find(c.stored.begin(), c.stored.end(), ch) != c.stored.end();
      EXPECT_EQ(gAppSettings.AlarmCurrentVolume[ch], stored ? 0x1000u + ch : 0x12345678u) << "channel " << ch;
    }
  }
}

// One row of the table: store writes the values into an empty store, LoadAll runs, then check
// looks at the record.
struct LoadCase {
  const char* what;
  std::function<void()> store;
  std::function<void(const AppSettings&)> check;
};

// A value that is too long, out of range or of the wrong kind must give that value's default
// without stopping the load.
TEST_P(SettingsLoad, StoredValuesAndTheirFallbacks) {
  const LPCWSTR opt = Program().optionKey;
  const LPCWSTR st = Program().statusKey;
  const LONG timeDefault = IsClock() ? -80 : -33;
  // The rows sit on both sides of each limit. Heights from -500 to 500 are kept. A face name has
  // 32 units with its terminator, so 31 characters fit. A file name has 260, so 259 characters
  // fit, while 520 bytes fill it with no room for a terminator. "sixty" takes 12 bytes with its
  // terminator, too many for a 4-byte word. The lambdas capture locals by reference, so the table
  // must not outlive this test.
  const LoadCase cases[] = {
      {"height 600 is too large", [&] { PutDword(opt, u"ClockTimeHight", 600); },
       [&](const AppSettings& s) { EXPECT_EQ(s.ClockTimeFont->lfHeight, timeDefault); }},
      {"height -501 is too large", [&] { PutDword(opt, u"ClockTimeHight", static_cast<DWORD>(-501)); },
       [&](const AppSettings& s) { EXPECT_EQ(s.ClockTimeFont->lfHeight, timeDefault); }},
      {"height 500 stays", [&] { PutDword(opt, u"ClockTimeHight", 500); },
       [&](const AppSettings& s) { EXPECT_EQ(s.ClockTimeFont->lfHeight, 500); }},
      {"height -500 stays", [&] { PutDword(opt, u"ClockSecHight", static_cast<DWORD>(-500)); },
       [&](const AppSettings& s) { EXPECT_EQ(s.ClockSecFont->lfHeight, -500); }},
      {"face of 32 characters does not fit", [&] { PutText(opt, u"ClockOtherFont", std::u16string(32, u'F')); },
       [&](const AppSettings& s) { EXPECT_EQ(Str(s.ClockOtherFont->lfFaceName), u"Tahoma"); }},
      {"face of 31 characters fits", [&] { PutText(opt, u"ClockOtherFont", std::u16string(31, u'F')); },
       [&](const AppSettings& s) { EXPECT_EQ(Str(s.ClockOtherFont->lfFaceName), std::u16string(31, u'F')); }},
      {"decoration bits", [&] { PutDword(opt, u"ClockSecDecorate", 0xFD); },
       [&](const AppSettings& s) {
         // 0xFD is 11111101 in binary: bit 0 is italic, bit 1 underline and bit 2 strike-out. The
         // higher bits are ignored, and each field is exactly 0 or 1.
         EXPECT_EQ(s.ClockSecFont->lfItalic, 1);
         EXPECT_EQ(s.ClockSecFont->lfUnderline, 0);
         EXPECT_EQ(s.ClockSecFont->lfStrikeOut, 1);
       }},
      {"player option 0x105", [&] { PutDword(opt, u"ExternalPlayerOption", 0x105); },
       [&](const AppSettings& s) {
         // 0x105 sets bits 0, 2 and 8. Bit 0 is the file association, bit 1 the persistent volume
         // and bit 2 the return to the foreground; bit 8 has no field.
         EXPECT_EQ(s.UseFileAssociation, 1);
         EXPECT_EQ(s.VolumePersistent, 0);
         EXPECT_EQ(s.ForegroundBack, 1);
       }},
      {"ClearType 2", [&] { PutDword(opt, u"ClearTypeEnable", 2); },
       [&](const AppSettings& s) {
         // The stored number is kept as it is, not reduced to 1, and still switches every font to
         // ClearType quality.
         EXPECT_EQ(s.ClearTypeEnable, 2);
         for (int i = 0; i < FontFieldCount(); ++i) EXPECT_EQ(FontField(s, i)->lfQuality, CLEARTYPE_QUALITY);
       }},
      {"colour back feeds the brush", [&] { PutDword(opt, u"ColorBack", 0x00123456); },
       [&](const AppSettings&) { EXPECT_EQ(gStubs.brushColours, std::vector<COLORREF>{0x00123456}); }},
      {"alarm enabled 5", [&] { PutDword(st, u"AlarmEnabled", 5); },
       [&](const AppSettings& s) { EXPECT_EQ(s.AlarmEnabled, 5); }},
      {"text where a word belongs is too long", [&] { PutText(opt, u"AlarmLengthSec", u"sixty"); },
       [&](const AppSettings& s) { EXPECT_EQ(s.AlarmLengthSec, 50); }},
      {"short binary fills the low bytes", [&] { PutBytes(opt, u"AlarmFadeinSec", REG_BINARY, {7}); },
       [&](const AppSettings& s) { EXPECT_EQ(s.AlarmFadeinSec, 7); }},
      {"file name that fills the buffer unterminated",
       [&] { PutBytes(opt, u"AlarmFile1", REG_SZ, std::vector<BYTE>(520, 'a')); },
       [&](const AppSettings& s) { EXPECT_EQ(Str(s.AlarmFile[1]), u"\\windows\\alarm2.wav"); }},
      {"file name of 259 characters", [&] { PutText(opt, u"AlarmFile1", std::u16string(259, u'a')); },
       [&](const AppSettings& s) { EXPECT_EQ(Str(s.AlarmFile[1]), std::u16string(259, u'a')); }},
      {"next instant as text", [&] { PutText(st, u"AlarmNextDt2", u"2026-12-22 07:30:00"); },
       [&](const AppSettings& s) { EXPECT_EQ(s.AlarmNextDt[2], DateTime(2026, 12, 22, 7, 30, 0)); }},
      {"next instant of 64 characters",
       [&] { PutText(st, u"AlarmNextDt2", u"2026-12-22 07:30:00" + std::u16string(45, u' ')); },
       [&](const AppSettings& s) { EXPECT_FALSE(s.AlarmNextDt[2].IsValid()); }},
      {"next instant that is no date", [&] { PutText(st, u"AlarmNextDt2", u"2026-02-30 07:00:00"); },
       [&](const AppSettings& s) { EXPECT_FALSE(s.AlarmNextDt[2].IsValid()); }},
      {"next instant as a word", [&] { PutDword(st, u"AlarmNextDt2", 45000); },
       [&](const AppSettings& s) { EXPECT_FALSE(s.AlarmNextDt[2].IsValid()); }},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(StoreFile());
    // The brush case compares the whole list, so brushes from earlier cases must be gone before
    // this load.
    gStubs = StubCalls{};
    // Releases the previous case's buffers before LoadAll sets up new ones.
    FreeSettings();
    c.store();
    LoadAll();
    c.check(gAppSettings);
  }
}

// Each program gets one value of its own type and one of the other's, so both the reading and the
// fallback are covered.
TEST_P(SettingsLoad, AlarmTimeOfEachProgram) {
  if (IsClock()) {
    PutText(Program().statusKey, u"AlarmTime1", u"1899-12-30 06:45:00");
    PutDword(Program().statusKey, u"AlarmTime2", 600);
  } else {
    PutDword(Program().statusKey, u"AlarmTime1", 45);
    PutText(Program().statusKey, u"AlarmTime2", u"2026-12-22 07:30:00");
  }
  LoadAll();
  ExpectStoredAlarmTimes(gAppSettings.AlarmTime);
}

TEST_P(SettingsLoad, UnusableStoreStillGivesDefaults) {
  // The configuration folder is a file: nothing can be read or written.
  std::filesystem::remove_all(root_ + "/XDG_CONFIG_HOME");
  // The stream is a temporary and closes at the end of this statement, so the file is in place
  // before the load.
  std::ofstream(root_ + "/XDG_CONFIG_HOME") << "x";
  // Messages about the unusable store are caught to keep the test output readable; their text is
  // not checked.
  testing::internal::CaptureStderr();
  LoadAll();
  SaveOptions(gAppSettings);
  SaveStatus(gAppSettings);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(gAppSettings.DisplayRefreshMs, 1000);
  EXPECT_EQ(Str(gAppSettings.AlarmFile[0]), u"\\windows\\alarm1.wav");
  EXPECT_NE(gAppSettings.BackBrush, nullptr);
}

// Copying AppSettings copies pointers, not the buffers behind them. After FreeSettings a copy's
// pointers dangle, so only one of the records may be freed and the other must not be read through.
TEST_P(SettingsLoad, CopiesShareBuffersAndFreeSettingsRunsOnce) {
  LoadAll();
  // FreeSettings takes over this buffer along with the loaded ones, as the null check further down
  // shows.
  gAppSettings.ModulePath = new WCHAR[MAX_PATH]();
  AppSettings copy = gAppSettings;
  EXPECT_EQ(copy.AlarmFile[2], gAppSettings.AlarmFile[2]);
  EXPECT_EQ(copy.ClockOtherFont, gAppSettings.ClockOtherFont);
  copy.AlarmFile[2][0] = u'X';
  EXPECT_EQ(gAppSettings.AlarmFile[2][0], u'X');
  // Plain numbers belong to each copy, so the original keeps its 50.
  copy.AlarmLengthSec = 1;
  EXPECT_EQ(gAppSettings.AlarmLengthSec, 50);

  const HBRUSH brush = gAppSettings.BackBrush;
  FreeSettings();
  EXPECT_EQ(gStubs.deleted, std::vector<HGDIOBJ>{reinterpret_cast<HGDIOBJ>(brush)});
  EXPECT_EQ(gAppSettings.AlarmFile[2], nullptr);
  EXPECT_EQ(gAppSettings.ModulePath, nullptr);
  EXPECT_EQ(FontField(gAppSettings, 0), nullptr);
  EXPECT_EQ(gAppSettings.AlarmLengthSec, 50);  // scalars are left as they are
  // The first call left null pointers behind, so the second finds nothing to release and the brush
  // is not deleted twice.
  FreeSettings();
  EXPECT_EQ(gStubs.deleted.size(), 1u);
}

}  // namespace
