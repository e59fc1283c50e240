// Volume modes, saving and restoring around alarms, and the fade-in table and timer.
#include "alarm_sound.h"
#include "engine_fixture.h"
#include "volume_fade.h"

namespace engine_test {
namespace {

// Checks which volume calls the engine makes while an alarm starts, fades in and stops. StartAlarm
// and StopAlarm, or StartVolumeFade and CancelVolumeFade, run against the recorder, whose volume
// field acts as the system volume. RunFor then fires the fade timer in virtual time. FadeLevels
// and FadePos are globals shared by all windows, so a fade has to be cancelled or run out before
// its period can be measured afresh.
constexpr DWORD kSystemVolume = 0x11112222;

struct ModeCase {
  LONG mode;
  DWORD during;
};

using VolumeTest = EngineTest;

TEST_F(VolumeTest, EachModeSetsItsVolumeAndTheOldOneComesBack) {
  t.s.AlarmCurrentVolume[3] = 0x33334444;
  // StartAlarm takes the channel from AlarmNextCh, so the file, mode and current volume of channel
  // 3 apply.
  t.s.AlarmNextCh = 3;
  // Mode 4 uses the channel's AlarmCurrentVolume. From 5 on the level is mode - 5 in steps of
  // 0x0CCC: 12 gives 7 * 3276 = 0x5994, and 25 gives 20 * 3276 = 0xFFF0, just under full.
  for (const ModeCase& c : {ModeCase{1, 0x0CCC0CCC}, ModeCase{2, 0xFFFFFFFF}, ModeCase{4, 0x33334444},
                            ModeCase{5, 0}, ModeCase{12, 0x59945994}, ModeCase{25, 0xFFF0FFF0}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    Recorded().volume = kSystemVolume;
    t.s.AlarmVolume[3] = c.mode;
    StartAlarm(hwnd, t.s);
    EXPECT_EQ(Hex(Recorded().volume), Hex(c.during));
    StopAlarm(hwnd);
    EXPECT_EQ(Hex(Recorded().volume), Hex(kSystemVolume));
  }
}

TEST_F(VolumeTest, NoneAndUnknownModesNeverTouchTheVolume) {
  // 26 is the first number past level 20, which is mode 25.
  for (LONG mode : {0, 26, -1, 1000}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    Recorded().calls.clear();
    t.s.AlarmVolume[0] = mode;
    // With so short a fade time, a fade started by mistake would show well within the 60 seconds.
    t.s.AlarmFadeinSec = 1;
    StartAlarm(hwnd, t.s);
    RunFor(60000);
    StopAlarm(hwnd);
    EXPECT_TRUE(Calls("volume").empty());
    // Needs its own check, since the prefix "volume" does not match "getvolume".
    EXPECT_TRUE(Calls("getvolume").empty());
  }
}

TEST_F(VolumeTest, SecondAlarmRestoresThenSavesAgain) {
  Recorded().volume = kSystemVolume;
  t.s.AlarmVolume[0] = 2;
  StartAlarm(hwnd, t.s);
  // Drops the first alarm's calls, so only what the second start does is compared.
  Recorded().calls.clear();
  t.s.AlarmVolume[0] = 12;
  StartAlarm(hwnd, t.s);
  EXPECT_EQ(Calls("volume").size(), 2u);
  std::vector<std::string> volumeCalls;
  // Searches the whole line, so that "getvolume" is caught as well and its place in the order can
  // be checked.
  for (const std::string& call : Recorded().calls)
    if (call.find("volume") != std::string::npos) volumeCalls.push_back(call);
  // The old volume must go back before the new reading; otherwise the first alarm's 0xFFFFFFFF
  // would be saved as the system volume and restored at the end.
  EXPECT_EQ(volumeCalls, (std::vector<std::string>{"volume 0x11112222", "getvolume", "volume 0x59945994"}));
  StopAlarm(hwnd);
  EXPECT_EQ(Hex(Recorded().volume), Hex(kSystemVolume));
}

struct PersistCase {
  std::u16string file;
  LONG persistent;
  DWORD after;
};

TEST_F(VolumeTest, PersistentVolumeOnlyForFilesOfOtherPrograms) {
  // The rule looks at the configured name only: these files are missing and the
  // fallback wave plays, yet a .mp3 keeps the alarm volume.
  for (const PersistCase& c : {PersistCase{u"\\My Documents\\wake.mp3", 1, 0xFFFFFFFF},
                               PersistCase{u"\\My Documents\\wake.MP3", 0, kSystemVolume},
                               PersistCase{u"\\My Documents\\wake.WAV", 1, kSystemVolume}}) {
    // The three cases are a .mp3 with the option on, a .mp3 with it off, and a wave with it on.
    // Only the first keeps 0xFFFFFFFF, and the upper-case .WAV still counts as a wave.
    SCOPED_TRACE(Utf8(c.file));
    Recorded().volume = kSystemVolume;
    t.SetFile(0, c.file);
    t.s.VolumePersistent = c.persistent;
    t.s.AlarmVolume[0] = 2;
    StartAlarm(hwnd, t.s);
    StopAlarm(hwnd);
    EXPECT_EQ(Hex(Recorded().volume), Hex(c.after));
  }
}

TEST_F(VolumeTest, UnreadableVolumeIsNeverRestoredAsMadeUp) {
  Recorded().volumeWorks = false;
  t.s.AlarmVolume[0] = 2;
  StartAlarm(hwnd, t.s);
  StopAlarm(hwnd);
  // The one call is the alarm's own attempt. As the reading failed there is no saved value, so
  // stopping must not write one.
  EXPECT_EQ(Calls("volume"), (std::vector<std::string>{"volume 0xFFFFFFFF"}));
}

TEST_F(VolumeTest, FadeTableWithTheDefaults) {
  // From the minimum 0x0CCC in steps of 486 on both channels, the last entry full volume.
  static const DWORD kExpected[129] = {
      0x0CCC0CCC, 0x0EB20EB2, 0x10981098, 0x127E127E, 0x14641464, 0x164A164A,
      0x18301830, 0x1A161A16, 0x1BFC1BFC, 0x1DE21DE2, 0x1FC81FC8, 0x21AE21AE,
      0x23942394, 0x257A257A, 0x27602760, 0x29462946, 0x2B2C2B2C, 0x2D122D12,
      0x2EF82EF8, 0x30DE30DE, 0x32C432C4, 0x34AA34AA, 0x36903690, 0x38763876,
      0x3A5C3A5C, 0x3C423C42, 0x3E283E28, 0x400E400E, 0x41F441F4, 0x43DA43DA,
      0x45C045C0, 0x47A647A6, 0x498C498C, 0x4B724B72, 0x4D584D58, 0x4F3E4F3E,
      0x51245124, 0x530A530A, 0x54F054F0, 0x56D656D6, 0x58BC58BC, 0x5AA25AA2,
      0x5C885C88, 0x5E6E5E6E, 0x60546054, 0x623A623A, 0x64206420, 0x66066606,
      0x67EC67EC, 0x69D269D2, 0x6BB86BB8, 0x6D9E6D9E, 0x6F846F84, 0x716A716A,
      0x73507350, 0x75367536, 0x771C771C, 0x79027902, 0x7AE87AE8, 0x7CCE7CCE,
      0x7EB47EB4, 0x809A809A, 0x82808280, 0x84668466, 0x864C864C, 0x88328832,
      0x8A188A18, 0x8BFE8BFE, 0x8DE48DE4, 0x8FCA8FCA, 0x91B091B0, 0x93969396,
      0x957C957C, 0x97629762, 0x99489948, 0x9B2E9B2E, 0x9D149D14, 0x9EFA9EFA,
      0xA0E0A0E0, 0xA2C6A2C6, 0xA4ACA4AC, 0xA692A692, 0xA878A878, 0xAA5EAA5E,
      0xAC44AC44, 0xAE2AAE2A, 0xB010B010, 0xB1F6B1F6, 0xB3DCB3DC, 0xB5C2B5C2,
      0xB7A8B7A8, 0xB98EB98E, 0xBB74BB74, 0xBD5ABD5A, 0xBF40BF40, 0xC126C126,
      0xC30CC30C, 0xC4F2C4F2, 0xC6D8C6D8, 0xC8BEC8BE, 0xCAA4CAA4, 0xCC8ACC8A,
      0xCE70CE70, 0xD056D056, 0xD23CD23C, 0xD422D422, 0xD608D608, 0xD7EED7EE,
      0xD9D4D9D4, 0xDBBADBBA, 0xDDA0DDA0, 0xDF86DF86, 0xE16CE16C, 0xE352E352,
      0xE538E538, 0xE71EE71E, 0xE904E904, 0xEAEAEAEA, 0xECD0ECD0, 0xEEB6EEB6,
      0xF09CF09C, 0xF282F282, 0xF468F468, 0xF64EF64E, 0xF834F834, 0xFA1AFA1A,
      0xFC00FC00, 0xFDE6FDE6, 0xFFFFFFFF,
  };
  t.s.AlarmVolume[0] = 3;
  StartAlarm(hwnd, t.s);
  // The whole table is there as soon as StartAlarm returns; no time has to pass.
  for (int i = 0; i < 129; ++i) ASSERT_EQ(Hex(FadeLevels[i]), Hex(kExpected[i])) << "level " << i;
}

TEST_F(VolumeTest, FadeSetsEveryLevelOncePerPeriodThenStops) {
  Recorded().volume = kSystemVolume;
  t.s.AlarmVolume[0] = 3;
  StartAlarm(hwnd, t.s);
  // The first level at once, then one each 234 ms.
  EXPECT_EQ(Calls("volume"), (std::vector<std::string>{"volume 0x0CCC0CCC"}));
  // The default 30 s over 128 steps is 234.375 ms, rounded down to 234. One millisecond earlier
  // nothing may have changed.
  RunFor(233);
  EXPECT_EQ(Calls("volume").size(), 1u);
  RunFor(1);
  EXPECT_EQ(Calls("volume").back(), "volume 0x0EB20EB2");
  // One level at the start, one after the first period and 127 more make 129.
  RunFor(234 * 127);
  std::vector<std::string> levels = Calls("volume");
  ASSERT_EQ(levels.size(), 129u);
  for (int i = 0; i < 129; ++i) EXPECT_EQ(levels[i], "volume " + Hex(FadeLevels[i])) << i;
  EXPECT_EQ(FadePos, 0);
  // More than 21 further periods pass, so a timer left running would add calls.
  RunFor(5000);
  EXPECT_EQ(Calls("volume").size(), 129u);
  // The volume found before the alarm was saved once, at the start.
  EXPECT_EQ(Calls("getvolume").size(), 1u);
  StopAlarm(hwnd);
  EXPECT_EQ(Hex(Recorded().volume), Hex(kSystemVolume));
}

TEST_F(VolumeTest, FadePeriodFromTheFadeInTime) {
  // The period is seconds * 1000 / 128 rounded down: 999 gives 7804 and 1 gives 7. Zero and
  // negative times get the same 7 ms as one second.
  for (auto [seconds, period] : {std::pair<LONG, int>{30, 234}, {999, 7804}, {1, 7}, {0, 7}, {-5, 7}}) {
    SCOPED_TRACE(testing::Message() << "AlarmFadeinSec " << seconds);
    Recorded().calls.clear();
    t.s.AlarmVolume[0] = 3;
    t.s.AlarmFadeinSec = seconds;
    StartVolumeFade(hwnd, t.s);
    RunFor(period - 1);
    EXPECT_EQ(Calls("volume").size(), 1u);
    RunFor(1);
    EXPECT_EQ(Calls("volume").size(), 2u);
    // Without this the old timer could add a call to the next round's count.
    CancelVolumeFade(hwnd);
  }
}

TEST_F(VolumeTest, FadeLevelsStayWithinEachChannel) {
  // Left rises by less than 128 (step 1) from near the top; right has a full rise.
  t.s.AlarmMinVolume = 0x0000FFF0;
  // The low word has only 15 to rise, and 15 / 128 would be 0, so its step is 1; the high word
  // rises by 65535 / 128 = 511.
  t.s.AlarmMaxVolume = 0xFFFFFFFF;
  StartVolumeFade(hwnd, t.s);
  // Cancelling stops the timer but leaves the table to be read.
  CancelVolumeFade(hwnd);
  EXPECT_EQ(LOWORD(FadeLevels[5]), 0xFFF5);
  // 0xFFF0 + 15 reaches the top. Later entries must stay there, as one more step would carry into
  // the high word and alter the other channel.
  EXPECT_EQ(LOWORD(FadeLevels[15]), 0xFFFF);
  // Entry 127 is the last computed one; entry 128 is the maximum in any case and would prove
  // nothing.
  EXPECT_EQ(LOWORD(FadeLevels[127]), 0xFFFF);
  EXPECT_EQ(HIWORD(FadeLevels[127]), 127 * 511);
}

TEST_F(VolumeTest, AlarmOnThePanelEndsATestFadeOnTheDialog) {
  HWND dialog = CreateEngineWindow();
  t.s.AlarmVolume[0] = 3;
  StartVolumeFade(dialog, t.s);
  t.s.AlarmVolume[0] = 2;
  // The fade's timer belongs to the other window, so starting the alarm here has to end it there
  // too.
  StartAlarm(hwnd, t.s);
  // Cleared after the start, so a volume call in the next 5 seconds could only come from a fade
  // still running, which would step every 234 ms and overwrite the alarm's volume.
  Recorded().calls.clear();
  RunFor(5000);
  EXPECT_TRUE(Calls("volume").empty());
}

}  // namespace
}  // namespace engine_test
