// The run-at-time table, the service log's reading positions, and the state transfer.
#include <gtest/gtest.h>

#include "session.h"

namespace ce::headless {
namespace {

// These tests cover the parts of a session that outlive a single command. The table keeps one
// wake-up for each program and offers the earliest. The log keeps two reading positions, one for
// showing and one for searching, and showing moves the search position as well. Encoding and
// decoding must carry a session's state to another one that already holds the same script.
TEST(RunAtTable, OneEntryPerProgramEarliestFirst) {
  RunAtTable t;
  t.Set(u"/bin/ticora", 5000);
  t.Set(u"/bin/belvan", 3000);
  t.Set(u"/bin/ticora", 1000);  // replaces, does not add
  EXPECT_EQ(t.entries.size(), 2u);
  EXPECT_EQ(t.Earliest()->app, u"/bin/ticora");
  EXPECT_EQ(t.Earliest()->wallMs, 1000);
  t.Remove(u"/bin/ticora");
  EXPECT_EQ(t.Earliest()->app, u"/bin/belvan");
  t.Remove(u"/bin/belvan");
  // Removing a program without an entry does nothing, and an empty table has no earliest entry.
  t.Remove(u"/bin/none");
  EXPECT_FALSE(t.Earliest());
}

TEST(ServiceLog, ShowAndExpectReadFromTheirPositions) {
  ServiceLog log;
  log.Record(0, "sndPlaySoundW \"a\" 9");
  log.Record(1000, "waveOutSetVolume 0x11111111");
  log.Record(2000, "sndPlaySoundW \"b\" 9");
  // In order: each match moves the search past it.
  EXPECT_TRUE(log.Expect("\"a\""));
  EXPECT_TRUE(log.Expect("waveOutSetVolume"));
  EXPECT_FALSE(log.Expect("\"a\""));
  EXPECT_TRUE(log.Expect("00:00:02.000 sndPlaySoundW"));
  // `show log` still prints everything since the last show, then the search restarts there.
  EXPECT_EQ(log.TakeForShow().size(), 3u);
  // Two sndPlaySoundW lines are in the log, but the show moved the search past both.
  EXPECT_FALSE(log.Expect("sndPlaySoundW"));
  log.Record(3000, "keybd_event 0xa1 0 6 0");
  EXPECT_EQ(log.TakeForShow(), std::vector<std::string>{"00:00:03.000 keybd_event 0xa1 0 6 0"});
}

// Values differ from one another or from an untouched session where they can, so a field left out
// of the transfer shows up. Two lines are recorded before the show and one after it, which puts
// both log positions at 2 of 3.
Session SampleSession() {
  Session s;
  s.commands = ParseScript("start\nwait 5s\nshow\nshow\n").commands;
  s.next = 3;
  s.clock.monotonicMs = 123456;
  s.clock.SetWall(*ParseClock("2026-12-22 07:29:43"));
  s.waiting = true;
  s.waitEndMs = 200000;
  s.runAt.Set(u"\\Program Files\\t\u00e9.exe", 42);
  s.answers = {6, 7};
  s.files = {{false, "\\My Documents\\a.mp3"}, {true, ""}};
  s.colors = {{false, RGB(1, 2, 3)}};
  s.Record("one");
  s.Record("two");
  s.log.TakeForShow();
  s.Record("three");
  s.volume = 0x59945994;
  s.runAtStopped = true;
  return s;
}

TEST(SessionState, RoundTripsEveryChangingField) {
  const Session s = SampleSession();
  Session back;
  // The script is not part of the transfer; the receiver needs it beforehand, because the position
  // 3 is checked against its four commands.
  back.commands = s.commands;
  ASSERT_TRUE(DecodeSessionState(EncodeSessionState(s), &back));
  EXPECT_EQ(back.next, 3u);
  EXPECT_EQ(back.clock.monotonicMs, s.clock.monotonicMs);
  EXPECT_EQ(back.clock.Wall(), s.clock.Wall());
  EXPECT_TRUE(back.waiting);
  EXPECT_EQ(back.waitEndMs, 200000);
  ASSERT_EQ(back.runAt.entries.size(), 1u);
  EXPECT_EQ(back.runAt.entries[0].app, s.runAt.entries[0].app);
  EXPECT_EQ(back.runAt.entries[0].wallMs, 42);
  EXPECT_EQ(back.answers, s.answers);
  ASSERT_EQ(back.files.size(), 2u);
  EXPECT_EQ(back.files[0].path, "\\My Documents\\a.mp3");
  EXPECT_TRUE(back.files[1].cancel);
  EXPECT_EQ(back.colors[0].color, RGB(1, 2, 3));
  EXPECT_EQ(back.log.lines, s.log.lines);
  EXPECT_EQ(back.log.shown, 2u);
  EXPECT_EQ(back.log.searched, 2u);
  EXPECT_EQ(back.volume, 0x59945994u);
  EXPECT_TRUE(back.runAtStopped);
}

TEST(SessionState, RefusesCutOrForeignTransfersAndKeepsTheSession) {
  const std::string bytes = EncodeSessionState(SampleSession());
  Session target;
  target.next = 1;
  // Tries lengths 0, 3, 6 and so on, all shorter than the whole, so a cut may fall inside a field
  // as well as between two.
  for (size_t cut = 0; cut < bytes.size(); cut += 3)
    EXPECT_FALSE(DecodeSessionState(bytes.substr(0, cut), &target)) << cut;
  EXPECT_FALSE(DecodeSessionState(bytes + "x", &target));
  // A position past the script (a child run with another script) is refused too.
  EXPECT_FALSE(DecodeSessionState(bytes, &target));
  // Still the value set at the top, so the refused transfers left the position alone.
  EXPECT_EQ(target.next, 1u);
}

}  // namespace
}  // namespace ce::headless
