// Qt comes up on first use: a start that only forwards to the running instance needs no
// display, and one that needs a window without a display says why instead of Qt aborting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ce_modules.h"
#include "qt_application.h"

namespace {

char g_program[] = "ticora";
char* g_argv[] = {g_program, nullptr};

void ForgetDisplays() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) unsetenv(name);
}

}  // namespace

TEST(QtWithoutDisplay, FirstWindowSaysSoOnceAndEndsTheStart) {
  ForgetDisplays();
  ce::DriverOps driver = ce::QtDriverOps();
  ASSERT_TRUE(driver.init(1, g_argv)) << "init leaves the display question to the first window";
  EXPECT_FALSE(ce::qt::ApplicationStarted());
  // One line naming the program and the cause, then status 1 as a failed start.
  EXPECT_EXIT(driver.window_changed(reinterpret_cast<HWND>(0x10), ce::WindowChange::Created),
              testing::ExitedWithCode(1), "^ticora: no display available[^\n]*\n$");
}

TEST(QtWithoutDisplay, DisplayThatDoesNotAnswerIsSaidOnceInsteadOfAnAbort) {
  struct Case {
    const char* what;
    const char* platform;  // QT_QPA_PLATFORM, null: unset
    const char* x;         // DISPLAY
    const char* wayland;   // WAYLAND_DISPLAY
    const char* named;     // what the line names
  } cases[] = {
      {"X server gone", nullptr, ":97", nullptr, "DISPLAY=:97"},
      {"Wayland server gone", nullptr, nullptr, "no-such-wayland", "WAYLAND_DISPLAY=no-such-wayland"},
      {"both gone", nullptr, ":97", "no-such-wayland", "DISPLAY=:97, WAYLAND_DISPLAY=no-such-wayland"},
      {"X chosen, gone", "xcb", ":97", nullptr, "DISPLAY=:97"},
      {"Wayland chosen, gone", "wayland", nullptr, "no-such-wayland", "WAYLAND_DISPLAY=no-such-wayland"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetDisplays();
    if (c.platform) setenv("QT_QPA_PLATFORM", c.platform, 1);
    if (c.x) setenv("DISPLAY", c.x, 1);
    if (c.wayland) setenv("WAYLAND_DISPLAY", c.wayland, 1);
    ce::DriverOps driver = ce::QtDriverOps();
    ASSERT_TRUE(driver.init(1, g_argv));
    const std::string line = std::string("^ticora: the display cannot be reached \\(") + c.named + "\\)\n$";
    EXPECT_EXIT(driver.window_changed(reinterpret_cast<HWND>(0x10), ce::WindowChange::Created),
                testing::ExitedWithCode(1), line);
  }
}

TEST(QtStartsOnFirstUse, InitAndWakeLeaveQtDownAScreenQuestionBringsItUp) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ce::DriverOps driver = ce::QtDriverOps();
  ce::ServiceOps services;
  ce::FillQtServices(services);
  ASSERT_TRUE(driver.init(1, g_argv));
  driver.wake();
  EXPECT_FALSE(ce::qt::ApplicationStarted());
  EXPECT_GT(services.logical_dpi(), 0);
  EXPECT_TRUE(ce::qt::ApplicationStarted());
  // The wake asked for before Qt was up is not lost: this wait returns at once.
  driver.wait_events(-1);
  driver.shutdown();
}
