// Timers in virtual time: due order, re-arming, and changes made from inside a timer.
#include "core_fixture.h"

using namespace coretest;

namespace {

struct Fired {
  int64_t at;
  UINT_PTR id;
  bool operator==(const Fired&) const = default;
};
// Timer procedures get no pointer to the test, so they leave their results in these globals, which
// SetUp resets.
std::vector<Fired> g_fired;
int g_stopAfter = 0;

void CALLBACK RecordTimer(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  g_fired.push_back({coretest::VirtualDriver::now, id});
  // Quitting at the count cuts the record off there, even if another timer is due at the same
  // moment.
  if (int(g_fired.size()) >= g_stopAfter) PostQuitMessage(0);
}

// If the kill failed, timer 1 would go on firing every 100 ms until timer 99 ends the loop a
// second later, and the extra entries would show in g_fired.
void CALLBACK KillsItself(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  g_fired.push_back({coretest::VirtualDriver::now, id});
  KillTimer(hwnd, id);
  // Something later must end the loop.
  SetTimer(hwnd, 99, 1000, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); });
}

void CALLBACK RearmsLonger(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  g_fired.push_back({coretest::VirtualDriver::now, id});
  // Only the first call sets the timer again, so the third firing shows that the new period lasts
  // and is not a single delay.
  if (g_fired.size() == 1) SetTimer(hwnd, id, 300, RearmsLonger);
  if (g_fired.size() == 3) PostQuitMessage(0);
}

class Timers : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    g_fired.clear();
    g_stopAfter = 1000;
    frame_ = MakeFrame();
  }
  HWND frame_ = nullptr;
};

}  // namespace

TEST_F(Timers, FireInOrderOfDueTimeAndKeepTheirPeriod) {
  struct Case {
    std::vector<std::pair<UINT_PTR, UINT>> timers;  // id, period
    int count;
    std::vector<Fired> expected;  // times relative to the start
  };
  // In the first row both timers are due at 600. Timer 1 was set first and takes the fourth and
  // last place, so timer 2's firing at 600 is not recorded.
  const Case cases[] = {
      {{{1, 300}, {2, 200}}, 4, {{200, 2}, {300, 1}, {400, 2}, {600, 1}}},
      // Equal due times: the timer set first goes first.
      {{{7, 100}, {3, 100}}, 4, {{100, 7}, {100, 3}, {200, 7}, {200, 3}}},
      // Setting the same id again replaces the timer instead of adding one.
      {{{5, 500}, {5, 150}}, 3, {{150, 5}, {300, 5}, {450, 5}}},
  };
  for (const Case& c : cases) {
    // The first case runs on the window that the test framework's own SetUp made. Later ones
    // rebuild the fixture, so no timer or record carries over, and the last one is left standing
    // for the final TearDown.
    if (&c != cases) {
      TearDown();
      SetUp();
    }
    g_stopAfter = c.count;
    int64_t start = VirtualDriver::now;
    for (auto [id, period] : c.timers) SetTimer(frame_, id, period, RecordTimer);
    RunLoop();
    std::vector<Fired> relative;
    for (Fired f : g_fired) relative.push_back({f.at - start, f.id});
    EXPECT_EQ(relative, c.expected);
  }
}

TEST_F(Timers, WithoutProcedureTheWindowGetsWmTimer) {
  SetTimer(frame_, 42, 250, nullptr);
  MSG msg;
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, UINT(WM_TIMER));
  EXPECT_EQ(msg.wParam, 42u);
  EXPECT_EQ(msg.lParam, 0);
  // The wait moves the virtual clock straight to the due time: it starts at 1000, and 250 is
  // added.
  EXPECT_EQ(VirtualDriver::now, 1250);
  g_log.Clear();
  DispatchMessageW(&msg);
  g_log.Expect({{WM_TIMER, kPosted | kWParam, 42, 0, frame_}}, {WM_TIMER}, "dispatch");
}

TEST_F(Timers, KilledInsideItsOwnProcedureStaysDead) {
  SetTimer(frame_, 1, 100, KillsItself);
  RunLoop();
  EXPECT_EQ(g_fired, (std::vector<Fired>{{1100, 1}}));
}

TEST_F(Timers, SetAgainInsideItsProcedureTakesTheNewPeriod) {
  SetTimer(frame_, 1, 100, RearmsLonger);
  RunLoop();
  EXPECT_EQ(g_fired, (std::vector<Fired>{{1100, 1}, {1400, 1}, {1700, 1}}));
}

TEST_F(Timers, LateLoopGetsOneTimerNotABacklog) {
  SetTimer(frame_, 1, 100, nullptr);
  VirtualDriver::now += 1000;  // ten periods pass while the program is busy
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, UINT(WM_TIMER));
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  // The missed periods are dropped, not owed, so the next message needs one further full period.
  VirtualDriver::now += 100;
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Timers, KillTimerOfNothingIsFalse) {
  EXPECT_FALSE(KillTimer(frame_, 3));
  SetTimer(frame_, 3, 10, nullptr);
  EXPECT_TRUE(KillTimer(frame_, 3));
  EXPECT_FALSE(KillTimer(frame_, 3));
}

TEST_F(Timers, PostedTimerWithUnknownProcedureIsNotCalled) {
  // A lambda that becomes a TIMERPROC cannot capture, hence the static. It is reset by hand
  // because it outlives a repeated run of the test.
  static bool called = false;
  called = false;
  TIMERPROC stranger = [](HWND, UINT, UINT_PTR, DWORD) { called = true; };
  // The lParam of WM_TIMER names the procedure to call, and anyone can post such a message.
  // Dispatch has to call only a procedure that SetTimer was given.
  MSG msg{frame_, WM_TIMER, 1, reinterpret_cast<LPARAM>(stranger), 0, {}};
  DispatchMessageW(&msg);
  EXPECT_FALSE(called);
}

TEST_F(Timers, SleepAndTickCountUseTheDriverClock) {
  DWORD before = GetTickCount();
  Sleep(1500);
  EXPECT_EQ(GetTickCount() - before, 1500u);
}
