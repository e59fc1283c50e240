// Saving: a save then a load gives back every field, and the file holds each value with
// its type and encoding.
#include "settings_test_env.h"

namespace {

// Runs each saving test once per program, since the two keep different fields and store some of
// them in different types.
class SettingsSave : public OnBothPrograms<SettingsTest> {};
INSTANTIATE_TEST_SUITE_P(Programs, SettingsSave, testing::ValuesIn(kBothPrograms), ProgramName());


// Copies a text with its terminator (the record's buffers are larger than every text here).
void CopyText(WCHAR* dest, const char16_t* text) {
  // The extra unit copies the terminator; without it the rest of a longer old text would stay
  // attached.
  std::char_traits<WCHAR>::copy(dest, text, std::char_traits<WCHAR>::length(text) + 1);
}

// Sets only the font fields that have stored values of their own. lfQuality is left to the caller,
// because loading derives it from ClearTypeEnable.
void SetFont(LOGFONTW* f, const char16_t* face, LONG height, LONG weight, BYTE italic, BYTE underline,
             BYTE strike) {
  CopyText(f->lfFaceName, face);
  f->lfHeight = height;
  f->lfWeight = weight;
  f->lfItalic = italic;
  f->lfUnderline = underline;
  f->lfStrikeOut = strike;
}

void SetAlarmTime(AlarmTimeValue& t, AlarmChannel ch) {
  // The clock gets 06:15 to 06:18 for channels 0 to 3. The timer gets 359999 seconds, which is
  // 99:59:59, and counts down by one per channel, so swapped channels show.
  if (IsClock()) t.timeOfDay = DateTime(1899, 12, 30, 6, 15 + ch, 0);
  else t.seconds = 359999 - ch;
}

// Every saved field set away from its default.
void ChangeEverything(AppSettings& s) {
  s.AlarmEnabled = 0xA;
  s.AlarmNextCh = 3;
  s.LockAlarmEnable = 1;
  s.AlarmMaxVolume = 0xEEEEDDDD;
  s.AlarmMinVolume = 0x11112222;
  s.AlarmLengthSec = 61;
  s.AlarmMaxRepeat = 7;
  s.AlarmFadeinSec = 12;
  // Backslashes, quotes and spaces make the text depend on escaping in the file.
  CopyText(s.ExternalPlayer, u"\\Program Files\\Player \"x\".exe %1");
  // The default differs between the programs, so negating it is what moves it away from the
  // default in both.
  s.UseFileAssociation = !s.UseFileAssociation;
  s.VolumePersistent = 0;
  s.ForegroundBack = 0;
  s.ColorTime = 0x010203;
  s.ColorSec = 0x040506;
  s.ColorOther = 0x070809;
  s.ColorBack = 0x0A0B0C;
  // Must agree with the ClearType quality given to the fonts below: the quality is worked out
  // again on loading, and ExpectSameFont compares it.
  s.ClearTypeEnable = 1;
  s.DisplayRefreshMs = 250;
  if (IsClock()) {
    *Clock24HRField(s) = 0;
    *ColorDateField(s) = 0x0D0E0F;
    SetFont(ClockDateFontField(s), u"DejaVu Serif", -21, 300, 1, 1, 1);
  }
  SetFont(s.ClockTimeFont, u"DejaVu Sans", -70, 900, 1, 0, 0);
  // The accented letter checks the text encoding, and the positive height checks the sign beside
  // the negative ones.
  SetFont(s.ClockSecFont, u"Caf\u00e9", 40, 100, 0, 1, 0);
  SetFont(s.ClockOtherFont, u"Mono", -9, 700, 0, 0, 1);
  // As the Font dialog leaves them with ClearType on.
  for (int i = 0; i < FontFieldCount(); ++i) FontField(s, i)->lfQuality = CLEARTYPE_QUALITY;
  for (AlarmChannel ch = 0; ch < ALARM_CHANNELS; ++ch) {
    s.AlarmRepeat[ch] = 2 + ch;
    s.AlarmNextDt[ch] = DateTime(2026, 12, 22, 7, 30, ch);
    SetAlarmTime(s.AlarmTime[ch], ch);
    s.AlarmIntervalMin[ch] = 9 + ch;
    s.AlarmVolume[ch] = 20 + ch;
    // Puts the same level in both halves of the word: 0x00010001 for channel 0 up to 0x00040004
    // for channel 3.
    s.AlarmCurrentVolume[ch] = 0x10001 * (ch + 1);
    s.AlarmFile[ch][0] = u'\\';
    s.AlarmFile[ch][1] = static_cast<WCHAR>(u'a' + ch);
    s.AlarmFile[ch][2] = 0;
  }
  // One channel without a planned alarm: an invalid instant has to survive the trip through the
  // file as well.
  s.AlarmNextDt[3] = DateTime::Invalid();
}

void ExpectSameFont(const LOGFONTW* a, const LOGFONTW* b) {
  EXPECT_EQ(Str(a->lfFaceName), Str(b->lfFaceName));
  EXPECT_EQ(a->lfHeight, b->lfHeight);
  EXPECT_EQ(a->lfWeight, b->lfWeight);
  EXPECT_EQ(a->lfItalic, b->lfItalic);
  EXPECT_EQ(a->lfUnderline, b->lfUnderline);
  EXPECT_EQ(a->lfStrikeOut, b->lfStrikeOut);
  EXPECT_EQ(a->lfQuality, b->lfQuality);
  EXPECT_EQ(a->lfCharSet, b->lfCharSet);
}

// Changes a loaded record, saves it, loads a new one and compares them field by field. Both saves
// are needed, as options and status are written separately.
TEST_P(SettingsSave, SaveThenLoadReproducesEveryField) {
  LoadAll();
  ChangeEverything(gAppSettings);
  SaveOptions(gAppSettings);
  SaveStatus(gAppSettings);

  // Keep the saved record aside, load a fresh one.
  AppSettings saved = gAppSettings;
  // The copied record still points at the buffers that FreeSettings is about to release, so texts
  // and fonts are copied out first. From then on only the numbers and dates in saved may be used.
  WCHAR* savedFiles[ALARM_CHANNELS];
  std::copy(std::begin(saved.AlarmFile), std::end(saved.AlarmFile), savedFiles);
  std::u16string savedPlayer = saved.ExternalPlayer;
  // Room for the clock's four fonts; the timer fills three.
  LOGFONTW savedFonts[4];
  for (int i = 0; i < FontFieldCount(); ++i) savedFonts[i] = *FontField(saved, i);
  std::u16string savedFileText[ALARM_CHANNELS];
  for (AlarmChannel ch = 0; ch < ALARM_CHANNELS; ++ch) savedFileText[ch] = savedFiles[ch];
  FreeSettings();
  // A loader that asked the sound server instead of reading the store would now return 0 for every
  // channel and fail.
  gStubs.waveVolume = 0;  // the stored volumes must win over the current one
  LoadAll();
  const AppSettings& s = gAppSettings;

  EXPECT_EQ(s.AlarmEnabled, saved.AlarmEnabled);
  EXPECT_EQ(s.AlarmNextCh, saved.AlarmNextCh);
  EXPECT_EQ(s.LockAlarmEnable, saved.LockAlarmEnable);
  EXPECT_EQ(s.AlarmMaxVolume, saved.AlarmMaxVolume);
  EXPECT_EQ(s.AlarmMinVolume, saved.AlarmMinVolume);
  EXPECT_EQ(s.AlarmLengthSec, saved.AlarmLengthSec);
  EXPECT_EQ(s.AlarmMaxRepeat, saved.AlarmMaxRepeat);
  EXPECT_EQ(s.AlarmFadeinSec, saved.AlarmFadeinSec);
  EXPECT_EQ(Str(s.ExternalPlayer), savedPlayer);
  EXPECT_EQ(s.UseFileAssociation, saved.UseFileAssociation);
  EXPECT_EQ(s.VolumePersistent, saved.VolumePersistent);
  EXPECT_EQ(s.ForegroundBack, saved.ForegroundBack);
  EXPECT_EQ(s.ColorTime, saved.ColorTime);
  EXPECT_EQ(s.ColorSec, saved.ColorSec);
  EXPECT_EQ(s.ColorOther, saved.ColorOther);
  EXPECT_EQ(s.ColorBack, saved.ColorBack);
  EXPECT_EQ(s.ClearTypeEnable, saved.ClearTypeEnable);
  EXPECT_EQ(s.DisplayRefreshMs, saved.DisplayRefreshMs);
  if (IsClock()) {
    EXPECT_EQ(*Clock24HRField(gAppSettings), *Clock24HRField(saved));
    EXPECT_EQ(*ColorDateField(gAppSettings), *ColorDateField(saved));
  }
  for (int i = 0; i < FontFieldCount(); ++i) {
    SCOPED_TRACE(i);
    ExpectSameFont(FontField(s, i), &savedFonts[i]);
  }
  for (AlarmChannel ch = 0; ch < ALARM_CHANNELS; ++ch) {
    SCOPED_TRACE(ch);
    EXPECT_EQ(s.AlarmRepeat[ch], saved.AlarmRepeat[ch]);
    // Channel 3 is invalid on both sides, so this relies on two invalid instants comparing equal.
    EXPECT_EQ(s.AlarmNextDt[ch], saved.AlarmNextDt[ch]);
    // Both members are compared for both programs; the one a program does not store must come out
    // of a load the same each time.
    EXPECT_EQ(s.AlarmTime[ch].seconds, saved.AlarmTime[ch].seconds);
    EXPECT_EQ(s.AlarmTime[ch].timeOfDay, saved.AlarmTime[ch].timeOfDay);
    EXPECT_EQ(s.AlarmIntervalMin[ch], saved.AlarmIntervalMin[ch]);
    EXPECT_EQ(s.AlarmVolume[ch], saved.AlarmVolume[ch]);
    EXPECT_EQ(s.AlarmCurrentVolume[ch], saved.AlarmCurrentVolume[ch]);
    EXPECT_EQ(Str(s.AlarmFile[ch]), savedFileText[ch]);
  }
}

// Checks the text of the file itself, since a save and a load that shared the same mistake would
// still agree with each other.
TEST_P(SettingsSave, FileHoldsEachValueWithItsTypeAndEncoding) {
  // Bit 8 belongs to no field, so the save that builds the word anew from three flags writes 5,
  // not 0x105.
  PutDword(Program().optionKey, u"ExternalPlayerOption", 0x105);
  PutDword(Program().optionKey, u"ClearTypeEnable", 2);
  LoadAll();
  gAppSettings.AlarmNextDt[0] = DateTime(2026, 12, 22, 7, 30, 0);
  // Underline is bit 1 of the decoration word, hence the 00000002 expected below.
  gAppSettings.ClockOtherFont->lfUnderline = 1;
  SaveOptions(gAppSettings);
  SaveStatus(gAppSettings);
  const std::string file = ReadStoreFile();
  const std::string word = IsClock() ? "Belvan" : "Ticora";
  // Words are written as eight lower-case hex digits in two's complement: -80 is ffffffb0, -33 is
  // ffffffdf and -20 is ffffffec. The timer's first alarm time of 300 seconds is 0000012c.
  // Backslashes in texts are doubled, and an invalid instant is an empty text.
  std::vector<std::string> lines = {
      "[HKEY_CURRENT_USER\\Software\\Quorlane\\" + word + "\\Option]",
      "[HKEY_CURRENT_USER\\Software\\Quorlane\\" + word + "\\Status]",
      "\"ExternalPlayerOption\"=dword:00000005",
      "\"ClearTypeEnable\"=dword:00000002",
      "\"ExternalPlayer\"=\"\\\\windows\\\\wmplayer.exe %1\"",
      "\"AlarmMinVolume\"=dword:0ccc0ccc",
      "\"ClockTimeFont\"=\"Tahoma\"",
      std::string("\"ClockTimeHight\"=dword:") + (IsClock() ? "ffffffb0" : "ffffffdf"),
      "\"ClockOtherDecorate\"=dword:00000002",
      "\"AlarmFile3\"=\"\\\\windows\\\\alarm4.wav\"",
      "\"AlarmCurrentVolume0\"=dword:12345678",
      "\"AlarmNextDt0\"=\"2026-12-22 07:30:00\"",
      "\"AlarmNextDt1\"=\"\"",
      IsClock() ? "\"AlarmTime0\"=\"\"" : "\"AlarmTime0\"=dword:0000012c",
      "\"AlarmEnabled\"=dword:00000000",
  };
  if (IsClock()) {
    lines.push_back("\"Clock24HR\"=dword:00000001");
    lines.push_back("\"ClockDateHight\"=dword:ffffffec");
  }
  for (const std::string& line : lines) {
    // The line breaks on both sides make the whole line match, so a longer name or value that
    // merely contains it does not count.
    EXPECT_NE(file.find("\n" + line + "\n"), std::string::npos) << line << "\n" << file;
  }
  // The clock's own values never reach the timer's key, and the other way round.
  EXPECT_EQ(file.find("Clock24HR") != std::string::npos, IsClock());
  EXPECT_EQ(file.find("ClockDateFont") != std::string::npos, IsClock());
  EXPECT_EQ(file.find("ColorDate") != std::string::npos, IsClock());
}

// The countdown's next instant is a real instant: stored in UTC beside the local text
// (still written, as the local time of that instant), and the local text alone (from an
// older version) read by the zone's rules. The clock keeps its wall-clock text only.
const DateTime* NextUtcOf(const AppSettings& s, AlarmChannel ch) { return IsClock() ? nullptr : &s.AlarmNextUtc[ch]; }

// Loads one local text without and one with a UTC value, then checks what a save writes back. Only
// the timer has the UTC member; for the clock, NextUtcOf gives null and those checks are skipped.
TEST_P(SettingsSave, CountdownInstantIsStoredInUtcBesideTheLocalText) {
  const char* old = getenv("TZ");
  // setenv may invalidate the text getenv returned, so it is copied. Afterwards old only tells
  // whether TZ was set at all.
  const std::string kept = old ? old : "";
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  // 02:30 comes twice on 2027-10-31: the text alone means the first, UTC tells them apart.
  PutText(Program().statusKey, u"AlarmNextDt0", u"2027-10-31 02:30:00");
  PutText(Program().statusKey, u"AlarmNextDt1", u"2027-10-31 02:30:00");
  PutText(Program().statusKey, u"AlarmNextUtc1", u"2027-10-31 01:30:00");
  LoadAll();
  if (const DateTime* utc0 = NextUtcOf(gAppSettings, 0)) {
    // The first 02:30 is still summer time, two hours ahead of UTC, so it is 00:30 UTC. The second
    // comes after the clocks go back, one hour ahead, so it is 01:30 UTC.
    EXPECT_EQ(*utc0, DateTime(2027, 10, 31, 0, 30, 0)) << "local text alone: its first occurrence";
    EXPECT_EQ(*NextUtcOf(gAppSettings, 1), DateTime(2027, 10, 31, 1, 30, 0)) << "the UTC value counts";
  }
  SaveStatus(gAppSettings);
  const std::string file = ReadStoreFile();
  EXPECT_NE(file.find("\n\"AlarmNextDt1\"=\"2027-10-31 02:30:00\"\n"), std::string::npos) << file;
  // The test itself put AlarmNextUtc1 into both programs' stores, so finding it says nothing about
  // the clock. AlarmNextUtc0 was never put there, so its presence shows whether the save wrote it.
  if (!IsClock()) {
    EXPECT_NE(file.find("\n\"AlarmNextUtc1\"=\"2027-10-31 01:30:00\"\n"), std::string::npos) << file;
  }
  EXPECT_EQ(file.find("\n\"AlarmNextUtc0\"=\"2027-10-31 00:30:00\"\n") != std::string::npos, !IsClock()) << file;
  // The zone applies to the whole process, so later tests need the old one back. The checks above
  // are all non-fatal, so this is reached even when one fails.
  if (old) setenv("TZ", kept.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

}  // namespace
