// Timers on a real instant (CeSetTimerAtUtcTime): in order with the interval timers, once
// only, on time after the machine slept or the clock was set, and the driver told where the
// earliest one stands. Then the real clocks' wake: the watched timer is readable at its
// instant.
#include <poll.h>

#include "ce_calendar.h"
#include "core_fixture.h"

using namespace coretest;

namespace {

// The real clock's distance from the virtual monotonic one: a sleep of the machine or a
// set clock moves it.
int64_t g_wallShift = 0;
std::vector<int64_t> g_told;  // what wake_at_utc was given, in order

struct Fired {
  int64_t at;  // virtual monotonic time
  UINT_PTR id;
  bool operator==(const Fired&) const = default;
};
std::vector<Fired> g_fired;
int g_ticksLeft = 0;       // the interval timer's firings still to come
bool g_instantCame = false;
int64_t g_shiftBy = 0;     // the real clock's jump made by the timer of id 2

void QuitWhenBothDone() {
  if (g_ticksLeft == 0 && g_instantCame) PostQuitMessage(0);
}

void CALLBACK RecordTick(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  g_fired.push_back({VirtualDriver::now, id});
  if (--g_ticksLeft == 0) KillTimer(hwnd, id);
  QuitWhenBothDone();
}

void CALLBACK RecordTimer(HWND, UINT, UINT_PTR id, DWORD) {
  g_fired.push_back({VirtualDriver::now, id});
  g_instantCame = true;
  QuitWhenBothDone();
}

// The machine sleeps or the clock is set while the program waits.
void CALLBACK ShiftRealClock(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  KillTimer(hwnd, id);
  g_wallShift += g_shiftBy;
}

int64_t RealNow() { return VirtualDriver::now + g_wallShift; }

UINT_PTR SetAtRealInstant(HWND hwnd, UINT_PTR id, int64_t utcMs) {
  SYSTEMTIME st = ce::SystemTimeFromWallMs(utcMs);
  return CeSetTimerAtUtcTime(hwnd, id, &st, RecordTimer);
}

class RealInstantTimers : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    g_wallShift = 1'800'000'000'000 - VirtualDriver::now;  // some instant of 2027
    g_told.clear();
    g_fired.clear();
    g_ticksLeft = 3;
    g_instantCame = false;
    ce::DriverOps ops = VirtualDriver::Ops();
    ops.local_wall_ms = RealNow;
    ops.utc_wall_ms = RealNow;
    ops.wake_at_utc = [](int64_t utcMs) { g_told.push_back(utcMs); };
    ce::InstallDriver(ops);
    frame_ = MakeFrame();
  }
  HWND frame_ = nullptr;
};

}  // namespace

