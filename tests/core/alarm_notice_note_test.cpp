// The layer's line under the alarm notices' text: every notice up is shown again with it
// and without it, a notice shown while it holds carries it, a withdrawn one is left alone.
#include "core_fixture.h"

namespace {

using coretest::CoreTest;

// The service stub installed in SetUp fills this. `shown` gains one entry per call, while `flags`
// and `actions` are overwritten by each call, so they describe the latest notice and nothing
// before it.
struct NoticeCalls {
  static inline std::vector<std::pair<HWND, std::u16string>> shown;
  // The rest of the last notice shown: its flags and its actions, as "id label" each.
  static inline DWORD flags = 0;
  static inline std::vector<std::u16string> actions;
};

class AlarmNoticeNote : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    NoticeCalls::shown.clear();
    ce::ServiceOps s;
    s.show_alarm_notice = [](const CE_ALARM_NOTICE* n) -> BOOL {
      NoticeCalls::shown.emplace_back(n->hwndSink, n->pszText);
      NoticeCalls::flags = n->dwFlags;
      NoticeCalls::actions.clear();
      // The id is reduced to its last digit, which keeps the entry short: id 1 labelled Snooze
      // becomes "1 Snooze", and an id of 12 would start with "2". A null label is written as
      // (none), because adding a null pointer to a string is undefined.
      for (const CE_NOTICE_ACTION& a : n->actions)
        NoticeCalls::actions.push_back(std::u16string(u"") + char16_t(u'0' + a.idCommand % 10) + u" " +
                                       (a.pszLabel ? a.pszLabel : u"(none)"));
      return TRUE;
    };
    ce::InstallServices(s);
  }
  void TearDown() override {
    // The quietness test ends with the line still set, so it is taken down here and does not carry
    // over into the next test.
    ce::SetAlarmNoticeNote(u"");
    CoreTest::TearDown();
  }
  static void Show(HWND sink, const char16_t* text, DWORD flags = 0) {
    CE_ALARM_NOTICE notice{sink, u"Ticora", text, flags, {{1, u"Snooze"}, {2, u"Turn off"}}};
    CeShowAlarmNotice(&notice);
  }
  // What was shown since the last look.
  static std::vector<std::pair<HWND, std::u16string>> Shown() {
    auto shown = NoticeCalls::shown;
    NoticeCalls::shown.clear();
    return shown;
  }
};

TEST_F(AlarmNoticeNote, NoticesUpAreShownAgainWithTheLineAndWithoutIt) {
  using Calls = std::vector<std::pair<HWND, std::u16string>>;
  HWND one = MakeFrame(u"One"), two = MakeFrame(u"Two"), three = MakeFrame(u"Three");
  Show(one, u"Channel 1 is ringing");
  Show(two, u"Alarm 2 is ringing");
  Show(three, u"Alarm 3 is ringing");
  // Drops the three plain notices from the record, so that the first step sees nothing but the
  // calls made by setting the line.
  Shown();
  const std::u16string note = u"It cannot be heard.";

  struct Step {
    const char* what;
    std::function<void()> act;
    Calls expected;
  };
  // The steps build on one another and cannot be reordered. By the last one, the first sink holds
  // the newer Channel 3 text, the second is withdrawn and the third destroyed, so taking the line
  // away shows one notice again.
  const Step steps[] = {
      {"the line comes", [&] { ce::SetAlarmNoticeNote(note); },
       {{one, u"Channel 1 is ringing\n" + note},
        {two, u"Alarm 2 is ringing\n" + note},
        {three, u"Alarm 3 is ringing\n" + note}}},
      {"the same line again changes nothing", [&] { ce::SetAlarmNoticeNote(note); }, {}},
      {"a notice shown meanwhile carries it", [&] { Show(one, u"Channel 3 is ringing"); },
       {{one, u"Channel 3 is ringing\n" + note}}},
      {"a withdrawn notice is not shown again", [&] { CeWithdrawAlarmNotice(two); }, {}},
      {"a destroyed window's notice is not shown again", [&] { DestroyWindow(three); }, {}},
      {"the line goes", [&] { ce::SetAlarmNoticeNote(u""); }, {{one, u"Channel 3 is ringing"}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    // The vectors are compared in order, so the notices also have to come back in the order in
    // which their sinks were first shown.
    EXPECT_EQ(Shown(), step.expected);
  }
}

TEST_F(AlarmNoticeNote, ANoticeShownAgainKeepsItsActionsAndItsQuietness) {
  HWND sink = MakeFrame(u"One");
  Show(sink, u"Channel 1 rings again at 07:10", CE_NOTICE_QUIET);
  ce::SetAlarmNoticeNote(u"It cannot be heard.");
  // The first call is the plain notice and the second is the layer showing it again with the line.
  // The flags and actions checked below therefore belong to the second call, which the test did
  // not make itself.
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_EQ(NoticeCalls::flags, DWORD(CE_NOTICE_QUIET));
  EXPECT_EQ(NoticeCalls::actions, (std::vector<std::u16string>{u"1 Snooze", u"2 Turn off"}));
}

}  // namespace
