// Sound and volume against a real private sound server: what plays is recorded from the
// null sink's monitor. Run inside tests/fixtures/pulse-server.sh.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "ce_modules.h"
#include "sound_recording.h"
#include "test_environment.h"

namespace {

using namespace std::chrono_literals;

// An idle null sink renders in 2-s blocks and loses the start of the first sound: keep a
// reader on its monitor for the whole run, and give it time to settle.
class AwakeSink : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_NE(std::getenv("PULSE_SERVER"), nullptr) << "run inside tests/fixtures/pulse-server.sh";
    reader_ = test::Spawn({"parec", "-d", "alarm_test.monitor", "--latency-msec=20"}, true);
    std::this_thread::sleep_for(2s);
  }
  void TearDown() override { test::Stop(reader_); }

 private:
  pid_t reader_ = -1;
};
const auto* const g_awake = ::testing::AddGlobalTestEnvironment(new AwakeSink);

class SoundServer : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::FillAudioServices(services);
    ASSERT_EQ(services.set_volume(0xFFFFFFFF), static_cast<MMRESULT>(MMSYSERR_NOERROR));
  }
  void TearDown() override { services.play_sound(nullptr, 0); }

  // Writes a tone under CE_ROOT and gives its device path.
  std::u16string Tone(const std::string& name, int format, double seconds, double hz, double amplitude = 0.5) {
    const std::filesystem::path host = tree.root() / "sounds" / name;
    std::filesystem::create_directories(host.parent_path());
    EXPECT_TRUE(test::WriteTone(host, format, seconds, hz, amplitude));
    return u"\\Sounds\\" + ce_utf8_to_utf16(name);
  }
  test::Recording Record(const std::function<void()>& during) {
    return test::RecordMonitor(tree.base().string(), during);
  }

  test::TempTree tree;
  ce::ServiceOps services;
};

TEST_F(SoundServer, LoopedWavePlaysPastItsLengthUntilStopped) {
  const std::u16string tone = Tone("loop.wav", SF_FORMAT_PCM_16, 0.4, 440);
  BOOL started = FALSE;
  double stoppedAt = 0;
  const auto begin = std::chrono::steady_clock::now();
  test::Recording r = Record([&] {
    started = services.play_sound(tone.c_str(), SND_ASYNC | SND_LOOP);
    std::this_thread::sleep_for(1600ms);
    services.play_sound(nullptr, 0);
    stoppedAt = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::this_thread::sleep_for(600ms);
  });
  ASSERT_TRUE(started);
  // Four times the file's length and more: it looped.
  EXPECT_GT(r.SoundSeconds(), 1.2);
  // Silence after the stop: the last sound is well before the end of the recording.
  auto [first, last] = r.SoundSpan();
  EXPECT_LT(r.Seconds(last), r.Seconds(r.Frames()) - 0.5) << "stopped at " << stoppedAt;
  EXPECT_NEAR(r.Rms(0), 0.3536, 0.02);
}

TEST_F(SoundServer, PlayingOnceReturnsWhenTheSoundHasEnded) {
  const std::u16string tone = Tone("once.wav", SF_FORMAT_PCM_16, 0.6, 440);
  BOOL played = FALSE;
  test::Recording r = Record([&] { played = services.play_sound(tone.c_str(), 0); });
  ASSERT_TRUE(played);
  // All of it was heard (the recording stops 300 ms after the call returned).
  EXPECT_NEAR(r.SoundSeconds(), 0.6, 0.1);
  auto [first, last] = r.SoundSpan();
  EXPECT_LT(r.Seconds(last), r.Seconds(r.Frames()) - 0.1);
}

TEST_F(SoundServer, NewSoundReplacesThePlayingOne) {
  const std::u16string low = Tone("low.wav", SF_FORMAT_PCM_16, 0.5, 300);
  const std::u16string high = Tone("high.wav", SF_FORMAT_PCM_16, 0.5, 1200);
  test::Recording r = Record([&] {
    ASSERT_TRUE(services.play_sound(low.c_str(), SND_ASYNC | SND_LOOP));
    std::this_thread::sleep_for(800ms);
    ASSERT_TRUE(services.play_sound(high.c_str(), SND_ASYNC | SND_LOOP));
    std::this_thread::sleep_for(800ms);
    services.play_sound(nullptr, 0);
  });
  auto [first, last] = r.SoundSpan();
  const double start = r.Seconds(first), end = r.Seconds(last);
  EXPECT_NEAR(r.Hz(start + 0.1, start + 0.6), 300, 15);
  EXPECT_NEAR(r.Hz(end - 0.5, end - 0.05), 1200, 30);
}