TEST_F(RealInstantTimers, FireOnceInOrderWithIntervalTimersWhateverTheClocksDo) {
  struct Case {
    const char* what;
    int64_t instantAhead;         // the real instant, from the start
    UINT shiftAt;                 // when the real clock jumps (0: never), from the start
    int64_t shiftBy;
    std::vector<Fired> expected;  // times from the start; id 1 three ticks 1000 ms apart, id 9 the instant
  };
  const Case cases[] = {
      {"between two interval ticks", 1500, 0, 0, {{1000, 1}, {1500, 9}, {2000, 1}, {3000, 1}}},
      // A tie goes to the timer set or re-armed first: the instant, set before the tick
      // at 1000 re-armed the interval timer.
      {"on an interval tick", 2000, 0, 0, {{1000, 1}, {2000, 9}, {2000, 1}, {3000, 1}}},
      // The machine slept 60 s after the first tick: the monotonic clock stood still, and
      // the instant, past on waking, comes at once, before the interval timer's next tick.
      {"past after a sleep", 30000, 1000, 60000, {{1000, 1}, {1000, 9}, {2000, 1}, {3000, 1}}},
      // The clock was set back an hour: the instant is an hour further away.
      {"after the clock went back", 1500, 1000, -3600000, {{1000, 1}, {2000, 1}, {3000, 1}, {3601500, 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (&c != cases) {
      TearDown();
      SetUp();
    }
    const int64_t start = VirtualDriver::now;
    SetTimer(frame_, 1, 1000, RecordTick);
    ASSERT_EQ(SetAtRealInstant(frame_, 9, RealNow() + c.instantAhead), 9u);
    g_shiftBy = c.shiftBy;
    if (c.shiftAt) SetTimer(frame_, 2, c.shiftAt, ShiftRealClock);
    RunLoop();
    std::vector<Fired> relative;
    for (Fired f : g_fired) relative.push_back({f.at - start, f.id});
    EXPECT_EQ(relative, c.expected);
  }
}

TEST_F(RealInstantTimers, ReplacedKilledOrFiredTheDriverHearsOfTheEarliest) {
  const int64_t base = RealNow();
  SetAtRealInstant(frame_, 9, base + 5000);
  SetAtRealInstant(frame_, 8, base + 3000);
  SetAtRealInstant(frame_, 7, base + 4000);  // not the earliest: nothing to tell
  KillTimer(frame_, 8);
  // The same id as an interval timer is no longer on a real instant.
  SetTimer(frame_, 7, 100, RecordTimer);
  KillTimer(frame_, 7);
  g_ticksLeft = 0;
  RunLoop();
  EXPECT_EQ(g_fired, (std::vector<Fired>{{VirtualDriver::now, 9}}));
  EXPECT_EQ(VirtualDriver::now + g_wallShift, base + 5000);
  EXPECT_EQ(g_told, (std::vector<int64_t>{base + 5000, base + 3000, base + 4000, base + 5000, -1}));
  // Fired means gone: it does not come again.
  EXPECT_FALSE(KillTimer(frame_, 9));
}

TEST_F(RealInstantTimers, RefusedForAMissingWindowOrTime) {
  SYSTEMTIME st = ce::SystemTimeFromWallMs(RealNow() + 1000);
  EXPECT_EQ(CeSetTimerAtUtcTime(reinterpret_cast<HWND>(0x7777), 1, &st, RecordTimer), 0u);
  EXPECT_EQ(CeSetTimerAtUtcTime(frame_, 1, nullptr, RecordTimer), 0u);
  st.wMonth = 13;
  EXPECT_EQ(CeSetTimerAtUtcTime(frame_, 1, &st, RecordTimer), 0u);
  EXPECT_TRUE(g_told.empty());
}

// On the real clocks the wait's end at the instant is a watched timer of the real-time
// clock: it must be readable at the instant, not long before.
class RealClockWake : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ce::InstallDriver(ce::DriverOps{});
  }
};

TEST_F(RealClockWake, TheWatchedTimerIsReadableAtTheInstant) {
  HWND frame = MakeFrame();
  SYSTEMTIME now;
  GetSystemTime(&now);
  const int64_t instant = *ce::WallMsFromSystemTime(now) + 400;
  SYSTEMTIME at = ce::SystemTimeFromWallMs(instant);
  ASSERT_EQ(ce::WatchedDescriptors().size(), 0u);
  ASSERT_NE(CeSetTimerAtUtcTime(frame, 1, &at, nullptr), 0u);
  std::vector<int> fds = ce::WatchedDescriptors();
  ASSERT_EQ(fds.size(), 1u);
  pollfd early{fds[0], POLLIN, 0};
  EXPECT_EQ(poll(&early, 1, 100), 0) << "readable long before the instant";
  pollfd later{fds[0], POLLIN, 0};
  ASSERT_EQ(poll(&later, 1, 2000), 1) << "not readable by 1.6 s after the instant";
  SYSTEMTIME woke;
  GetSystemTime(&woke);
  EXPECT_GE(*ce::WallMsFromSystemTime(woke), instant);
  // The loop takes it as its WM_TIMER.
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, UINT(WM_TIMER));
  EXPECT_EQ(msg.wParam, 1u);
}
