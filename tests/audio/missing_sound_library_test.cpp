// A sound library that cannot be used (a stand-in without its calls, found first through
// LD_LIBRARY_PATH): sound and volume fail as with no sound server, said in one line that
// names the library, however many threads ask at once. Run inside
// tests/fixtures/pulse-server.sh, so the server itself answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ce_modules.h"
#include "test_environment.h"

namespace {

TEST(MissingSoundLibrary, CallsFailAsWithoutServerAndSayItOnce) {
  const char* missing = std::getenv("CE_TEST_MISSING_LIBRARY");
  ASSERT_NE(missing, nullptr) << "set CE_TEST_MISSING_LIBRARY to the soname stubbed";
  ASSERT_NE(std::getenv("PULSE_SERVER"), nullptr) << "run inside tests/fixtures/pulse-server.sh";
  test::TempTree tree;
  ce::ServiceOps services;
  ce::FillAudioServices(services);

  testing::internal::CaptureStderr();
  // The background load and first calls from several threads, all before any load ended.
  services.prepare_sound();
  std::vector<std::thread> callers;
  std::vector<BOOL> played(4, TRUE);
  std::vector<MMRESULT> read(4, MMSYSERR_NOERROR);
  std::vector<DWORD> volumes(4, 0x1234);
  for (size_t i = 0; i < 4; ++i) {
    callers.emplace_back([&, i] {
      played[i] = services.play_sound(u"\\Windows\\alarm1.wav", SND_ASYNC | (i % 2 ? SND_LOOP : 0));
      read[i] = services.get_volume(&volumes[i]);
    });
  }
  for (std::thread& caller : callers) caller.join();
  EXPECT_FALSE(services.play_sound(u"\\Windows\\alarm1.wav", 0));
  EXPECT_NE(services.set_volume(0x80008000), static_cast<MMRESULT>(MMSYSERR_NOERROR));
  EXPECT_TRUE(services.play_sound(nullptr, 0));
  const std::string said = testing::internal::GetCapturedStderr();

  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FALSE(played[i]) << "call " << i;
    EXPECT_NE(read[i], static_cast<MMRESULT>(MMSYSERR_NOERROR)) << "call " << i;
    EXPECT_EQ(volumes[i], 0x1234u) << "call " << i;
  }
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find(missing), std::string::npos) << said;
}

}  // namespace
