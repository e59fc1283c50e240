// Calendar conversions and the virtual clock's two parts.
#include <gtest/gtest.h>

#include "virtual_clock.h"

namespace ce::headless {
namespace {

// Pins the conversions between civil times and wall milliseconds in both directions, the strict
// text forms for clocks and durations, and the split between wall and monotonic time. Conversions
// and parsers return a result that tests false on refusal, and a valid one is dereferenced for its
// milliseconds. The last case builds on the earlier ones, since it sets and reads the wall clock
// through the same parser and formatter.
TEST(VirtualClockCalendar, CivilTimesRoundTripAcrossBoundaries) {
  const CivilTime cases[] = {
      {1970, 1, 1, 0, 0, 0, 0},      {1969, 12, 31, 23, 59, 59, 999}, {2000, 2, 29, 12, 0, 0, 0},
      {2024, 2, 29, 23, 59, 59, 0},  {2026, 12, 31, 23, 59, 59, 999}, {2027, 1, 1, 0, 0, 0, 0},
      {2100, 3, 1, 0, 0, 0, 1},      {9999, 1, 1, 0, 0, 0, 0},        {1601, 1, 1, 0, 0, 0, 0},
  };
  for (const CivilTime& t : cases) {
    const auto ms = WallMsFromCivil(t);
    ASSERT_TRUE(ms) << t.year << "-" << t.month << "-" << t.day;
    const CivilTime back = CivilFromWallMs(*ms);
    EXPECT_EQ(back.year, t.year);
    EXPECT_EQ(back.month, t.month);
    EXPECT_EQ(back.day, t.day);
    EXPECT_EQ(back.hour, t.hour);
    EXPECT_EQ(back.minute, t.minute);
    EXPECT_EQ(back.second, t.second);
    EXPECT_EQ(back.millisecond, t.millisecond);
  }
  // The round trip would also pass with a shifted origin, so this fixes it: one day after 1
  // January 1970 is 24 * 60 * 60 * 1000 = 86400000.
  EXPECT_EQ(*WallMsFromCivil({1970, 1, 2}), 86400000);
  EXPECT_EQ(*WallMsFromCivil({2026, 3, 1}) - *WallMsFromCivil({2026, 2, 28}), 86400000);
}

TEST(VirtualClockCalendar, RefusesImpossibleDates) {
  // 2100 is divisible by 100 but not by 400, so it has no 29 February, and 1600-12-31 is the day
  // before the earliest date the round trip accepts.
  const CivilTime bad[] = {{2026, 2, 29}, {2100, 2, 29}, {2026, 4, 31}, {2026, 13, 1},
                           {2026, 0, 1},  {2026, 1, 0},  {2026, 1, 1, 24}, {2026, 1, 1, 0, 60},
                           {2026, 1, 1, 0, 0, 60}, {1600, 12, 31}};
  for (const CivilTime& t : bad) EXPECT_FALSE(WallMsFromCivil(t)) << t.year << "-" << t.month;
  SYSTEMTIME st{};  // all zero: what a cleared record hands to the run-at-time call
  EXPECT_FALSE(WallMsFromSystemTime(st));
}

TEST(VirtualClockText, FormatsAndParses) {
  const int64_t t = *ParseClock("2026-12-22 07:29:43") + 250;
  EXPECT_EQ(FormatLogTime(t), "07:29:43.250");
  EXPECT_EQ(FormatDateTime(t), "2026-12-22 07:29:43");
  for (const char* bad : {"2026-12-22 07:29", "2026-12-22  07:29:43", " 2026-12-22 07:29:43",
                          "2026-12-22 07:29:43 ", "2026-1-22 07:29:43", "2026-12-22T07:29:43"})
    EXPECT_FALSE(ParseClock(bad)) << bad;
  const struct {
    const char* text;
    int64_t ms;
  } durations[] = {{"0ms", 0}, {"250ms", 250}, {"18s", 18000}, {"5m", 300000}, {"2h", 7200000},
                   {"48h", 172800000}};
  for (const auto& d : durations) EXPECT_EQ(ParseDuration(d.text), d.ms) << d.text;
  for (const char* bad : {"", "s", "5", "5sec", "5 s", "1h30m", "5S"})
    EXPECT_FALSE(ParseDuration(bad)) << bad;
}

TEST(VirtualClock, WallJumpLeavesMonotonicAlone) {
  VirtualClock c;
  EXPECT_EQ(FormatDateTime(c.Wall()), "2026-01-01 00:00:00");
  c.monotonicMs += 1500;
  const int64_t mono = c.monotonicMs;
  const int64_t target = *ParseClock("2026-12-22 07:29:43");
  c.SetWall(target);
  EXPECT_EQ(c.monotonicMs, mono);
  EXPECT_EQ(c.Wall(), target);
  // After the jump both parts run at the same rate, so 18 seconds later on the wall is 18 seconds
  // later on the monotonic count.
  EXPECT_EQ(c.MonotonicAtWall(target + 18000), mono + 18000);
}

}  // namespace
}  // namespace ce::headless
