// The script parser: what each command line becomes, and which lines are refused.
#include <gtest/gtest.h>

#include "script.h"

namespace ce::headless {
namespace {

// Script lines go through ParseScript, and the tests compare the commands or the error that come
// back. A good line must give exactly one command, whose fields are compared one by one with a row
// of this table; fields the command does not use are expected to be zero, empty or false. A bad
// line must give an error with its line number and a message naming the fault. The last test
// covers QuoteText and ParseText, which have to undo each other.
struct GoodLine {
  const char* line;
  CommandKind kind;
  int id;
  int index;
  int64_t ms;
  const char* text;
  bool cancel;
};

TEST(ScriptParse, CommandsAndTheirArguments) {
  // The local time is counted as if it were UTC: 20809 days of 86400 seconds since 1970 and 26983
  // seconds for 07:29:43 make 1797924583 seconds.
  const int64_t k20261222_072943 = 1797924583000;  // 2026-12-22 07:29:43 local, in ms
  // Some rows differ only in a detail that matters. A # starts a comment after an id, but belongs
  // to the unquoted text of type. The bare word cancel sets the flag, while the quoted one is an
  // ordinary path. A quote mark opens quoted text only at the beginning, so the one after
  // sndPlaySoundW stays a plain character.
  const GoodLine cases[] = {
      {"clock 2026-12-22 07:29:43", CommandKind::Clock, 0, 0, k20261222_072943, "", false},
      {"start", CommandKind::Start, 0, 0, 0, "", false},
      {"start AppRunAtTime 5", CommandKind::Start, 0, 0, 0, "AppRunAtTime 5", false},
      {"click 1003", CommandKind::Click, 1003, 0, 0, "", false},
      {"click 0x3eb  # the start box", CommandKind::Click, 1003, 0, 0, "", false},
      {"click -1", CommandKind::Click, -1, 0, 0, "", false},
      {"command 40021", CommandKind::Command, 40021, 0, 0, "", false},
      {"type 1001   hello world  ", CommandKind::Type, 1001, 0, 0, "hello world", false},
      {"type 1001 \"  two\\n\\\"lines\\\" \\\\\" # note", CommandKind::Type, 1001, 0, 0,
       "  two\n\"lines\" \\", false},
      {"type 1001 a # b", CommandKind::Type, 1001, 0, 0, "a # b", false},
      {"type 1001", CommandKind::Type, 1001, 0, 0, "", false},
      {"pick 1010 3", CommandKind::Pick, 1010, 3, 0, "", false},
      {"choose \\My Documents\\wake.mp3", CommandKind::Choose, 0, 0, 0, "\\My Documents\\wake.mp3",
       false},
      {"choose cancel", CommandKind::Choose, 0, 0, 0, "", true},
      {"choose \"cancel\"", CommandKind::Choose, 0, 0, 0, "cancel", false},
      {"color cancel", CommandKind::Color, 0, 0, 0, "", true},
      {"answer 7", CommandKind::Answer, 7, 0, 0, "", false},
      {"runat stop", CommandKind::RunAt, 0, 0, 0, "", true},
      {"runat resume", CommandKind::RunAt, 0, 0, 0, "", false},
      {"wait 250ms", CommandKind::Wait, 0, 0, 250, "", false},
      {"wait 18s", CommandKind::Wait, 0, 0, 18000, "", false},
      {"wait 5m", CommandKind::Wait, 0, 0, 300000, "", false},
      {"wait 2h", CommandKind::Wait, 0, 0, 7200000, "", false},
      {"  show", CommandKind::Show, 0, 0, 0, "", false},
      {"show registry", CommandKind::ShowRegistry, 0, 0, 0, "", false},
      {"show log # all of it", CommandKind::ShowLog, 0, 0, 0, "", false},
      {"expect 1020 -00:00:05", CommandKind::Expect, 1020, 0, 0, "-00:00:05", false},
      {"expect 1020 \"\"", CommandKind::Expect, 1020, 0, 0, "", false},
      {"expect log sndPlaySoundW \"\\windows", CommandKind::ExpectLog, 0, 0, 0,
       "sndPlaySoundW \"\\windows", false},
      {"expect log \"  lead\"", CommandKind::ExpectLog, 0, 0, 0, "  lead", false},
      {"suspend", CommandKind::Suspend, 0, 0, 0, "", false},
      {"resume  # after the night", CommandKind::Resume, 0, 0, 0, "", false},
  };
  for (const GoodLine& c : cases) {
    SCOPED_TRACE(c.line);
    const ParsedScript p = ParseScript(c.line);
    // The message is read only when this fails, which is when an error exists. The two ASSERT
    // lines end the test at once, because commands[0] below needs exactly one command.
    ASSERT_FALSE(p.error) << p.error->message;
    ASSERT_EQ(p.commands.size(), 1u);
    const ScriptCommand& cmd = p.commands[0];
    EXPECT_EQ(cmd.kind, c.kind);
    EXPECT_EQ(cmd.id, c.id);
    EXPECT_EQ(cmd.index, c.index);
    EXPECT_EQ(cmd.ms, c.ms);
    EXPECT_EQ(cmd.text, c.text);
    EXPECT_EQ(cmd.cancel, c.cancel);
  }
}

TEST(ScriptParse, ColourIsStoredAsColorref) {
  const ParsedScript p = ParseScript("color 1a2B3c");
  ASSERT_FALSE(p.error);
  // The script writes red first and a COLORREF holds it lowest, so 1a, 2B, 3c turns into 0x3c2b1a.
  // Upper and lower case digits are both taken.
  EXPECT_EQ(p.commands[0].color, 0x3c2b1au);
}

// The rows mark the limits of what is accepted: 70000 is no control id though -1 is one, a
// duration needs a unit and a whole number, hours need two digits, and 29 February is refused in
// 2026, which is not a leap year.
TEST(ScriptParse, RefusesBadLinesNamingLineAndFault) {
  const struct {
    const char* line;
    const char* fault;
  } cases[] = {
      {"clik 1003", "unknown command \"clik\""},
      {"click", "missing control id"},
      {"click 10x", "bad control id"},
      {"click +5", "bad control id"},
      {"click 70000", "bad control id"},
      {"click 1003 1004", "unexpected \"1004\""},
      {"suspend 2h", "unexpected \"2h\""},
      {"pick 1010", "missing item index"},
      {"pick 1010 -1", "bad item index"},
      {"wait 18", "bad duration"},
      {"runat", "bad runat"},
      {"runat pause", "bad runat"},
      {"wait 1.5s", "bad duration"},
      {"wait -5s", "bad duration"},
      {"clock 2026-02-29 07:00:00", "bad clock"},
      {"clock 2026-12-22 24:00:00", "bad clock"},
      {"clock 2026-12-22", "bad clock"},
      {"clock 2026-12-22 7:29:43", "bad clock"},
      {"color 12345", "bad colour"},
      {"color 12345g", "bad colour"},
      {"color -12345", "bad colour"},
      {"choose", "missing path"},
      {"type 1001 \"open", "unterminated quoted text"},
      {"type 1001 \"a\\q\"", "unknown escape"},
      {"type 1001 \"a\" b", "unexpected \"b\" after the quoted text"},
      {"expect log", "missing text"},
      {"show everything", "unexpected \"everything\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // A comment, a blank line and a good command come first, so the bad line is the fourth and a
    // parser that counted only commands would report 2.
    const ParsedScript p = ParseScript(std::string("# header\n\nshow\n") + c.line + "\nshow\n");
    ASSERT_TRUE(p.error);
    EXPECT_EQ(p.error->line, 4);
    EXPECT_NE(p.error->message.find(c.fault), std::string::npos) << p.error->message;
  }
}

TEST(ScriptParse, SkipsCommentsAndBlankLinesKeepingLineNumbers) {
  const ParsedScript p = ParseScript("# c\r\n\r\n   \n  # indented\nclick 1\r\nwait 1s");
  ASSERT_FALSE(p.error);
  ASSERT_EQ(p.commands.size(), 2u);
  EXPECT_EQ(p.commands[0].line, 5);
  EXPECT_EQ(p.commands[1].line, 6);
}

TEST(ScriptText, QuotedFormReadsBackUnchanged) {
  // These are the texts an unquoted form could lose or change: empty, with spaces at the ends,
  // with quotes, backslashes or control characters, and with a # after UTF-8 letters.
  for (const std::string s : {"", " lead", "trail ", "a\"b", "back\\slash", "two\nlines\r\tx",
                              "\xc3\xa9t\xc3\xa9 # not a comment"}) {
    std::string back, error;
    ASSERT_TRUE(ParseText(QuoteText(s), &back, &error)) << error;
    EXPECT_EQ(back, s);
  }
  // Fixes the written form itself, which the round trip cannot do: a line break comes out as an
  // escape, so the quoted text stays on one line.
  EXPECT_EQ(QuoteText("say \"hi\"\n"), "\"say \\\"hi\\\"\\n\"");
}

}  // namespace
}  // namespace ce::headless
