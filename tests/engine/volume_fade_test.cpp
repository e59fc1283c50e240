// Volume modes, saving and restoring around alarms, and the fade-in table and timer.
#include "alarm_sound.h"
#include "engine_fixture.h"
#include "volume_fade.h"

namespace engine_test {
namespace {

// Follows the system volume through alarms: set by mode, saved before, restored after, and raised
// step by step by a fade. StartAlarm and StopAlarm run against the recorded volume, and RunFor
// moves virtual time so that fade timers fire at exact milliseconds. The fade tests also read the
// shared FadeLevels table, which StartVolumeFade fills, and FadePos, which is 0 again once a fade
// has ended.
constexpr DWORD kSystemVolume = 0x11112222;

struct ModeCase {
  LONG mode;
  DWORD during;
};

using VolumeTest = EngineTest;

TEST_F(VolumeTest, EachModeSetsItsVolumeAndTheOldOneComesBack) {
  t.s.AlarmCurrentVolume[3] = 0x33334444;
  t.s.AlarmNextCh = 3;
  // From mode 5 on, each channel gets (mode - 5) * 3276: mode 12 gives 7 * 3276 = 22932 = 0x5994,
  // and mode 25 gives 20 * 3276 = 65520 = 0xFFF0, a little below the maximum.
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
  // 26 is the first number past the last level.
  for (LONG mode : {0, 26, -1, 1000}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    Recorded().calls.clear();
    t.s.AlarmVolume[0] = mode;
    // A fade started by mistake would step each 7 ms and show up well within the minute.
    t.s.AlarmFadeinSec = 1;
    StartAlarm(hwnd, t.s);
    RunFor(60000);
    StopAlarm(hwnd);
    EXPECT_TRUE(Calls("volume").empty());
    EXPECT_TRUE(Calls("getvolume").empty());
  }
}

TEST_F(VolumeTest, SecondAlarmRestoresThenSavesAgain) {
  Recorded().volume = kSystemVolume;
  t.s.AlarmVolume[0] = 2;
  StartAlarm(hwnd, t.s);
  Recorded().calls.clear();
  t.s.AlarmVolume[0] = 12;
  StartAlarm(hwnd, t.s);
  EXPECT_EQ(Calls("volume").size(), 2u);
  std::vector<std::string> volumeCalls;
  for (const std::string& call : Recorded().calls)
    if (call.find("volume") != std::string::npos) volumeCalls.push_back(call);
  // The restore has to come before the new save; otherwise the first alarm's 0xFFFFFFFF would be
  // saved as the system volume.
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
  // The failed attempt to set the volume is the one call; with nothing saved, StopAlarm has
  // nothing to put back.
  EXPECT_EQ(Calls("volume"), (std::vector<std::string>{"volume 0xFFFFFFFF"}));
}

TEST_F(VolumeTest, FadeTableWithTheDefaults) {
  t.s.AlarmVolume[0] = 3;
  StartAlarm(hwnd, t.s);
  for (int i = 0; i < 128; ++i) {
    // The step is the rise divided by 128 and rounded down: (65535 - 3276) / 128 = 486. That ends
    // at 64998, so entry 128 holds the exact maximum.
    DWORD level = 3276 + 486 * i;
    ASSERT_EQ(Hex(FadeLevels[i]), Hex(level | level << 16)) << "level " << i;
  }
  EXPECT_EQ(FadeLevels[127], DWORD{64998} * 0x10001);
  EXPECT_EQ(FadeLevels[128], 0xFFFFFFFFu);
}

TEST_F(VolumeTest, FadeSetsEveryLevelOncePerPeriodThenStops) {
  Recorded().volume = kSystemVolume;
  t.s.AlarmVolume[0] = 3;
  StartAlarm(hwnd, t.s);
  // The first level at once, then one each 234 ms.
  EXPECT_EQ(Calls("volume"), (std::vector<std::string>{"volume 0x0CCC0CCC"}));
  // 30000 ms / 128 steps is 234 rounded down, so nothing may happen one millisecond earlier.
  RunFor(233);
  EXPECT_EQ(Calls("volume").size(), 1u);
  RunFor(1);
  EXPECT_EQ(Calls("volume").back(), "volume 0x0EB20EB2");
  // One level at the start, one after the first period and 127 here make the 129 entries of the
  // table.
  RunFor(234 * 127);
  std::vector<std::string> levels = Calls("volume");
  ASSERT_EQ(levels.size(), 129u);
  for (int i = 0; i < 129; ++i) EXPECT_EQ(levels[i], "volume " + Hex(FadeLevels[i])) << i;
  EXPECT_EQ(FadePos, 0);
  RunFor(5000);
  EXPECT_EQ(Calls("volume").size(), 129u);
  // The volume found before the alarm was saved once, at the start.
  EXPECT_EQ(Calls("getvolume").size(), 1u);
  StopAlarm(hwnd);
  EXPECT_EQ(Hex(Recorded().volume), Hex(kSystemVolume));
}

TEST_F(VolumeTest, FadePeriodFromTheFadeInTime) {
  // The period is seconds * 1000 / 128 rounded down, such as 999000 / 128 = 7804. Zero and
  // negative times count as one second, which gives 7.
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
    // Otherwise this round's timer could add steps to the next count.
    CancelVolumeFade(hwnd);
  }
}

TEST_F(VolumeTest, FadeLevelsStayWithinEachChannel) {
  // Left rises by less than 128 (step 1) from near the top; right has a full rise.
  t.s.AlarmMinVolume = 0x0000FFF0;
  t.s.AlarmMaxVolume = 0xFFFFFFFF;
  StartVolumeFade(hwnd, t.s);
  CancelVolumeFade(hwnd);
  EXPECT_EQ(LOWORD(FadeLevels[5]), 0xFFF5);
  EXPECT_EQ(LOWORD(FadeLevels[15]), 0xFFFF);
  EXPECT_EQ(LOWORD(FadeLevels[127]), 0xFFFF);
  EXPECT_EQ(HIWORD(FadeLevels[127]), 127 * 511);
}

TEST_F(VolumeTest, AlarmOnThePanelEndsATestFadeOnTheDialog) {
  HWND dialog = CreateEngineWindow();
  t.s.AlarmVolume[0] = 3;
  StartVolumeFade(dialog, t.s);
  t.s.AlarmVolume[0] = 2;
  StartAlarm(hwnd, t.s);
  Recorded().calls.clear();
  // More than 21 fade periods of 234 ms, so a timer left on the dialog would be noticed.
  RunFor(5000);
  EXPECT_TRUE(Calls("volume").empty());
}

}  // namespace
}  // namespace engine_test
