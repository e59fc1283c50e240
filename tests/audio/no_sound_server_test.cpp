// Without a sound server, or with one that never answers, every call fails quietly and
// returns; and the volume word maps onto the server's scale without loss.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

#include "ce_modules.h"
#include "sound_recording.h"
#include "test_environment.h"
#include "volume_mapping.h"

namespace {

TEST(VolumeMapping, EveryLevelReadsBackExactly) {
  for (uint32_t v = 0; v <= 0xFFFF; ++v) {
    const pa_volume_t server = ce::audio::ToServerVolume(static_cast<uint16_t>(v));
    ASSERT_LE(server, PA_VOLUME_NORM);
    ASSERT_EQ(ce::audio::FromServerVolume(server), v);
  }
  EXPECT_EQ(ce::audio::ToServerVolume(0xFFFF), PA_VOLUME_NORM);
  EXPECT_EQ(ce::audio::FromServerVolume(PA_VOLUME_NORM * 2), 0xFFFF);
}

void ExpectQuietFailures(const std::u16string& tone) {
  ce::ServiceOps services;
  ce::FillAudioServices(services);
  DWORD volume = 0x1234;
  EXPECT_FALSE(services.play_sound(tone.c_str(), SND_ASYNC | SND_LOOP));
  EXPECT_FALSE(services.play_sound(tone.c_str(), 0));
  EXPECT_NE(services.get_volume(&volume), static_cast<MMRESULT>(MMSYSERR_NOERROR));
  EXPECT_EQ(volume, 0x1234u);
  EXPECT_NE(services.set_volume(0xFFFFFFFF), static_cast<MMRESULT>(MMSYSERR_NOERROR));
  EXPECT_TRUE(services.play_sound(nullptr, 0));
}

class NoSoundServer : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.Write(tree.root() / "tone.wav");
    ASSERT_TRUE(test::WriteTone(tree.root() / "tone.wav", SF_FORMAT_PCM_16, 0.3, 440, 0.5));
  }
  test::TempTree tree;
};

TEST_F(NoSoundServer, MissingServerFailsQuietly) {
  tree.env().Set("PULSE_SERVER", "unix:" + (tree.base() / "no-such-socket").string());
  ExpectQuietFailures(u"\\tone.wav");
}

// A socket that takes connections but never speaks: the calls give up after their bound.
TEST_F(NoSoundServer, SilentServerFailsWithinItsBound) {
  const std::string path = (tree.base() / "silent").string();
  int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 8), 0);
  tree.env().Set("PULSE_SERVER", "unix:" + path);
  ExpectQuietFailures(u"\\tone.wav");
  ::close(listener);
}

}  // namespace
