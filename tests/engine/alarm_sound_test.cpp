// Sounding and stopping an alarm: which file plays how, the fallback, the timers, the
// stop button and the display.
#include "alarm_sound.h"

#include <ostream>

#include "engine_fixture.h"

namespace engine_test {
namespace {

struct SoundCase {
  const char* what;
  std::u16string alarmFile;
  std::string hostFile;          // created under the device root first ("" for none)
  // Nonzero hands the file itself to the shell; zero builds a command from `player`.
  LONG useFileAssociation;
  // A command template in which %1 stands for the alarm file's path.
  std::u16string player;
  // What the recorder answers to a shell launch. It matters only in cases that get as far as
  // launching.
  BOOL shellResult;
  std::vector<std::string> expected;  // the "play" and "shell" calls after StopAlarm's stop
  std::string unplayable = {};        // the device path the player refuses
};
// Test names and failures show the case's name, not its bytes.
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.what; }


// Each case under each program's description: the stop button differs.
class StartAlarmTest : public EngineCasesOnBoth<SoundCase> {};

TEST_P(StartAlarmTest, PlaysTheRightWay) {
  const SoundCase& c = TestCase();
  // The file has to exist before StartAlarm: a missing one leads to the fallback, as the "missing
  // mp3" case shows.
  if (!c.hostFile.empty()) CreateDeviceFile(c.hostFile);
  // The file is set for channel 1 and AlarmNextCh points there, so the sound must come from the
  // channel that is due.
  t.s.AlarmNextCh = 1;
  t.SetFile(1, c.alarmFile);
  t.s.UseFileAssociation = c.useFileAssociation;
  t.SetPlayer(c.player);
  Recorded().shellResult = c.shellResult;
  Recorded().unplayable = c.unplayable;

  StartAlarm(hwnd, t.s);

  std::vector<std::string> played;
  // rfind with position 0 matches only at the start of the text. Other calls, such as those for
  // the volume or the display, are left out, and the order is kept.
  for (const std::string& call : Recorded().calls)
    if (call.rfind("play", 0) == 0 || call.rfind("shell", 0) == 0) played.push_back(call);
  // An assertion and not an expectation, because front() and erase() below are undefined on an
  // empty vector.
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(played.front(), "play (none) 0");  // StopAlarm comes first
  played.erase(played.begin());
  EXPECT_EQ(played, c.expected);
  // Holds in every case, also when only the fallback sounds: the person must be able to stop that
  // too.
  EXPECT_TRUE(StopButtonEnabled());
}

// Expected wherever the alarm's own file cannot be sounded: refused by the wave player, missing,
// its launch failed, or the player template unusable.
const char* kFallback = "play \\windows\\alarm1.wav 9";
// An alarm's launch keeps its process (SEE_MASK_NOCLOSEPROCESS) to end it at the stop.
const char* kLaunchMp3 = "shell open|\\windows\\wmplayer.exe| \\My Documents\\Wake.mp3 mask=0x440 show=5 owner=1";

// Runs each sound case with each program. Waves and associated files are passed on in lower case,
// while a player gets the path as it was typed. Where a first attempt fails, both calls are
// expected, with the fallback second.
INSTANTIATE_TEST_SUITE_P(
    Files, StartAlarmTest,
    testing::Combine(testing::ValuesIn(kBothPrograms), testing::Values(
        SoundCase{"wave found case blind", u"\\Storage\\Wake.WAV", "/Storage/Wake.WAV", 0, u"\\windows\\wmplayer.exe %1",
                  TRUE, {"play \\storage\\wake.wav 9"}},
        SoundCase{"unplayable wave", u"\\Storage\\Wake.WAV", "/Storage/Wake.WAV", 0, u"\\windows\\wmplayer.exe %1",
                  TRUE, {"play \\storage\\wake.wav 9", kFallback}, "\\storage\\wake.wav"},
        SoundCase{"missing mp3", u"\\My Documents\\missing.mp3", "", 0, u"\\windows\\wmplayer.exe %1", TRUE, {kFallback}},
        SoundCase{"association", u"\\My Documents\\Wake.mp3", "/My Documents/Wake.mp3", 1,
                  u"\\windows\\wmplayer.exe %1", TRUE, {"shell open|\\my documents\\wake.mp3| mask=0x440 show=5 owner=1"}},
        SoundCase{"player", u"\\My Documents\\Wake.mp3", "/My Documents/Wake.mp3", 0, u"\\windows\\wmplayer.exe %1",
                  TRUE, {kLaunchMp3}},
        SoundCase{"launch fails", u"\\My Documents\\Wake.mp3", "/My Documents/Wake.mp3", 0,
                  u"\\windows\\wmplayer.exe %1", FALSE, {kLaunchMp3, kFallback}},
        SoundCase{"template without program", u"\\My Documents\\Wake.mp3", "/My Documents/Wake.mp3", 0, u"mpv %1",
                  TRUE, {kFallback}},
        SoundCase{"unclosed quote", u"\\My Documents\\Wake.mp3", "/My Documents/Wake.mp3", 0,
                  u"\"\\windows\\wmplayer.exe %1", TRUE, {kFallback}})),
    CaseName());

// The program's stop button goes with the alarm.
using StopButtonTest = OnBothPrograms<EngineTest>;

TEST_P(StopButtonTest, LengthTimerStopsTheWaveOnce) {
  CreateDeviceFile("/Storage/Wake.WAV");
  t.SetFile(0, u"\\Storage\\Wake.WAV");
  // 50 seconds are 50000 ms: the run of 49999 stops one millisecond short, and the run of 1
  // reaches the end.
  t.s.AlarmLengthSec = 50;
  StartAlarm(hwnd, t.s);
  EXPECT_TRUE(StopButtonEnabled());

  RunFor(49999);
  EXPECT_TRUE(StopButtonEnabled());
  // This one stop is StartAlarm's own, made before it plays. The length timer adds the second.
  EXPECT_EQ(Calls("play (none)").size(), 1u);
  RunFor(1);
  EXPECT_FALSE(StopButtonEnabled());
  EXPECT_EQ(Calls("play (none)").size(), 2u);
  // Four more lengths pass without a third stop, so the timer does not repeat after it has fired.
  RunFor(200000);
  EXPECT_EQ(Calls("play (none)").size(), 2u);
}

TEST_P(StopButtonTest, StopButtonStopsBeforeTheLength) {
  StartAlarm(hwnd, t.s);
  StopAlarm(hwnd);
  EXPECT_FALSE(StopButtonEnabled());
  // Counted after the stop by hand, so that any later stop can only come from a timer left
  // running.
  size_t stops = Calls("play (none)").size();
  RunFor(60000);  // the length timer was killed with the alarm
  EXPECT_EQ(Calls("play (none)").size(), stops);
}

// The player started for the alarm ends with it, once; a failed launch leaves nothing to end.
TEST_P(StopButtonTest, StopEndsThePlayerStartedForTheAlarm) {
  CreateDeviceFile("/My Documents/Wake.mp3");
  t.SetFile(0, u"\\My Documents\\Wake.mp3");
  t.SetPlayer(u"\\windows\\wmplayer.exe %1");
  // The failed launch comes second on purpose: a handle kept from the first round would be ended
  // again here.
  for (BOOL launched : {TRUE, FALSE}) {
    SCOPED_TRACE(launched ? "launched" : "launch failed");
    Recorded().shellResult = launched;
    StartAlarm(hwnd, t.s);
    // Drops what StartAlarm recorded, its opening stop included, so that only the two stops below
    // are counted.
    Recorded().calls.clear();
    StopAlarm(hwnd);
    // The second stop must find no player any more; a handle that was not forgotten would be
    // terminated and closed twice.
    StopAlarm(hwnd);
    // The recorder's launch count serves as the process handle, so the expected text follows from
    // the number of launches so far.
    const std::string handle = std::to_string(Recorded().launches);
    if (launched) {
      EXPECT_EQ(Recorded().CallsStarting("terminate"), std::vector<std::string>{"terminate " + handle + " 0"});
      EXPECT_EQ(Recorded().CallsStarting("close"), std::vector<std::string>{"close " + handle});
    } else {
      EXPECT_TRUE(Recorded().CallsStarting("terminate").empty());
      EXPECT_TRUE(Recorded().CallsStarting("close").empty());
    }
  }
}

// No alarm was started, so there is no changed volume to put back and no volume call may be made.
TEST_P(StopButtonTest, StopWithNothingSoundingIsQuiet) {
  StopAlarm(hwnd);
  StopAlarm(hwnd);
  EXPECT_FALSE(StopButtonEnabled());
  EXPECT_TRUE(Calls("volume").empty());
}

INSTANTIATE_TEST_SUITE_P(Programs, StopButtonTest, testing::ValuesIn(kBothPrograms), CaseName());

using AlarmSideEffectsTest = EngineTest;

// `requests` is how often the program asks for the foreground once the delay has passed.
struct ForegroundCase {
  LONG foregroundBack;
  BOOL shellResult;
  int requests;
};

TEST_F(AlarmSideEffectsTest, ForegroundComesBackOnceAfterALaunch) {
  CreateDeviceFile("/My Documents/Wake.mp3");
  t.SetFile(0, u"\\My Documents\\Wake.mp3");
  // Only the setting together with a successful launch leads to a request; either one missing
  // gives none.
  for (const ForegroundCase& c : {ForegroundCase{1, TRUE, 1}, ForegroundCase{0, TRUE, 0}, ForegroundCase{1, FALSE, 0}}) {
    SCOPED_TRACE(testing::Message() << "ForegroundBack " << c.foregroundBack << " launch " << c.shellResult);
    Recorded().shellResult = c.shellResult;
    Recorded().foregroundRequests = 0;
    t.s.ForegroundBack = c.foregroundBack;
    StartAlarm(hwnd, t.s);
    // The delay is 3000 ms: nothing after 2999, the request at the next millisecond.
    RunFor(2999);
    EXPECT_EQ(Recorded().foregroundRequests, 0);
    RunFor(1);
    EXPECT_EQ(Recorded().foregroundRequests, c.requests);
    // Ten more seconds, more than three further delays, must not bring a second request.
    RunFor(10000);
    EXPECT_EQ(Recorded().foregroundRequests, c.requests);
    StopAlarm(hwnd);
  }
}

// `escapes` tells whether the recorded display driver supports the power escapes, and `calls`
// lists the expected ones in order.
struct DisplayCase {
  bool escapes;
  ULONG state;
  std::vector<std::string> calls;
  ULONG stateAfter;
};

TEST_F(AlarmSideEffectsTest, DisplaySwitchedOnOnlyWhenOff) {
  // Escape 8 comes first, and nothing follows it when the driver lacks support. Then 6148 is made,
  // and 6147 follows only if the display is not on; standby counts as not on.
  for (const DisplayCase& c : {
           DisplayCase{true, VideoPowerOff, {"escape 8", "escape 6148", "escape 6147"}, VideoPowerOn},
           DisplayCase{true, VideoPowerStandBy, {"escape 8", "escape 6148", "escape 6147"}, VideoPowerOn},
           DisplayCase{true, VideoPowerOn, {"escape 8", "escape 6148"}, VideoPowerOn},
           DisplayCase{false, VideoPowerOff, {"escape 8"}, VideoPowerOff},
       }) {
    SCOPED_TRACE(testing::Message() << "escapes " << c.escapes << " state " << c.state);
    Recorded().calls.clear();
    Recorded().powerEscapes = c.escapes;
    Recorded().powerState = c.state;
    PowerOnDisplay();
    EXPECT_EQ(Calls("escape"), c.calls);
    EXPECT_EQ(Recorded().powerState, c.stateAfter);
  }
}

// The test above calls PowerOnDisplay directly; this one shows that StartAlarm gets the same
// result by itself.
TEST_F(AlarmSideEffectsTest, AlarmSwitchesTheDisplayOn) {
  Recorded().powerState = VideoPowerOff;
  StartAlarm(hwnd, t.s);
  EXPECT_EQ(Recorded().powerState, static_cast<ULONG>(VideoPowerOn));
}

}  // namespace
}  // namespace engine_test
