// Choosing the next wake-up and handing it to the run-at-time service.
#include "wakeup.h"

#include <ostream>

#include "engine_fixture.h"

namespace engine_test {
namespace {

struct WakeCase {
  const char* what;
  LONG enabled;
  std::vector<LONG> repeats;
  std::vector<DateTime> due;
  BOOL serviceAnswer;
  std::string entry;       // the new entry's time, "" for none
  LONG nextCh;             // AlarmNextCh afterwards (it starts at 3)
};
// Test names and failures show the case's name, not its bytes.
void PrintTo(const WakeCase& c, std::ostream* os) { *os << c.what; }


// The countdown keeps its instants in UTC, the clock its wall-clock times: a case gives
// one time, which each program takes as its kind, and the countdown hands over UTC.
bool IsCountdown() { return Program().channels == ChannelKind::countdown; }
void SetDue(AppSettings& s, int i, const DateTime& due) {
  s.AlarmNextDt[i] = due;
  if (IsCountdown()) s.AlarmNextUtc[i] = due;
}
std::string InstantMark() { return IsCountdown() ? " UTC" : ""; }

const DateTime kInvalid = DateTime::Invalid();
const DateTime k0730(2026, 12, 22, 7, 30, 0);
const DateTime k1000(2026, 12, 22, 10, 0, 0);
const DateTime k1000_05(2026, 12, 22, 10, 0, 5);
const DateTime kPast(2001, 1, 1, 0, 0, 2);

// Each case under each program's description: the kind of channels differs.
class ScheduleWakeUpTest : public EngineCasesOnBoth<WakeCase> {
 protected:
  // The records of the case in t.s, the service answering as the case says.
  void SetUpCase(const WakeCase& c) {
    t.s.AlarmEnabled = c.enabled;
    t.s.AlarmNextCh = 3;
    for (int i = 0; i < 4; ++i) {
      t.s.AlarmRepeat[i] = c.repeats[i];
      SetDue(t.s, i, c.due[i]);
    }
    Recorded().runAtResult = c.serviceAnswer;
  }

  void ExpectChoice(const WakeCase& c) {
    EXPECT_EQ(t.s.AlarmNextCh, c.nextCh);
    bool refused = !c.entry.empty() && !c.serviceAnswer;
    EXPECT_EQ(Calls("messagebox"),
              refused ? std::vector<std::string>{"messagebox CeRunAppAtTime failed.|Error message type=0 owner=1"}
                      : std::vector<std::string>{});
  }
};

TEST_P(ScheduleWakeUpTest, ChoosesAndHandsOver) {
  const WakeCase& c = TestCase();
  const std::string mark = InstantMark();
  SetUpCase(c);

  ScheduleWakeUp(hwnd, t.s);

  std::vector<std::string> expected = {"runat \\usr\\bin\\ticora 9999-01-01 00:00:00" + mark,
                                       "runat \\usr\\bin\\ticora none"};
  if (!c.entry.empty()) expected.push_back("runat \\usr\\bin\\ticora " + c.entry + mark);
  EXPECT_EQ(Calls("runat"), expected);
  ExpectChoice(c);
}

// The start's agreement makes the same choice in one request: the new entry replaces the
// old, or the old is removed when nothing is due. A withdrawal first would start the
// service for the far-future entry and let it end before the new one.
TEST_P(ScheduleWakeUpTest, RestoreAsksOnceForTheSameChoice) {
  const WakeCase& c = TestCase();
  SetUpCase(c);

  RestoreWakeUp(hwnd, t.s);

  EXPECT_EQ(Calls("runat"), std::vector<std::string>{"runat \\usr\\bin\\ticora " +
                                                     (c.entry.empty() ? "none" : c.entry + InstantMark())});
  ExpectChoice(c);
}

INSTANTIATE_TEST_SUITE_P(
    Channels, ScheduleWakeUpTest,
    testing::Combine(testing::ValuesIn(kBothPrograms), testing::Values(
        WakeCase{"none enabled", 0, {0, 0, 0, 0}, {k0730, k0730, k0730, k0730}, TRUE, "", 3},
        WakeCase{"repeats used up", 0b0101, {25, 0, 30, 0}, {k0730, k0730, k0730, k0730}, TRUE, "", 3},
        WakeCase{"tie keeps the lower channel", 0b1010, {0, 0, 0, 0}, {kInvalid, k0730, kInvalid, k0730}, TRUE,
                 "2026-12-22 07:29:57", 1},
        WakeCase{"earliest wins", 0b0101, {0, 0, 0, 0}, {k1000_05, kInvalid, k1000, kInvalid}, TRUE,
                 "2026-12-22 09:59:57", 2},
        WakeCase{"used-up earlier channel skipped", 0b0101, {0, 0, 25, 0}, {k1000_05, kInvalid, k1000, kInvalid},
                 TRUE, "2026-12-22 10:00:02", 0},
        WakeCase{"negative count is below the limit", 0b0010, {0, -4, 0, 0}, {k0730, k1000, k0730, k0730}, TRUE,
                 "2026-12-22 09:59:57", 1},
        WakeCase{"past instant unchanged", 0b0001, {0, 0, 0, 0}, {kPast, kInvalid, kInvalid, kInvalid}, TRUE,
                 "2000-12-31 23:59:59", 0},
        WakeCase{"refused still chooses", 0b0100, {0, 0, 0, 0}, {k0730, k0730, k1000, k0730}, FALSE,
                 "2026-12-22 09:59:57", 2},
        WakeCase{"no due instant holds nothing back", 0b0011, {0, 0, 0, 0}, {kInvalid, k1000, kInvalid, kInvalid},
                 TRUE, "2026-12-22 09:59:57", 1})),
    CaseName());

}  // namespace
}  // namespace engine_test
