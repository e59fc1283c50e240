// The clocks seen through the driver: local and UTC fields, tick count.
#include <cstdlib>

#include "core_fixture.h"

using namespace coretest;

namespace {

// Sets TZ for one test and puts the old value back.
class ZoneGuard {
 public:
  explicit ZoneGuard(const char* zone) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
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

TEST_F(Clock, LocalTimeFieldsFromTheDriversWallClock) {
  struct Case {
    int64_t ms;
    SYSTEMTIME expected;  // year, month, weekday, day, h, m, s, ms
  };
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
    EXPECT_EQ(std::vector<int>({st.wYear, st.wMonth, st.wDayOfWeek, st.wDay, st.wHour, st.wMinute, st.wSecond,
                                st.wMilliseconds}),
              std::vector<int>({e.wYear, e.wMonth, e.wDayOfWeek, e.wDay, e.wHour, e.wMinute, e.wSecond,
                                e.wMilliseconds}))
        << c.ms;
  }
}

TEST_F(Clock, SystemTimeIsLocalTimeLessTheZone) {
  ZoneGuard zone("EST5");
  VirtualDriver::now = 1797925183000;  // 07:39:43 local
  SYSTEMTIME st{};
  GetSystemTime(&st);
  EXPECT_EQ(st.wHour, 12);
  EXPECT_EQ(st.wMinute, 39);
}
