// A looped sound while the private sound server is restarted or its sink removed and
// added again: the sound is back on the server within 2 s of its return, at the volume
// the program last set (also one set while the server was gone, as a fade steps on), not
// at one it read and put back; an outage of 5 s is said once on stderr, and its end too.
// The test starts and stops its own server (tests/fixtures/pulse-server.sh).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "ce_modules.h"
#include "sound_recording.h"
#include "test_environment.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
  }
  return out;
}

int Count(const std::string& text, const std::string& line) {
  int n = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
  return n;
}

enum class Outage { Restart, SinkRemoved };

struct Case {
  const char* name;
  Outage outage;
  std::chrono::milliseconds gone;
  bool putBack;  // the last volume set is the one read before: the new sink keeps its own
};

class SoundServerReturn : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    dir_ = (tree_.base() / "pulse").string();
    ASSERT_TRUE(StartServer()) << "pulse-server.sh could not start a server";
    tree_.env().Set("PULSE_SERVER", "unix:" + dir_ + "/rt/native");
    ce::FillAudioServices(services_);
    const std::filesystem::path host = tree_.root() / "loop.wav";
    ASSERT_TRUE(test::WriteTone(host, SF_FORMAT_PCM_16, 0.5, 440, 0.5));
  }
  void TearDown() override {
    services_.play_sound(nullptr, 0);
    Shell(std::string(PULSE_FIXTURE) + " stop " + dir_);
  }

  bool StartServer() { return Shell(std::string(PULSE_FIXTURE) + " start " + dir_).find("PULSE_SERVER=") == 0; }
  bool Streaming() { return !Shell("pactl list short sink-inputs").empty(); }

  test::TempTree tree_;
  std::string dir_;
  ce::ServiceOps services_;
};

TEST_P(SoundServerReturn, LoopIsBackWithinTwoSecondsAtTheProgramsVolume) {
  const Case& c = GetParam();
  // The person's volume, read before the alarm as the alarm saves it.
  Shell("pactl set-sink-volume alarm_test 20000");
  DWORD person = 0;
  ASSERT_EQ(services_.get_volume(&person), static_cast<MMRESULT>(MMSYSERR_NOERROR));
  ASSERT_EQ(services_.set_volume(0x50005000), static_cast<MMRESULT>(MMSYSERR_NOERROR));
  ASSERT_TRUE(services_.play_sound(u"\\loop.wav", SND_ASYNC | SND_LOOP));
  ASSERT_TRUE(Streaming());

  testing::internal::CaptureStderr();
  if (c.outage == Outage::Restart) {
    Shell(std::string(PULSE_FIXTURE) + " stop " + dir_);
  } else {
    Shell("pactl unload-module module-null-sink");
  }
  std::this_thread::sleep_for(300ms);
  // While it is gone the program goes on setting volumes, as a fade does.
  services_.set_volume(c.putBack ? person : 0x60006000);
  std::this_thread::sleep_for(c.gone);
  const bool back = c.outage == Outage::Restart ? StartServer()
                                                : !Shell("pactl load-module module-null-sink sink_name=alarm_test").empty();
  const Clock::time_point returned = Clock::now();
  ASSERT_TRUE(back);

  while (!Streaming() && Clock::now() - returned < 5s) std::this_thread::sleep_for(20ms);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - returned);
  EXPECT_LT(took.count(), 2000) << "the loop was back " << took.count() << " ms after the server's return";
  std::this_thread::sleep_for(200ms);
  DWORD volume = 0;
  EXPECT_EQ(services_.get_volume(&volume), static_cast<MMRESULT>(MMSYSERR_NOERROR));
  // A new null sink starts at 100 %.
  EXPECT_EQ(volume, c.putBack ? 0xFFFFFFFFu : 0x60006000u) << std::hex << volume;

  const std::string said = testing::internal::GetCapturedStderr();
  const bool long_outage = c.gone >= 5s;
  const std::string why = c.outage == Outage::Restart ? "no sound server answers" : "the sound server has no output";
  EXPECT_EQ(Count(said, "the alarm cannot be heard: " + why + "\n"), long_outage ? 1 : 0) << said;
  EXPECT_EQ(Count(said, "the alarm is heard again\n"), long_outage ? 1 : 0) << said;
  EXPECT_EQ(Count(said, "\n"), long_outage ? 2 : 0) << said;

  EXPECT_TRUE(services_.play_sound(nullptr, 0));
  EXPECT_FALSE(Streaming());
}

const Case kCases[] = {
    {"restart", Outage::Restart, 0ms, false},
    {"sink_removed", Outage::SinkRemoved, 500ms, false},
    {"restart_after_put_back", Outage::Restart, 0ms, true},
    {"restart_after_6s", Outage::Restart, 6s, false},
    {"sink_removed_for_6s", Outage::SinkRemoved, 6s, false},
};

INSTANTIATE_TEST_SUITE_P(Outages, SoundServerReturn, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