TEST_F(SoundServer, EveryWaveEncodingSounds) {
  const struct {
    const char* name;
    int format;
  } encodings[] = {
      {"u8", SF_FORMAT_PCM_U8},        {"s16", SF_FORMAT_PCM_16},        {"s24", SF_FORMAT_PCM_24},
      {"float", SF_FORMAT_FLOAT},      {"ima-adpcm", SF_FORMAT_IMA_ADPCM}, {"ms-adpcm", SF_FORMAT_MS_ADPCM},
      {"mu-law", SF_FORMAT_ULAW},
  };
  for (const auto& e : encodings) {
    SCOPED_TRACE(e.name);
    const std::u16string tone = Tone(std::string(e.name) + ".wav", e.format, 0.5, 440);
    BOOL played = FALSE;
    test::Recording r = Record([&] { played = services.play_sound(tone.c_str(), 0); });
    EXPECT_TRUE(played);
    EXPECT_NEAR(r.Rms(0), 0.3536, 0.03);
    EXPECT_NEAR(r.Rms(1), 0.3536, 0.03);
  }
}

TEST_F(SoundServer, VolumeSetReadsBackExactly) {
  const DWORD values[] = {0x00000000, 0xFFFFFFFF, 0x59945994, 0x00010001, 0x7FFF8000, 0xFFFF0000, 0x0CCC0CCC, 0x1234ABCD};
  for (DWORD v : values) {
    SCOPED_TRACE(v);
    ASSERT_EQ(services.set_volume(v), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    DWORD read = 0;
    ASSERT_EQ(services.get_volume(&read), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    EXPECT_EQ(read, v);
  }
  EXPECT_EQ(services.get_volume(nullptr), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
}

// A volume read and set again is the server's very volume, also where a word cannot name
// it: 32768 of 65536 (it reads as 32768 of 65535, which maps to 32769) and two channels
// of one side at different levels.
TEST_F(SoundServer, VolumeReadAndSetAgainIsTheSameServerVolume) {
  auto run = [](const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[512];
      size_t n;
      while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
      EXPECT_EQ(pclose(pipe), 0) << command;
    }
    return out;
  };
  auto serverVolume = [&] {
    std::string out = run("pactl get-sink-volume alarm_test");
    return out.substr(0, out.find('\n'));
  };
  for (const char* levels : {"32768", "32768 32767", "65537", "22932 22933"}) {
    run(std::string("pactl set-sink-volume alarm_test ") + levels);
    const std::string before = serverVolume();
    SCOPED_TRACE(before);
    for (int alarm = 0; alarm < 3; ++alarm) {  // save, alarm at full volume, put back
      DWORD saved = 0;
      ASSERT_EQ(services.get_volume(&saved), static_cast<MMRESULT>(MMSYSERR_NOERROR));
      ASSERT_EQ(services.set_volume(0xFFFFFFFF), static_cast<MMRESULT>(MMSYSERR_NOERROR));
      ASSERT_EQ(services.set_volume(0x10001000), static_cast<MMRESULT>(MMSYSERR_NOERROR));
      ASSERT_EQ(services.set_volume(saved), static_cast<MMRESULT>(MMSYSERR_NOERROR));
      EXPECT_EQ(serverVolume(), before) << "after alarm " << alarm + 1;
    }
  }
}

// The server's amplitude is (v/65536)^3: compare each volume's loudness with full volume.
TEST_F(SoundServer, RecordedLoudnessFollowsTheVolumeSet) {
  const std::u16string tone = Tone("level.wav", SF_FORMAT_PCM_16, 0.6, 440);
  auto loudness = [&](DWORD volume) {
    EXPECT_EQ(services.set_volume(volume), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    test::Recording r = Record([&] { EXPECT_TRUE(services.play_sound(tone.c_str(), 0)); });
    return std::pair<double, double>{r.Rms(0), r.Rms(1)};
  };
  const auto full = loudness(0xFFFFFFFF);
  ASSERT_GT(full.first, 0.3);
  const struct {
    uint16_t left, right;
  } levels[] = {{0x8000, 0x8000}, {0xFFFF, 0x6000}, {0xB000, 0xD000}};
  for (const auto& level : levels) {
    SCOPED_TRACE(testing::Message() << level.left << "/" << level.right);
    const auto heard = loudness(level.left | (DWORD{level.right} << 16));
    EXPECT_NEAR(heard.first / full.first, std::pow(level.left / 65536.0, 3), 0.01);
    EXPECT_NEAR(heard.second / full.second, std::pow(level.right / 65536.0, 3), 0.01);
  }
  std::printf("recorded RMS at full volume: %.4f / %.4f\n", full.first, full.second);
}

// A 16-bit PCM wave header for `channels` and `rate`, followed by `frames` silent frames.
std::string WaveWith(uint16_t channels, uint32_t rate, uint32_t frames) {
  auto le = [](uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    return out;
  };
  const uint32_t data = frames * channels * 2;
  return "RIFF" + le(36 + data, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(channels, 2) + le(rate, 4) +
         le(rate * channels * 2, 4) + le(channels * 2, 2) + le(16, 2) + "data" + le(data, 4) +
         std::string(data, '\0');
}

TEST_F(SoundServer, BadFilesFailAtOnceAndAreNamedOnceOnStandardError) {
  const std::filesystem::path dir = tree.root() / "bad";
  tree.Write(dir / "noise.wav", std::string(4000, '\x5a'));
  tree.Write(dir / "empty.wav", "");
  tree.Write(dir / "cut.wav", "RIFF\x24\x08\x00\x00WAVEfmt ");
  tree.Write(dir / "zero-rate.wav", WaveWith(1, 0, 100));
  tree.Write(dir / "many-channels.wav", WaveWith(1000, 8000, 10));
  tree.Write(dir / "text.wav", "this is not a sound\n");
  std::filesystem::create_directories(dir / "folder.wav");
  const char* names[] = {"noise", "empty", "cut", "zero-rate", "many-channels", "text", "folder"};
  testing::internal::CaptureStderr();
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const std::u16string path = u"\\bad\\" + ce_utf8_to_utf16(name) + u".wav";
    EXPECT_FALSE(services.play_sound(path.c_str(), SND_ASYNC | SND_LOOP));
    EXPECT_FALSE(services.play_sound(path.c_str(), 0));
  }
  // A FIFO is no file at all (an open would wait for a writer), like a missing one.
  ASSERT_EQ(mkfifo((dir / "fifo.wav").c_str(), 0600), 0);
  EXPECT_FALSE(services.play_sound(u"\\bad\\fifo.wav", SND_ASYNC | SND_LOOP));
  EXPECT_FALSE(services.play_sound(u"\\bad\\missing.wav", 0));
  const std::string err = testing::internal::GetCapturedStderr();
  for (const char* name : names) {
    const std::string line = std::string("cannot play \"\\bad\\") + name + ".wav\"";
    EXPECT_EQ(err.find(line), err.rfind(line)) << line << " said more than once:\n" << err;
    EXPECT_NE(err.find(line), std::string::npos) << line << " not said:\n" << err;
  }
  EXPECT_EQ(err.find("missing.wav"), std::string::npos) << "a missing file is the caller's to handle";
  EXPECT_EQ(err.find("fifo.wav"), std::string::npos) << "a FIFO is no file";

  // A header that promises more data than the file holds plays what there is.
  const std::u16string tone = Tone("short.wav", SF_FORMAT_PCM_16, 0.3, 440);
  std::filesystem::resize_file(tree.root() / "sounds/short.wav", 44 + 4 * 4410);
  EXPECT_TRUE(services.play_sound(tone.c_str(), 0));
  EXPECT_TRUE(services.play_sound(nullptr, 0));
  EXPECT_FALSE(services.play_sound(u"\\x.wav", SND_MEMORY));
}

// An install without its system folder must still ring: a system sound that is not there
// plays the layer's own classic alarm (three groups of four 1000-Hz beeps, 2.72 s from the
// first beep to the end of the last), once, synchronously, like the file would.
TEST_F(SoundServer, MissingSystemSoundPlaysTheBuiltInAlarm) {
  BOOL played = FALSE;
  test::Recording r = Record([&] { played = services.play_sound(u"\\windows\\no-such-tone.wav", 0); });
  ASSERT_TRUE(played);
  EXPECT_NEAR(r.SoundSeconds(), 2.72, 0.1);
  auto [first, last] = r.SoundSpan();
  EXPECT_NEAR(r.Hz(r.Seconds(first), r.Seconds(first) + 0.1), 1000, 30);
  EXPECT_GT(r.Rms(0), 0.05);
}

}  // namespace
