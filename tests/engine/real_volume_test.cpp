// The volume modes and the fade-in against a real sound server (a private pulseaudio
// started by the test command), with the real clock and message loop.
#include <gtest/gtest.h>

#include "alarm_sound.h"
#include "ce_modules.h"
#include "ce_wm.h"
#include "engine_test_env.h"
#include "ticora_description.h"
#include "volume_fade.h"

namespace engine_test {
namespace {

bool g_loopDone = false;
void CALLBACK EndLoop(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  KillTimer(hwnd, id);
  g_loopDone = true;
}

// Runs the real message loop for `ms` (timers fire as on the desktop).
void RunRealLoop(HWND hwnd, UINT ms) {
  g_loopDone = false;
  SetTimer(hwnd, 0x7777, ms, EndLoop);
  MSG msg;
  while (!g_loopDone && GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
}

DWORD CurrentVolume() {
  DWORD volume = 0;
  EXPECT_EQ(waveOutGetVolume(nullptr, &volume), static_cast<MMRESULT>(MMSYSERR_NOERROR));
  return volume;
}

class RealVolumeTest : public testing::Test {
 protected:
  void SetUp() override {
    // Nothing here differs between the programs: the volume is the same call in both.
    DescribeProgram(kTicoraProgram);
    ce::ResetWindowManager();
    ce::InstallDriver(ce::DriverOps{});  // real clocks and waits
    ce::ServiceOps services;
    ce::FillAudioServices(services);
    ce::InstallServices(services);
    FadePos = 0;
    SavedVolumeHeld = 0;
    RestoreWanted = 0;
    hwnd = CreateEngineWindow();
    ASSERT_NE(hwnd, nullptr);
    // A sound server must be there: this test never turns into a skip.
    ASSERT_EQ(waveOutSetVolume(nullptr, kStartVolume), static_cast<MMRESULT>(MMSYSERR_NOERROR));
  }
  void TearDown() override {
    StopAlarm(hwnd);
    ce::ResetWindowManager();
  }

  static constexpr DWORD kStartVolume = 0x20003000;  // left and right apart
  HWND hwnd = nullptr;
  TestSettings t;
};

TEST_F(RealVolumeTest, FixedLevelOnBothChannelsThenTheOldVolume) {
  t.s.AlarmVolume[0] = 12;
  StartAlarm(hwnd, t.s);
  EXPECT_EQ(Hex(CurrentVolume()), "0x59945994");
  StopAlarm(hwnd);
  EXPECT_EQ(Hex(CurrentVolume()), Hex(kStartVolume));
}

TEST_F(RealVolumeTest, FadeRisesToTheMaximumThenTheOldVolumeComesBack) {
  t.s.AlarmVolume[0] = 3;
  t.s.AlarmFadeinSec = 1;
  t.s.AlarmLengthSec = 30;
  StartAlarm(hwnd, t.s);
  EXPECT_EQ(Hex(CurrentVolume()), "0x0CCC0CCC");  // the first level at once
  // Well past the 128 steps of 7 ms.
  RunRealLoop(hwnd, 3000);
  EXPECT_EQ(FadePos, 0);
  EXPECT_EQ(Hex(CurrentVolume()), "0xFFFFFFFF");
  StopAlarm(hwnd);
  EXPECT_EQ(Hex(CurrentVolume()), Hex(kStartVolume));
}

TEST_F(RealVolumeTest, PersistentVolumeStaysForAPlayerFile) {
  t.SetFile(0, u"\\My Documents\\wake.mp3");
  t.s.AlarmVolume[0] = 2;
  t.s.VolumePersistent = 1;
  StartAlarm(hwnd, t.s);
  StopAlarm(hwnd);
  EXPECT_EQ(Hex(CurrentVolume()), "0xFFFFFFFF");
}

}  // namespace
}  // namespace engine_test
