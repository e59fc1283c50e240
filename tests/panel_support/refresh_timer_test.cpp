// The refresh timer on a driver whose one clock the test moves: the start-up returns at
// once, without sleeping, and every tick falls on the first millisecond of its second,
// none skipped, none twice.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ce_driver.h"
#include "panel_support.h"
#include "panel_timers.h"
#include "test_environment.h"
#include "ticora_description.h"

namespace {

int64_t WallMs = 0;
int Sleeps = 0;
std::vector<int64_t> Ticks;

int64_t Wall() { return WallMs; }
void SleepFor(uint32_t ms) {
  ++Sleeps;
  WallMs += ms;
}
void CALLBACK RecordTick(HWND, UINT, UINT_PTR, DWORD) { Ticks.push_back(WallMs); }
LRESULT CALLBACK PanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class RefreshTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::DriverOps driver;
    driver.monotonic_ms = Wall;
    driver.local_wall_ms = Wall;
    driver.sleep_ms = SleepFor;
    ce::InstallDriver(driver);
    DescribeProgram(kTicoraProgram);
    ce::InstallResources(ticora::Resources());
    WNDCLASSW wc{};
    wc.lpfnWndProc = PanelProc;
    wc.lpszClassName = u"RefreshTimerPanel";
    RegisterClassW(&wc);
    panel_ = CreateWindowExW(0, u"RefreshTimerPanel", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(panel_, nullptr);
  }
  void TearDown() override { DestroyWindow(panel_); }

  // Moves the clock a millisecond at a time, running every timer that comes due.
  void RunUntil(int64_t endMs) {
    while (WallMs < endMs) {
      ++WallMs;
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
  }

  test::TempTree tree_;
  HWND panel_ = nullptr;
};

constexpr int64_t kSecondStart = 1'798'000'000'000;  // a whole second

TEST_F(RefreshTimerTest, StartsWithoutWaitingAndTicksJustAfterEverySecond) {
  struct Case {
    const char* name;
    int64_t startMs;  // past kSecondStart
    LONG periodMs;    // DisplayRefreshMs
    std::vector<int64_t> ticks;
  };
  const Case cases[] = {
      {"mid-second", 337, 1000, {1000, 2000, 3000}},
      {"on a boundary", 0, 1000, {1000, 2000, 3000}},
      {"last millisecond", 999, 1000, {1000, 2000, 3000}},
      {"half-second refresh", 400, 500, {1000, 1500, 2000, 2500, 3000}},
      {"no refresh period stored", 10, 0, {1000, 2000, 3000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WallMs = kSecondStart + c.startMs;
    Sleeps = 0;
    Ticks.clear();
    gAppSettings.DisplayRefreshMs = c.periodMs;
    StartRefreshTimer(panel_, RecordTick);
    EXPECT_EQ(WallMs, kSecondStart + c.startMs) << "the start-up waited";
    EXPECT_EQ(Sleeps, 0);
    RunUntil(kSecondStart + 3000);
    KillTimer(panel_, IDT_REFRESH);
    std::vector<int64_t> ticks;
    for (int64_t t : Ticks) ticks.push_back(t - kSecondStart);
    EXPECT_EQ(ticks, c.ticks);
  }
}

}  // namespace
