// Entry files and the client's conversions, without the service.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "runat_client.h"
#include "runat_store.h"

namespace ce::runat {
namespace {

// The path holds a backslash and a line break and one variable's value holds '=', so FormatEntry
// must escape or split these in a way ParseEntry undoes exactly. An empty variable must come back
// as an empty value, not vanish.
TEST(RunAtEntryText, RoundTripKeepsAwkwardValues) {
  Entry entry;
  entry.app = "/opt/odd dir/back\\slash\nline/ticora";
  entry.dueMs = -12345;  // before 1970: still a number, never mistaken for "no time"
  entry.serial = "abc";
  entry.instance = "/run/user/1/quorlane-Ticora-Ticora.sock";
  entry.env = {{"DISPLAY", ":0"}, {"CE_X", "a=b\\c\nd"}, {"EMPTY", ""}};
  std::optional<Entry> back = ParseEntry(FormatEntry(entry));
  // The fatal check stops the test before an empty optional is read.
  ASSERT_TRUE(back);
  EXPECT_EQ(back->app, entry.app);
  EXPECT_EQ(back->dueMs, entry.dueMs);
  EXPECT_EQ(back->serial, entry.serial);
  EXPECT_EQ(back->instance, entry.instance);
  EXPECT_EQ(back->env, entry.env);
  // Entries stored before programs named their instance still read, with none.
  std::optional<Entry> older = ParseEntry("app=/bin/true\ndue_ms=5\nserial=x\n");
  ASSERT_TRUE(older);
  EXPECT_TRUE(older->instance.empty());
}

// Each text breaks one rule and is otherwise complete, so a case that parses points at the rule
// ParseEntry no longer enforces.
TEST(RunAtEntryText, RejectsDamagedText) {
  struct Case {
    const char* what;
    const char* text;
  } cases[] = {
      {"no app", "due_ms=5\n"},
      {"relative app", "app=ticora\ndue_ms=5\n"},
      {"no time", "app=/bin/true\n"},
      {"time not a number", "app=/bin/true\ndue_ms=5x\n"},
      {"time overflows", "app=/bin/true\ndue_ms=99999999999999999999999\n"},
      {"line without key", "app=/bin/true\ndue_ms=5\ngarbage\n"},
      {"variable without name", "app=/bin/true\ndue_ms=5\nenv==x\n"},
      {"wall time at the lowest number", "app=/bin/true\ndue_ms=0\nwall_ms=-9223372036854775808\n"},
      {"wall time at the highest number", "app=/bin/true\ndue_ms=0\nwall_ms=9223372036854775807\n"},
      {"wall time past any calendar", "app=/bin/true\ndue_ms=0\nwall_ms=4000000000000001\n"},
      {"instant at the lowest number", "app=/bin/true\ndue_ms=-9223372036854775808\n"},
      {"instant at the highest number", "app=/bin/true\ndue_ms=9223372036854775807\n"},
      {"instant before any calendar", "app=/bin/true\ndue_ms=-4000000000000001\n"},
  };
  // A failed EXPECT lets the loop go on, so one run names each text that was wrongly accepted.
  for (const Case& c : cases) EXPECT_FALSE(ParseEntry(c.text)) << c.what;
  // The farthest times kept read, and their due instants are computed without overflow.
  for (const char* text : {"app=/bin/true\ndue_ms=0\nwall_ms=-4000000000000000\n",
                           "app=/bin/true\ndue_ms=0\nwall_ms=4000000000000000\n",
                           "app=/bin/true\ndue_ms=-4000000000000000\n", "app=/bin/true\ndue_ms=4000000000000000\n"}) {
    std::optional<Entry> far = ParseEntry(text);
    ASSERT_TRUE(far) << text;
    // One day of slack (86,400,000 ms) covers the offset between a wall time and its instant in
    // the zone the test runs in. The bound of 4,000,000,000,000,000 ms, about 126,000 years either
    // side of 1970, is far enough from the ends of int64_t that neither the offset nor std::abs
    // can overflow.
    EXPECT_LT(std::abs(CurrentDueMs(*far)), int64_t{4000000000000000} + 86400 * 1000) << text;
  }
  // Comments and keys of a later version are no damage.
  EXPECT_TRUE(ParseEntry("# c\napp=/bin/true\nfuture=1\ndue_ms=5\n"));
}

// The name depends on the whole path: the same program name in two folders gives two files, and
// the same path gives the same file each time, which is how a later write finds the entry to
// replace.
TEST(RunAtEntryFiles, OneFilePerProgramPath) {
  EXPECT_EQ(EntryFileName("/usr/bin/ticora"), EntryFileName("/usr/bin/ticora"));
  EXPECT_NE(EntryFileName("/usr/bin/ticora"), EntryFileName("/opt/bin/ticora"));
  EXPECT_NE(EntryFileName("/usr/bin/ticora"), EntryFileName("/usr/bin/belvan"));
  // A name without '/' stays inside the folder it is appended to, whatever the path contains. Even
  // "/" and a program called .hidden must give a name that IsEntryFileName accepts.
  for (const char* app : {"/usr/bin/ticora", "/x/../../etc/passwd", "/a/.hidden", "/"}) {
    std::string name = EntryFileName(app);
    EXPECT_EQ(name.find('/'), std::string::npos) << app;
    EXPECT_TRUE(IsEntryFileName(name)) << app;
  }
  // Working names start with a dot and must not be taken for entries, even when they end in .entry
  // as the second one does.
  EXPECT_FALSE(IsEntryFileName(".tmp-ticora-1.entry-77"));
  EXPECT_FALSE(IsEntryFileName(".bad-ticora-1.entry"));
  EXPECT_FALSE(IsEntryFileName(".lock"));
}

// Gives each test its own folder under /tmp. folder_ lies three levels below root_ and SetUp does
// not create it, so PrepareEntryFolder has to make the parents too.
class RunAtFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/runat-store-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    root_ = pattern;
    folder_ = root_ + "/state/quorlane/runat";
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  std::string root_, folder_;
};

// Follows one program's entry through two writes, a read and two removals. Both writes use the
// same app, so the second must replace the first.
TEST_F(RunAtFolder, WriteReplaceRemove) {
  ASSERT_TRUE(PrepareEntryFolder(folder_));
  struct stat st {};
  ASSERT_EQ(stat(folder_.c_str(), &st), 0);
  // Only the owner may list, enter or change the folder.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  Entry entry;
  entry.app = "/usr/bin/ticora";
  entry.dueMs = 1000;
  ASSERT_TRUE(WriteEntryFile(folder_, entry));
  entry.dueMs = 2000;
  ASSERT_TRUE(WriteEntryFile(folder_, entry));
  int files = 0;
  for (const auto& item : std::filesystem::directory_iterator(folder_)) {
    // A temporary file that a write failed to rename or delete would raise this count above one
    // and fail the name check as well.
    ++files;
    EXPECT_TRUE(IsEntryFileName(item.path().filename())) << "left behind: " << item.path();
  }
  EXPECT_EQ(files, 1);
  std::optional<Entry> stored = ReadEntryFile(folder_ + "/" + EntryFileName(entry.app));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->dueMs, 2000);
  // The test sets no serial, so a filled one shows that writing supplies it.
  EXPECT_FALSE(stored->serial.empty());

