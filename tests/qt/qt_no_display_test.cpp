// Without any display the driver declines to start and says why, instead of Qt aborting.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ce_modules.h"

TEST(QtWithoutDisplay, InitSaysSoOnceAndFails) {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) unsetenv(name);
  char program[] = "ticora";
  char* argv[] = {program, nullptr};
  testing::internal::CaptureStderr();
  bool started = ce::QtDriverOps().init(1, argv);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(started);
  EXPECT_NE(said.find("no display"), std::string::npos) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line";
}
