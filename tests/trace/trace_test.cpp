// The trace channels: the CE_TRACE text, the line's form and texts, and the one write per
// line to where lines go.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "ce_trace.h"

namespace ce {
namespace {

// An enumerator's value is its bit position in the mask, so several channels combine with a plain
// OR.
constexpr unsigned Bit(TraceChannel channel) { return 1u << static_cast<unsigned>(channel); }
// Six channels fill bits 0 to 5, giving 63. A channel added to the enum needs the 6 raised here,
// or the "all" cases stop matching.
constexpr unsigned kAll = (1u << 6) - 1;

TEST(TraceChannels, TheTextNamesChannelsAndTheRestIsUnknown) {
  struct Case {
    const char* text;
    unsigned channels;
    std::vector<std::string> unknown;
  };
  // Only commas separate names and a name must match whole: "timer" does not select timers, and
  // "messages-all" turns on neither messages nor all.
  const Case cases[] = {
      {"", 0, {}},
      {"timers", Bit(TraceChannel::Timers), {}},
      {"timers,registry", Bit(TraceChannel::Timers) | Bit(TraceChannel::Registry), {}},
      // Blanks around a name and its case do not matter; empty parts are no names.
      {" Messages , SOUND ", Bit(TraceChannel::Messages) | Bit(TraceChannel::Sound), {}},
      {"runat,,notify,", Bit(TraceChannel::RunAt) | Bit(TraceChannel::Notify), {}},
      {"all", kAll, {}},
      {"registry,all", kAll, {}},
      // Unknown names are kept in order; the known ones around them still count.
      {"all,bogus", kAll, {"bogus"}},
      {"timer,runat,messages-all", Bit(TraceChannel::RunAt), {"timer", "messages-all"}},
      {"1", 0, {"1"}},
  };
  for (const Case& c : cases) {
    const TraceChoice choice = ParseTraceChannels(c.text);
    EXPECT_EQ(choice.channels, c.channels) << '"' << c.text << '"';
    EXPECT_EQ(choice.unknown, c.unknown) << '"' << c.text << '"';
  }
}

TEST(TraceChannels, StartSaysOnceWhichNamesAreNoChannel) {
  // The blank part between the commas is skipped without a report, and "Nope" comes back in the
  // case it was written in. The final 1 overwrites a value inherited from the environment.
  setenv("CE_TRACE", "timers,bogus, ,Nope", 1);
  testing::internal::CaptureStderr();
  StartTrace("prog");
  const std::string said = testing::internal::GetCapturedStderr();
  unsetenv("CE_TRACE");
  EXPECT_EQ(g_traceChannels, Bit(TraceChannel::Timers));
  EXPECT_EQ(said,
            "prog: CE_TRACE names no channel \"bogus\", \"Nope\" (channels: messages, timers, registry, runat, "
            "sound, notify, all)\n");
  testing::internal::CaptureStderr();
  // The second start, now without the variable, must also clear the mask the first one left in the
  // global.
  StartTrace("prog");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing to say without CE_TRACE";
  EXPECT_EQ(g_traceChannels, 0u);
}

TEST(TraceLines, FormOfALine) {
  struct Case {
    const char* program;
    long pid;
    TraceChannel channel;
    std::string text;
    // Milliseconds since 1970 in UTC; -1 leaves the time out.
    int64_t stampMs;
    std::string line;
  };
  // Each control character in the text becomes one blank, so the trailing \r leaves a blank before
  // the line's own newline. Text is cut after 2000 bytes and the rest counted: 2500 - 2000 = 500.
  const Case cases[] = {
      {"ticora", 4242, TraceChannel::Timers, "set window 0xc id 256 every 1000 ms", -1,
       "ticora[4242] timers: set window 0xc id 256 every 1000 ms\n"},
      {"belvan", 7, TraceChannel::Registry, "", -1, "belvan[7] registry: \n"},
      // A file read later has the UTC time in front.
      {"quorlane-runat", 99, TraceChannel::RunAt, "no entry left", 1767225600123,
       "2026-01-01 00:00:00.123 UTC quorlane-runat[99] runat: no entry left\n"},
      // One event, one line.
      {"ticora", 1, TraceChannel::Notify, "two\nlines\r", -1, "ticora[1] notify: two lines \n"},
      {"ticora", 1, TraceChannel::Sound, std::string(2500, 'x'), -1,
       "ticora[1] sound: " + std::string(2000, 'x') + "... (500 bytes more)\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatTraceLine(c.program, c.pid, c.channel, c.text, c.stampMs), c.line);
}

TEST(TraceLines, TextsOfValues) {
  struct Case {
    std::string got, expected;
  };
  // Quotes and backslashes get a backslash, control bytes and 0x7f become \x and two hex digits,
  // and UTF-8 letters pass unchanged. An instant of -1 must round down to the previous second,
  // giving .999 rather than a negative fraction.
  const Case cases[] = {
      {TraceQuoted("plain"), "\"plain\""},
      {TraceQuoted("a\"b\\c\n\x7f"), "\"a\\\"b\\\\c\\x0a\\x7f\""},
      {TraceQuoted("Grüße"), "\"Grüße\""},
      {TraceInstant(0), "1970-01-01 00:00:00.000 UTC"},
      {TraceInstant(-1), "1969-12-31 23:59:59.999 UTC"},
      {TraceInstant(1798761599999), "2026-12-31 23:59:59.999 UTC"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

// Counts how often a trace argument is evaluated, which shows whether CE_TRACE touched its
// arguments at all.
int g_formatted = 0;
const char* Counted(const char* text) {
  ++g_formatted;
  return text;
}

// Where lines go: a pipe read back after each trace point.
class TraceOutput : public testing::Test {
 protected:
  void SetUp() override {
    // Non-blocking, so that reading an empty pipe fails at once instead of hanging the test.
    ASSERT_EQ(pipe2(fds_, O_NONBLOCK | O_CLOEXEC), 0);
    unsetenv("CE_TRACE");
    StartTrace("traced");
    SendTraceTo(fds_[1], false);
  }
  void TearDown() override {
    // Output leaves the pipe before its ends are closed, since a later trace would otherwise write
    // to a closed or reused descriptor.
    SendTraceTo(STDERR_FILENO, false);
    g_traceChannels = 0;
    close(fds_[0]);
    close(fds_[1]);
  }
  // Drains the pipe, so each call returns only what was written since the last one.
  std::string Written() {
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds_[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    return out;
  }
  // The bracket stays open; callers append "] " and the channel.
  static std::string Prefix() { return "traced[" + std::to_string(getpid()); }
  int fds_[2] = {-1, -1};
};

TEST_F(TraceOutput, AnOnChannelWritesItsLineAndAnOffOneNothingNotEvenItsArguments) {
  g_traceChannels = Bit(TraceChannel::Registry);
  g_formatted = 0;
  CE_TRACE(Sound, "%s", Counted("volume"));
  CE_TRACE(Messages, "%s", Counted("WM_TIMER"));
  EXPECT_EQ(Written(), "");
  EXPECT_EQ(g_formatted, 0) << "an off channel made its text";
  CE_TRACE(Registry, "set %s=%d", Counted("AlarmNextCh"), 2);
  EXPECT_EQ(Written(), Prefix() + "] registry: set AlarmNextCh=2\n");
}

TEST_F(TraceOutput, ALongLineIsOneWriteAndTheCallersErrnoStays) {
  g_traceChannels = kAll;
  const std::string text(700, 'k');  // beyond the first formatting buffer
  errno = ENOSPC;
  CE_TRACE(Timers, "%s", text.c_str());
  // Checked before Written(), whose last read on the empty pipe sets errno itself.
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_EQ(Written(), Prefix() + "] timers: " + text + "\n");
}

TEST_F(TraceOutput, AFileGetsTheTimeInFront) {
  g_traceChannels = Bit(TraceChannel::RunAt);
  SendTraceTo(fds_[1], true);
  CE_TRACE(RunAt, "service started");
  const std::string line = Written();
  // "YYYY-MM-DD HH:MM:SS.mmm UTC traced[pid] runat: service started\n"
  ASSERT_GT(line.size(), 28u) << line;
  // Date, blank and time take 10 + 1 + 12 = 23 characters and " UTC " five more, so the usual line
  // starts at 28. The time itself varies and is not compared.
  EXPECT_EQ(line.substr(23, 5), " UTC ") << line;
  EXPECT_EQ(line.substr(28), Prefix() + "] runat: service started\n");
}

}  // namespace
}  // namespace ce
