// The clocks seen through the driver: local and UTC fields, tick count.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ce_calendar.h"
#include "zone_rules.h"

#include "core_fixture.h"

using namespace coretest;

namespace {

// Sets TZ for one test and puts the old value back.
class ZoneGuard {
 public:
  // The old value is copied before setenv, which may invalidate the pointer from getenv. tzset
  // then makes the C library take up the new zone.
  explicit ZoneGuard(const char* zone) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  // had_ keeps an unset TZ apart from an empty one: the two mean different things to the C
  // library, so an unset variable is removed again.
  ~ZoneGuard() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

}  // namespace

using Clock = CoreTest;

// The driver's value counts milliseconds of local time from the start of 1970, so no zone enters
// into these fields.
TEST_F(Clock, LocalTimeFieldsFromTheDriversWallClock) {
  struct Case {
    int64_t ms;
    SYSTEMTIME expected;  // year, month, weekday, day, h, m, s, ms
  };
  // In the second row 951782400000 is midnight on 29 February 2000, and 3723004 adds 1 h, 2 min, 3
  // s and 4 ms. The last row lies one second before 1970 and must roll back to 23:59:59 of the day
  // before, not give negative fields. Weekdays count from Sunday as 0.
  const Case cases[] = {
      {0, {1970, 1, 4, 1, 0, 0, 0, 0}},
      {951782400000 + 3723004, {2000, 2, 2, 29, 1, 2, 3, 4}},  // a leap day
      {1797925183000, {2026, 12, 2, 22, 7, 39, 43, 0}},
      {-1000, {1969, 12, 3, 31, 23, 59, 59, 0}},
  };
  for (const Case& c : cases) {
    VirtualDriver::now = c.ms;
    SYSTEMTIME st{};
    GetLocalTime(&st);
    const SYSTEMTIME& e = c.expected;
    // SYSTEMTIME has no comparison of its own; as vectors, all eight fields are compared at once
    // and printed together on failure.
    EXPECT_EQ(std::vector<int>({st.wYear, st.wMonth, st.wDayOfWeek, st.wDay, st.wHour, st.wMinute, st.wSecond,
                                st.wMilliseconds}),
              std::vector<int>({e.wYear, e.wMonth, e.wDayOfWeek, e.wDay, e.wHour, e.wMinute, e.wSecond,
                                e.wMilliseconds}))
        << c.ms;
  }
}

TEST_F(Clock, SystemTimeIsLocalTimeLessTheZone) {
  // EST5 is a zone five hours behind UTC with no summer time, so 07:39 local is 12:39 UTC.
  ZoneGuard zone("EST5");
  VirtualDriver::now = 1797925183000;  // 07:39:43 local
  SYSTEMTIME st{};
  GetSystemTime(&st);
  EXPECT_EQ(st.wHour, 12);
  EXPECT_EQ(st.wMinute, 39);
}

namespace {

// Turns a clock reading into milliseconds without applying a zone, so it serves for local times
// and UTC instants alike. The date must exist, since the result is dereferenced unchecked.
int64_t Wall(int y, int mo, int d, int h, int mi, int s = 0) {
  return *ce::WallMsFromCivil(ce::CivilTime{y, mo, d, h, mi, s, 0});
}

}  // namespace

// Local wall times on the days the clocks change, in both directions and both zones: a
// repeated hour means its first occurrence, a skipped one the moment after the jump.
TEST(ZoneRules, WallTimesOnTheDaysTheClocksChange) {
  // Both times of a row are written as clock readings. Berlin's 02:30 on 25 October first occurs
  // at UTC+2, hence 00:30 UTC; its 02:30 on 29 March is skipped and gives 01:00 UTC, the instant
  // of the jump from 02:00 to 03:00.
  struct Case {
    const char* zone;
    int64_t wall;
    int64_t utc;
    const char* what;
  } cases[] = {
      {"Europe/Berlin", Wall(2026, 10, 25, 1, 30), Wall(2026, 10, 24, 23, 30), "autumn, before"},
      {"Europe/Berlin", Wall(2026, 10, 25, 2, 30), Wall(2026, 10, 25, 0, 30), "autumn, repeated hour: first"},
      {"Europe/Berlin", Wall(2026, 10, 25, 3, 0), Wall(2026, 10, 25, 2, 0), "autumn, after"},
      {"Europe/Berlin", Wall(2026, 3, 29, 1, 59, 59), Wall(2026, 3, 29, 0, 59, 59), "spring, before"},
      {"Europe/Berlin", Wall(2026, 3, 29, 2, 0), Wall(2026, 3, 29, 1, 0), "spring, skipped hour start"},
      {"Europe/Berlin", Wall(2026, 3, 29, 2, 30), Wall(2026, 3, 29, 1, 0), "spring, skipped hour"},
      {"Europe/Berlin", Wall(2026, 3, 29, 3, 0), Wall(2026, 3, 29, 1, 0), "spring, after"},
      {"America/New_York", Wall(2026, 3, 8, 2, 30), Wall(2026, 3, 8, 7, 0), "spring, skipped hour"},
      {"America/New_York", Wall(2026, 11, 1, 1, 30), Wall(2026, 11, 1, 5, 30), "autumn, first 01:30 (EDT)"},
      {"America/New_York", Wall(2026, 12, 22, 7, 30), Wall(2026, 12, 22, 12, 30), "winter"},
      {"UTC", Wall(2026, 12, 22, 7, 30), Wall(2026, 12, 22, 7, 30), "no zone"},
  };
  for (const Case& c : cases) {
    // Lives for one row, so TZ is put back before the next zone is set.
    ZoneGuard zone(c.zone);
    EXPECT_EQ(ce::UtcMsFromLocalWallMs(c.wall), c.utc) << c.zone << ": " << c.what;
  }
  // Both instants of Berlin's repeated 02:30 read as 02:30.
  ZoneGuard zone("Europe/Berlin");
  // 00:30 UTC is still two hours behind Berlin, 01:30 UTC only one.
  EXPECT_EQ(ce::LocalWallMsFromUtcMs(Wall(2026, 10, 25, 0, 30)), Wall(2026, 10, 25, 2, 30));
  EXPECT_EQ(ce::LocalWallMsFromUtcMs(Wall(2026, 10, 25, 1, 30)), Wall(2026, 10, 25, 2, 30));
}

// A zone file replaced while the process runs (as a new /etc/localtime is) is read again,
// once, and the local time follows it.
TEST(ZoneRules, ReplacedZoneFileIsReadAgain) {
  std::string dir = testing::TempDir() + "/zone-reload";
  std::filesystem::create_directories(dir);
  const std::string file = dir + "/localtime";
  // Copies to a side file and renames it over the old one, so the zone file is replaced in one
  // step and is never seen half written.
  auto install = [&](const char* zone) {
    std::filesystem::copy_file(std::string("/usr/share/zoneinfo/") + zone, dir + "/next",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(dir + "/next", file);
  };
  install("Europe/Berlin");
  // TZ names the file itself here, so the test can swap the zone without touching the system's
  // own.
  ZoneGuard guard(file.c_str());
  const int64_t noonUtc = Wall(2026, 12, 22, 12, 0);
  // Takes up the file as first installed. The result is not checked; the calls below are measured
  // against this state.
  ce::ReloadTimeZoneIfChanged();
  EXPECT_EQ(ce::LocalWallMsFromUtcMs(noonUtc), Wall(2026, 12, 22, 13, 0));
  EXPECT_FALSE(ce::ReloadTimeZoneIfChanged()) << "nothing changed";
  install("America/New_York");
  EXPECT_TRUE(ce::ReloadTimeZoneIfChanged());
  EXPECT_EQ(ce::LocalWallMsFromUtcMs(noonUtc), Wall(2026, 12, 22, 7, 0));
  // A change is reported once; the call after it finds nothing new.
  EXPECT_FALSE(ce::ReloadTimeZoneIfChanged());
  std::filesystem::remove_all(dir);
}

// The null zone argument stands for the current zone, here the one set by the guard.
TEST_F(Clock, UtcConversionsFollowTheZonesRulesForThatDate) {
  ZoneGuard zone("Europe/Berlin");
  SYSTEMTIME local{2026, 10, 0, 25, 2, 30, 0, 0}, utc{}, back{};
  ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc));
  EXPECT_EQ(std::vector<int>({utc.wDay, utc.wHour, utc.wMinute}), std::vector<int>({25, 0, 30}));
  // The first conversion chose the earlier 02:30, at 00:30 UTC. An hour later the local clock
  // reads 02:30 again, now in winter time.
  utc.wHour = 1;  // the second 02:30
  ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &utc, &back));
  EXPECT_EQ(std::vector<int>({back.wDay, back.wHour, back.wMinute}), std::vector<int>({25, 2, 30}));
  // 30 February does not exist, so the conversion must fail and not roll over into March.
  SYSTEMTIME impossible{2026, 2, 0, 30, 0, 0, 0, 0};
  EXPECT_FALSE(TzSpecificLocalTimeToSystemTime(nullptr, &impossible, &utc));
}
