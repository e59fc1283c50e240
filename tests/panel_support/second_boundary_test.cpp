// WaitForSecondBoundary on a clock that only Sleep moves: it returns on the first
// millisecond of the next second, also when a Sleep returns early or the clock is set.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ce_driver.h"
#include "panel_support.h"
#include "test_environment.h"

namespace {

int64_t WallMs = 0;
std::vector<uint32_t> Sleeps;
uint32_t (*SleepEffect)(uint32_t ms) = nullptr;  // how far one Sleep moves the clock

uint32_t Whole(uint32_t ms) { return ms; }
uint32_t Half(uint32_t ms) { return ms / 2 > 0 ? ms / 2 : 1; }

int64_t Wall() { return WallMs; }
void SleepFor(uint32_t ms) {
  Sleeps.push_back(ms);
  WallMs += SleepEffect(ms);
}

class SecondBoundaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::DriverOps driver;
    driver.monotonic_ms = Wall;
    driver.local_wall_ms = Wall;
    driver.sleep_ms = SleepFor;
    ce::InstallDriver(driver);
    ce::InstallResources(CeModuleResources());
    Sleeps.clear();
  }
  test::TempTree tree_;
};

constexpr int64_t kSecondStart = 1'798'000'000'000;  // a whole second

struct Case {
  const char* name;
  int64_t startMs;          // past kSecondStart
  uint32_t (*effect)(uint32_t);
  std::vector<uint32_t> sleeps;
};

TEST_F(SecondBoundaryTest, ReturnsOnTheFirstMillisecondOfTheNextSecond) {
  const Case cases[] = {
      {"mid-second", 337, Whole, {663}},
      {"just after a boundary", 0, Whole, {1000}},
      {"last millisecond", 999, Whole, {1}},
      // A Sleep that returns early is followed by one for the rest.
      {"early returns", 200, Half, {800, 400, 200, 100, 50, 25, 13, 7, 4, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WallMs = kSecondStart + c.startMs;
    SleepEffect = c.effect;
    Sleeps.clear();
    WaitForSecondBoundary();
    EXPECT_EQ(WallMs, kSecondStart + 1000);
    EXPECT_EQ(Sleeps, c.sleeps);
  }
}

}  // namespace
