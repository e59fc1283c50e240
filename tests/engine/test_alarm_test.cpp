// The alarm dialogs' test play: what it plays with the dialog's entries, what it leaves.
#include "alarm_sound.h"
#include "engine_fixture.h"

namespace engine_test {
namespace {

// Exercises TestAlarm against the recording services, with the file and volume mode taken from the
// dialog row of channel 2 rather than from the settings record. Each test creates the file if it
// should exist, sets the recorder's answers and fills the row, all before calling TestAlarm. It
// then compares the recorded calls and the volume left behind, and most tests also check that the
// record kept its defaults.
constexpr DWORD kSystemVolume = 0x11112222;

class TestAlarmTest : public EngineTest {
 protected:
  // The dialog row of channel 2 shows `file` and volume choice `mode`.
  void ShowRow(const std::u16string& file, int mode) {
    // 1013 and 1014 are the file edit and volume list of channel 2.
    SetDlgItemTextW(hwnd, 1013, file.c_str());
    SendDlgItemMessageW(hwnd, 1014, CB_SETCURSEL, static_cast<WPARAM>(mode), 0);
  }
  // The expected values are the TestSettings defaults, so the row's file and mode, or the tested
  // channel's number, would show up here if they were written into the record.
  void ExpectRecordUnchanged() {
    EXPECT_EQ(t.s.AlarmNextCh, 0);
    EXPECT_EQ(t.s.VolumePersistent, 1);
    EXPECT_EQ(t.s.AlarmVolume[2], 0);
    EXPECT_EQ(Utf8(t.s.AlarmFile[2]), "\\windows\\alarm3.wav");
  }
};

// Mode 2 would set full volume, yet no volume call may appear when the fallback sound plays.
TEST_F(TestAlarmTest, MissingFilePlaysTheDefaultOnceWithoutVolumeChange) {
  ShowRow(u"\\nowhere\\x.mp3", 2);
  TestAlarm(hwnd, 2, t.s);
  EXPECT_EQ(Calls("play"), (std::vector<std::string>{"play \\windows\\default.wav 0"}));
  EXPECT_TRUE(Calls("volume").empty());
  EXPECT_TRUE(Calls("shell").empty());
  ExpectRecordUnchanged();
}

// Reads the stop button, which differs per program.
using TestAlarmStopButtonTest = OnBothPrograms<TestAlarmTest>;

TEST_P(TestAlarmStopButtonTest, WavePlaysOnceAtTheShownVolumeThenRestores) {
  CreateDeviceFile("/Storage/Wake.WAV");
  Recorded().volume = kSystemVolume;
  ShowRow(u"\\Storage\\Wake.WAV", 12);
  TestAlarm(hwnd, 2, t.s);
  std::vector<std::string> sequence;
  // Display escapes are left out because only the order of volume and sound calls matters here.
  for (const std::string& call : Recorded().calls)
    if (call.rfind("escape", 0) != 0) sequence.push_back(call);
  // Flag 0 plays synchronously, so the sound is over when the volume goes back. Mode 12 is level
  // 7, and 7 * 0x0CCC = 0x5994 on each side.
  EXPECT_EQ(sequence, (std::vector<std::string>{"getvolume", "volume 0x59945994", "play \\storage\\wake.wav 0",
                                                "volume 0x11112222"}));
  ExpectRecordUnchanged();
  // A test is no alarm: no stop button, no length timer.
  EXPECT_FALSE(StopButtonEnabled());
}

INSTANTIATE_TEST_SUITE_P(Programs, TestAlarmStopButtonTest, testing::ValuesIn(kBothPrograms), CaseName());

TEST_F(TestAlarmTest, UnplayableWavePlaysTheDefaultInstead) {
  CreateDeviceFile("/Storage/Wake.WAV");
  // Written in lower case because the engine passes the path that way and the recorder compares it
  // exactly.
  Recorded().unplayable = "\\storage\\wake.wav";
  ShowRow(u"\\Storage\\Wake.WAV", 12);
  TestAlarm(hwnd, 2, t.s);
  EXPECT_EQ(Calls("play"), (std::vector<std::string>{"play \\storage\\wake.wav 0", "play \\windows\\default.wav 0"}));
  ExpectRecordUnchanged();
}

TEST_F(TestAlarmTest, LaunchedFileKeepsTheTestVolumeUntilTheDialogRestores) {
  CreateDeviceFile("/My Documents/Wake.mp3");
  Recorded().volume = kSystemVolume;
  ShowRow(u"\\My Documents\\Wake.mp3", 2);
  TestAlarm(hwnd, 2, t.s);
  // Mask 0x0 asks for no process handle, so nothing tells when the player ends; the volume
  // therefore stays until RestoreAlarmVolume.
  EXPECT_EQ(Calls("shell"), (std::vector<std::string>{
                                "shell open|\\windows\\wmplayer.exe| \\My Documents\\Wake.mp3 mask=0x0 show=5 owner=1"}));
  EXPECT_EQ(Hex(Recorded().volume), "0xFFFFFFFF");
  ExpectRecordUnchanged();
  // Even with VolumePersistent set in the record, a test's volume goes back.
  RestoreAlarmVolume(hwnd);
  EXPECT_EQ(Hex(Recorded().volume), Hex(kSystemVolume));
}

// No player is running that would need the test volume, so it goes back within TestAlarm, and no
// default sound is played instead.
TEST_F(TestAlarmTest, FailedLaunchRestoresAtOnce) {
  CreateDeviceFile("/My Documents/Wake.mp3");
  Recorded().volume = kSystemVolume;
  Recorded().shellResult = FALSE;
  ShowRow(u"\\My Documents\\Wake.mp3", 2);
  TestAlarm(hwnd, 2, t.s);
  EXPECT_EQ(Hex(Recorded().volume), Hex(kSystemVolume));
  EXPECT_TRUE(Calls("play").empty());
  ExpectRecordUnchanged();
}

TEST_F(TestAlarmTest, NoSelectionMeansNoVolumeChange) {
  CreateDeviceFile("/Storage/Wake.WAV");
  // Index -1 clears the list's selection.
  ShowRow(u"\\Storage\\Wake.WAV", -1);
  TestAlarm(hwnd, 2, t.s);
  EXPECT_TRUE(Calls("volume").empty());
  EXPECT_EQ(Calls("play"), (std::vector<std::string>{"play \\storage\\wake.wav 0"}));
}

}  // namespace
}  // namespace engine_test
