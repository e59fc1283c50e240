// The system's sleep in the core: the machine is held awake from the first ringing alarm
// notice up to the withdrawal or quieting of the last, whatever withdraws it (a quiet
// snooze notice holds nothing); the service watches for a suspend
// while a top-level window lives; a suspend and a resume reach every top-level window,
// sent, and no child.
#include "core_fixture.h"

namespace {

using coretest::CoreTest;
using coretest::g_log;
using coretest::kSent;
using coretest::kWParam;

// The service calls, as "awake 1", "awake 0", "watch 1", "watch 0".
struct SleepCalls {
  static inline std::vector<std::string> calls;
  static std::vector<std::string> Take() {
    std::vector<std::string> taken;
    // Swapping with an empty vector hands the calls over and clears the record at once, so each
    // look covers only what happened since the last.
    taken.swap(calls);
    return taken;
  }
};

class SystemSleep : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    SleepCalls::calls.clear();
    ce::ServiceOps s;
    s.keep_system_awake = [](bool hold) { SleepCalls::calls.push_back(hold ? "awake 1" : "awake 0"); };
    s.watch_system_sleep = [](bool watch) { SleepCalls::calls.push_back(watch ? "watch 1" : "watch 0"); };
    // Installed after the base SetUp, which puts empty services in place, and before any window
    // exists, so the call made for the first frame is recorded.
    ce::InstallServices(s);
  }
  static void Show(HWND sink, DWORD flags = 0) {
    CE_ALARM_NOTICE notice{sink, u"Ticora", u"Channel 1 is ringing", flags, {{1, u"Snooze"}, {2, u"Turn off"}}};
    CeShowAlarmNotice(&notice);
  }
  static void ShowQuiet(HWND sink) { Show(sink, CE_NOTICE_QUIET); }
};

TEST_F(SystemSleep, HeldAwakeFromTheFirstNoticeToTheLastWithdrawal) {
  using Calls = std::vector<std::string>;
  HWND one = MakeFrame(u"One"), two = MakeFrame(u"Two");
  // Drops the "watch 1" that making the first frame caused, so the first step can expect no call
  // at all.
  SleepCalls::Take();
  struct Step {
    const char* what;
    std::function<void()> act;
    Calls expected;
  };
  // A call is made only when the number of ringing notices leaves or reaches zero. In the first
  // steps it goes 1, 1, 2, 1, 0, which gives one "awake 1" and one "awake 0". The quiet notice on
  // the first sink never counts, so quieting the second brings the number to 0 although both
  // notices are still up. Each step depends on the state left by those before it.
  const Step steps[] = {
      {"a withdrawal with nothing up", [&] { CeWithdrawAlarmNotice(one); }, {}},
      {"the first notice", [&] { Show(one); }, {"awake 1"}},
      {"its replacement", [&] { Show(one); }, {}},
      {"a second sink's notice", [&] { Show(two); }, {}},
      {"the first withdrawn, the second still up", [&] { CeWithdrawAlarmNotice(one); }, {}},
      {"the last withdrawn", [&] { CeWithdrawAlarmNotice(two); }, {"awake 0"}},
      {"a quiet notice first", [&] { ShowQuiet(one); }, {}},
      {"a ringing notice beside it", [&] { Show(two); }, {"awake 1"}},
      {"the ringing one quieted", [&] { ShowQuiet(two); }, {"awake 0"}},
      {"rung again", [&] { Show(two); }, {"awake 1"}},
      {"the quiet one withdrawn", [&] { CeWithdrawAlarmNotice(one); }, {}},
      {"its window destroyed while it is up", [&] { DestroyWindow(two); }, {"awake 0"}},
      {"a window destroyed with nothing up", [&] { DestroyWindow(one); }, {"watch 0"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(SleepCalls::Take(), step.expected);
  }
}

TEST_F(SystemSleep, WatchedWhileATopLevelWindowLives) {
  HWND frame = MakeFrame(u"Frame");
  EXPECT_EQ(SleepCalls::Take(), std::vector<std::string>{"watch 1"});
  HWND other = MakeFrame(u"Other");
  DestroyWindow(frame);
  // Covers two events since the last look: the second frame brought no second "watch 1", and
  // losing the first frame brought no "watch 0".
  EXPECT_TRUE(SleepCalls::Take().empty()) << "a window is left";
  DestroyWindow(other);
  EXPECT_EQ(SleepCalls::Take(), std::vector<std::string>{"watch 0"});
}

TEST_F(SystemSleep, SuspendAndResumeAreSentToEveryTopLevelWindow) {
  static const DialogItemTemplate kItems[] = {{1001, u"STATIC", WS_CHILD | WS_VISIBLE, 0, 0, 0, 20, 8, u"x"}};
  static const DialogTemplate kPanel = {WS_CHILD | DS_SETFONT, 0, 0, 0, 100, 100, nullptr, 8, u"System", kItems, 1};
  HWND one = MakeFrame(u"One"), two = MakeFrame(u"Two");
  // The panel's procedure writes to the same log as the frames. A broadcast that reached this
  // child would add an entry and make the sequences differ.
  HWND panel = MakePanel(kPanel, one);
  ASSERT_TRUE(panel);
  g_log.Clear();
  ce::SystemSuspending();
  ce::SystemResumed();
  // The order is part of the check: both frames hear of the suspend before either hears of the
  // resume, and the frame made first is told first. The zero lParam is not compared, since kLParam
  // is not set.
  g_log.Expect({{WM_POWERBROADCAST, kSent | kWParam, PBT_APMSUSPEND, 0, one},
                {WM_POWERBROADCAST, kSent | kWParam, PBT_APMSUSPEND, 0, two},
                {WM_POWERBROADCAST, kSent | kWParam, PBT_APMRESUMEAUTOMATIC, 0, one},
                {WM_POWERBROADCAST, kSent | kWParam, PBT_APMRESUMEAUTOMATIC, 0, two}},
               {WM_POWERBROADCAST}, "suspend and resume");
}

}  // namespace