  EXPECT_TRUE(RemoveEntryFile(folder_, entry.app));
  EXPECT_FALSE(ReadEntryFile(folder_ + "/" + EntryFileName(entry.app)));
  EXPECT_TRUE(RemoveEntryFile(folder_, entry.app)) << "removing what is gone is no failure";
}

// An existing folder is not accepted as it stands: preparing it again must take 0777 back to 0700.
TEST_F(RunAtFolder, OpenFolderIsClosedAndLinkRefused) {
  ASSERT_TRUE(PrepareEntryFolder(folder_));
  // chmod sets the mode exactly, whereas a mode given to mkdir would be cut by the umask.
  ASSERT_EQ(chmod(folder_.c_str(), 0777), 0);
  ASSERT_TRUE(PrepareEntryFolder(folder_));
  struct stat st {};
  ASSERT_EQ(stat(folder_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  std::string linked = root_ + "/linked";
  ASSERT_EQ(symlink(folder_.c_str(), linked.c_str()), 0);
  // The link's target has just passed the same call, so the refusal can only come from looking at
  // the link itself instead of following it.
  EXPECT_FALSE(PrepareEntryFolder(linked));
}

// With the zone set to UTC the expected numbers can be worked out by hand. 22 December 2026 is day
// 20,809 after 1970, or 1,797,897,600 s; 07:29:43 adds 26,983 s, and the 250 ms are appended to
// give 1797924583250.
TEST(RunAtClient, LocalTimeConversion) {
  setenv("TZ", "UTC", 1);
  tzset();
  // The third field is the day of the week. It is 0 (Sunday) although this date is a Tuesday, so
  // the conversion must not depend on it.
  SYSTEMTIME t{2026, 12, 0, 22, 7, 29, 43, 250};
  EXPECT_EQ(LocalTimeToEpochMs(t), 1797924583250LL);
  SYSTEMTIME farFuture{9999, 1, 0, 1, 0, 0, 0, 0};
  EXPECT_EQ(LocalTimeToEpochMs(farFuture), 253370764800000LL);

  // mktime would quietly carry such fields over, turning 30 February 2026 into 2 March. The
  // conversion has to refuse them instead of returning a different time from the one asked for.
  struct Case {
    const char* what;
    SYSTEMTIME time;
  } impossible[] = {
      {"all zero", {0, 0, 0, 0, 0, 0, 0, 0}},
      {"month 13", {2026, 13, 0, 1, 0, 0, 0, 0}},
      {"30 February", {2026, 2, 0, 30, 0, 0, 0, 0}},
      {"29 February of a common year", {2027, 2, 0, 29, 0, 0, 0, 0}},
      {"hour 24", {2026, 1, 0, 1, 24, 0, 0, 0}},
      {"second 60", {2026, 1, 0, 1, 0, 0, 60, 0}},
      {"millisecond 1000", {2026, 1, 0, 1, 0, 0, 0, 1000}},
  };
  for (const Case& c : impossible) EXPECT_FALSE(LocalTimeToEpochMs(c.time)) << c.what;
  // 2028 is a leap year, so the day refused for 2027 must pass here.
  SYSTEMTIME leapDay{2028, 2, 0, 29, 0, 0, 0, 0};
  EXPECT_TRUE(LocalTimeToEpochMs(leapDay));
  unsetenv("TZ");
  tzset();
}

TEST(RunAtClient, LocalTimeFollowsTheZonesSummerTime) {
  // The rule is spelled out in POSIX form, so the test does not need the system's zone files. The
  // sign counts westward: CET-1 is one hour ahead of UTC. Summer time runs from the last Sunday of
  // March to the last Sunday of October.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  SYSTEMTIME winter{2026, 1, 0, 15, 12, 0, 0, 0};
  SYSTEMTIME summer{2026, 7, 0, 15, 12, 0, 0, 0};
  // Both times are noon and lie 181 days apart, yet the two instants differ by 181 days less one
  // hour, because summer time is in force for the second.
  EXPECT_EQ(LocalTimeToEpochMs(winter), 1768474800000LL);  // 11:00 UTC
  EXPECT_EQ(LocalTimeToEpochMs(summer), 1784109600000LL);  // 10:00 UTC
  unsetenv("TZ");
  tzset();
}

// A variable is captured when it is listed by name or starts with CE_. CE_ANYTHING_NEW stands for
// a name that no list could hold, and the unlisted one without the prefix must stay out.
TEST(RunAtClient, CapturesListedAndLayerVariablesOnly) {
  setenv("DISPLAY", ":42", 1);
  setenv("CE_SCALE", "3", 1);
  setenv("CE_ANYTHING_NEW", "x", 1);
  setenv("QUORLANE_TEST_UNLISTED", "no", 1);
  auto env = CapturedEnvironment();
  auto has = [&](const std::string& name, const std::string& value) {
    for (const auto& [n, v] : env)
      if (n == name) return v == value;
    return false;
  };
  EXPECT_TRUE(has("DISPLAY", ":42"));
  EXPECT_TRUE(has("CE_SCALE", "3"));
  EXPECT_TRUE(has("CE_ANYTHING_NEW", "x"));
  for (const auto& [n, v] : env) EXPECT_NE(n, "QUORLANE_TEST_UNLISTED");
}

// None of these starts with '/'. The last is absolute in Windows terms only, and is refused like
// the relative ones.
TEST(RunAtClient, RefusesProgramsWithoutAbsolutePath) {
  for (const char* app : {"", "ticora", "./ticora", "\\windows\\ticora.exe"})
    EXPECT_FALSE(RequestRunAt(app, 1000)) << app;
}

}  // namespace
}  // namespace ce::runat
