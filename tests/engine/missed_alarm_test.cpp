// The snooze grid's end: stepping past it, and whether a late wake-up finds the sequence
// over (its last instant and the alarm's length behind it).
#include "missed_alarm.h"

#include <ostream>

#include "engine_fixture.h"
#include "snooze_grid.h"
#include "wakeup.h"

namespace engine_test {
namespace {

const DateTime k0700(2026, 12, 22, 7, 0, 0);

struct StepCase {
  const char* what;
  LONG repeat, intervalMin, maxRepeat;
  int64_t lateSec;            // now, after the instant due
  bool stepped;
  LONG repeatAfter;
  int64_t dueAfterSec;        // the instant afterwards, from the one due
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.what; }

class StepSnoozeGridTest : public testing::TestWithParam<StepCase> {};

TEST_P(StepSnoozeGridTest, MovesAlongTheGrid) {
  const StepCase& c = GetParam();
  LONG repeat = c.repeat;
  DateTime due = k0700;
  EXPECT_EQ(StepSnoozeGrid(repeat, due, c.intervalMin, c.maxRepeat, k0700 + DateTimeSpan::FromSeconds(c.lateSec)),
            c.stepped);
  EXPECT_EQ(repeat, c.repeatAfter);
  EXPECT_EQ((due - k0700).GetTotalSeconds(), c.dueAfterSec);
}

INSTANTIATE_TEST_SUITE_P(
    Grid, StepSnoozeGridTest,
    testing::Values(StepCase{"on time", 0, 5, 25, 0, true, 1, 300},
                    StepCase{"late over three repeats", 0, 5, 25, 16 * 60, true, 4, 20 * 60},
                    StepCase{"last repeat on time", 24, 5, 25, 2, false, 24, 0},
                    // Every repeat left passed: the sounding stands for the last of them.
                    StepCase{"late past the last repeat", 0, 5, 25, 4 * 3600, false, 0, 24 * 300},
                    StepCase{"late past the rest of a snoozing run", 20, 5, 25, 3600, false, 20, 4 * 300},
                    StepCase{"no interval", 0, 0, 25, 4 * 3600, false, 0, 0}),
    CaseName());

struct EndCase {
  const char* what;
  LONG repeat, intervalMin, maxRepeat, lengthSec;
  int64_t nowSec;             // now, from the channel's instant
  bool ended;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.what; }

// Under each program's description: a countdown's instant is UTC, a clock's wall-clock.
class SequenceEndTest : public EngineCasesOnBoth<EndCase> {};

TEST_P(SequenceEndTest, OverOnlyAfterTheLastInstantAndTheLength) {
  const EndCase& c = TestCase();
  t.s.AlarmEnabled = 1;
  t.s.AlarmRepeat[0] = c.repeat;
  t.s.AlarmIntervalMin[0] = c.intervalMin;
  t.s.AlarmMaxRepeat = c.maxRepeat;
  t.s.AlarmLengthSec = c.lengthSec;
  t.s.AlarmNextDt[0] = k0700;
  t.s.AlarmNextUtc[0] = k0700;
  const DateTime now = ChannelDueUtc(t.s, 0) + DateTimeSpan::FromSeconds(c.nowSec);
  EXPECT_EQ(SequenceEndedBy(t.s, 0, now), c.ended);
}

constexpr int64_t kGrid = 24 * 300;  // 25 soundings 5 minutes apart: the last 2 h after the first

INSTANTIATE_TEST_SUITE_P(
    Window, SequenceEndTest,
    testing::Combine(testing::ValuesIn(kBothPrograms), testing::Values(
        EndCase{"hours after the last repeat", 0, 5, 25, 50, kGrid + 7200, true},
        EndCase{"at the end of the last sounding", 0, 5, 25, 50, kGrid + 50, false},
        EndCase{"a second after it", 0, 5, 25, 50, kGrid + 51, true},
        EndCase{"within the grid", 0, 5, 25, 50, kGrid - 1, false},
        EndCase{"snoozing run, past its rest", 20, 5, 25, 50, 4 * 300 + 51, true},
        // Used up at its last instant: the same end.
        EndCase{"used up, after its end", 25, 5, 25, 50, 51, true},
        EndCase{"used up, within its length", 25, 5, 25, 50, 50, false},
        EndCase{"no interval: one sounding", 0, 0, 25, 50, 51, true},
        EndCase{"negative length counts as none", 0, 0, 25, -5, 1, true},
        EndCase{"grid beyond any date is never over", 0, 0x7fffffff, 0x7fffffff, 50, 0x7fffffffLL * 60, false})),
    CaseName());

}  // namespace
}  // namespace engine_test
