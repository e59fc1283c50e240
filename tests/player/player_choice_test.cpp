// What the system folder's player plays itself and what it hands to the desktop, on real
// files of each kind written here with libsndfile.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "player_choice.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary directory, fills it with sample files and passes their paths to
// player::ChoosePlayer one at a time. The first test writes one-second tones and expects an open
// file with the right sample rate, or a reason when the wave has no frames. The second uses text,
// an empty file, a pipe, a folder and a missing name, and expects no open file and a reason each
// time.
class PlayerChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/player_choice.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  // A second of a 440 Hz tone in `format`; false when this libsndfile cannot write it.
  bool WriteSound(const fs::path& path, int format, int rate = 44100, int channels = 1) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    if (!sf_format_check(&info)) return false;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    // Samples are interleaved, so the buffer holds rate * channels floats, while sf_writef_float
    // below counts frames: at 44100 Hz stereo, 88200 floats make 44100 frames.
    std::vector<float> samples(static_cast<size_t>(rate * channels));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(i * 2 * M_PI * 440 / rate / channels);
    sf_writef_float(f, samples.data(), rate);
    sf_close(f);
    return true;
  }
  fs::path WriteText(const std::string& name, const std::string& text) {
    // The stream is a temporary, destroyed at the end of this statement, so the text is on disk
    // before the path is returned.
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
  }

  fs::path dir;
};

TEST_F(PlayerChoice, PlaysWhatLibsndfileDecodesAndHandsOnTheRest) {
  const struct {
    const char* name;
    int format;  // 0: not written with libsndfile (see below)
    int rate;
    bool decoded;
  } sounds[] = {
      {"wake.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, true},
      {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, true},
      {"bell.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, true},
      {"alarm-clock-elapsed.oga", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, true},
      {"Wake.OGG", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, true},
      {"voice.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, true},
#ifdef SF_FORMAT_MPEG
      {"song.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, true},
#endif
      // A wave's header with no frames would play as silence: the desktop may do better.
      {"empty.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, false},
  };
  for (const auto& s : sounds) {
    SCOPED_TRACE(s.name);
    const fs::path path = dir / s.name;
    if (std::string(s.name) == "empty.wav") {
      SF_INFO info{};
      info.samplerate = s.rate;
      info.channels = 1;
      info.format = s.format;
      // Opening for writing and closing at once leaves a file without a single frame.
      sf_close(sf_open(path.c_str(), SFM_WRITE, &info));
    } else if (!WriteSound(path, s.format, s.rate)) {
      // A non-fatal failure with continue lets the remaining formats still be tested.
      ADD_FAILURE() << "this libsndfile cannot write " << s.name;
      continue;
    }
    player::Choice choice = player::ChoosePlayer(path.string());
    EXPECT_EQ(choice.decoded, s.decoded) << choice.why;
    EXPECT_EQ(choice.file != nullptr, s.decoded);
    if (s.decoded) {
      EXPECT_EQ(choice.info.samplerate, s.rate);
    } else {
      EXPECT_FALSE(choice.why.empty());
    }
    player::Release(choice);
  }
}

TEST_F(PlayerChoice, WhatIsNoSoundGoesToTheDesktopWithAReason) {
  ASSERT_EQ(::mkfifo((dir / "pipe.ogg").c_str(), 0600), 0);
  fs::create_directories(dir / "folder.flac");
  // Building this table writes the text files, so they exist before the loop starts; missing.mp3
  // is never created.
  const struct {
    fs::path path;
    const char* why;  // part of the reason given
  } cases[] = {
      {WriteText("notes.ogg", "not a sound at all\n"), "ecognised"},
      {WriteText("zero.wav", ""), ""},
      {WriteText("song.wma", std::string("\x30\x26\xb2\x75\x8e\x66\xcf\x11", 8) + std::string(200, '\0')), ""},
      {dir / "pipe.ogg", "not a regular file"},  // never waits for a writer
      {dir / "folder.flac", "not a regular file"},
      {dir / "missing.mp3", "No such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.filename().string());
    player::Choice choice = player::ChoosePlayer(c.path.string());
    EXPECT_FALSE(choice.decoded);
    EXPECT_EQ(choice.file, nullptr);
    EXPECT_FALSE(choice.why.empty());
    // An empty expected part is found at position 0 of any string, so for those rows only the
    // check above demands a reason.
    EXPECT_NE(choice.why.find(c.why), std::string::npos) << choice.why;
  }
}

}  // namespace
