// Launching with real processes: a recording program stands for the player or the
// desktop's opener and tells exactly which arguments it received.
#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "ce_modules.h"
#include "command_line.h"
#include "test_environment.h"

namespace {

namespace fs = std::filesystem;
using Arguments = std::vector<std::string>;

// Checks how command lines are split and which process a launch really starts, with which
// arguments. The launch tests put a recording program in the player's place and, under the name
// xdg-open, in the opener's place. Launch runs the shell service, waits for the record and returns
// the session role followed by the arguments, which the tests compare with host paths.
TEST(CommandLine, SplitsAsTheHandheldsProgramsDid) {
  const struct {
    const char16_t* line;
    std::vector<std::u16string> words;
  } cases[] = {
      {u"", {}},
      {u"  \t ", {}},
      {u"a b\tc", {u"a", u"b", u"c"}},
      {u" \"a b\" c ", {u"a b", u"c"}},
      {u"a\"b c\"d", {u"ab cd"}},
      {u"\"\"", {u""}},
      {u"\"a\"\"b\"", {u"a\"b"}},
      {u"\\My Documents\\x.mp3", {u"\\My", u"Documents\\x.mp3"}},
      {u"a\\\\\"b c\"", {u"a\\b c"}},
      {u"a\\\"b", {u"a\"b"}},
      {u"a\\\\b", {u"a\\\\b"}},
      {u"\"unclosed quote", {u"unclosed quote"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ce_utf16_to_utf8(c.line));
    std::vector<std::u16string> words;
    for (const auto& token : ce::shell::SplitCommandLine(c.line)) words.push_back(token.text);
    EXPECT_EQ(words, c.words);
  }
}

class Launching : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::FillShellServices(services);
    fs::create_directories(tree.root() / "bin");
    // The copy has no extension, yet the tests start it as \bin\recorder.exe, so they rely on the
    // launch finding the program without its .exe.
    fs::copy_file(ARGV_RECORDER, tree.root() / "bin/recorder");
    fs::create_directories(tree.base() / "path");
    fs::create_symlink(ARGV_RECORDER, tree.base() / "path/xdg-open");
    // Put in front, so this xdg-open is found before one installed on the machine, while other
    // programs remain reachable.
    tree.env().Set("PATH", (tree.base() / "path").string() + ":" + std::getenv("PATH"));
    tree.env().Set("CE_SYSTEM_DIR", std::nullopt);
    previousDir = fs::current_path();
    // A command run by mistake would leave its files in this folder, where the template test looks
    // for them.
    fs::current_path(tree.base());
  }
  // Leaves the temporary folder before the tree member is destroyed along with the fixture.
  void TearDown() override { fs::current_path(previousDir); }

  // Runs ShellExecuteEx and gives what the started program recorded (session role first).
  std::optional<Arguments> Launch(const std::u16string& file, const std::u16string& parameters, BOOL* result) {
    // A new name for each launch, so a record from an earlier one cannot be taken for this one's.
    const fs::path record = tree.base() / ("record" + std::to_string(++launches));
    tree.env().Set("ARGV_RECORD_FILE", record.string());
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpVerb = u"open";
    info.lpFile = file.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_SHOW;
    *result = services.shell_execute(&info);
    // Both a refused launch and a missing record give nullopt; result tells them apart.
    if (!*result) return std::nullopt;
    // By the ShellExecute convention, hInstApp is above 32 on success and at most 32 on failure.
    EXPECT_GT(reinterpret_cast<uintptr_t>(info.hInstApp), 32u);
    // Waits up to 1000 times 10 ms, about ten seconds. The recorder renames its finished file into
    // place, so once the file exists it is complete.
    for (int i = 0; i < 1000 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream content;
    content << in.rdbuf();
    Arguments recorded;
    std::string part;
    while (std::getline(content, part, '\0')) recorded.push_back(part);
    return recorded;
  }

  test::TempTree tree;
  ce::ServiceOps services;
  fs::path previousDir;
  int launches = 0;
};

// Whatever the file is called, the player receives it as one argument and nothing in its
// name is run.
TEST_F(Launching, PlayerTemplatesHandOverTheFileAsOneArgument) {
  // Blanks, quotes, command substitution and a command separator: each would split the name or run
  // something if the line went through a shell.
  const char* names[] = {"wake up.mp3", "a \"quoted\" name.mp3", "$(touch x).mp3", "`touch y`.mp3",
                         "a; touch z.mp3", "it's  two  blanks.mp3"};
  const struct {
    const char16_t* prefix;
    const char16_t* suffix;
    Arguments before, after;
  } templates[] = {
      {u" ", u"", {}, {}},                            // \bin\recorder.exe %1
      {u" \"", u"\"", {}, {}},                        // \bin\recorder.exe "%1"
      {u" /q ", u" /min", {"/q"}, {"/min"}},          // \bin\recorder.exe /q %1 /min
      {u" --file=x ", u"", {"--file=x"}, {}},
  };
  for (const char* name : names) {
    const fs::path host = tree.Write(tree.root() / "My Documents" / name);
    const std::u16string device = u"\\My Documents\\" + ce_utf8_to_utf16(name);
    for (const auto& t : templates) {
      SCOPED_TRACE(ce_utf16_to_utf8(t.prefix + device + t.suffix));
      BOOL ok = FALSE;
      // The parameters are the template with the file already filled in. In the unquoted forms
      // nothing but the file's path marks where it ends, as in /q \My Documents\wake up.mp3 /min.
      std::optional<Arguments> got = Launch(u"\\bin\\recorder.exe", t.prefix + device + t.suffix, &ok);
      ASSERT_TRUE(ok);
      ASSERT_TRUE(got);
      Arguments expected = {"leader"};
      expected.insert(expected.end(), t.before.begin(), t.before.end());
      // The program gets the host path, not the device path that was in the parameters.
      expected.push_back(host.string());
      expected.insert(expected.end(), t.after.begin(), t.after.end());
      EXPECT_EQ(*got, expected);
    }
  }
  // If a touch in one of the names had run, its file would be in the current folder or beside the
  // songs.
  for (const char* made : {"x", "y", "z", "touch"}) {
    EXPECT_FALSE(fs::exists(tree.base() / made)) << made;
    EXPECT_FALSE(fs::exists(tree.root() / "My Documents" / made)) << made;
  }
}

// Documents open with the desktop's opener, which leads the session started for it; a
// sound of the system player's types goes to that player first, which hands what it cannot
// decode on to the opener (then a member of the player's session).
TEST_F(Launching, DocumentsOpenWithTheDesktopsOpener) {
  const fs::path song = tree.Write(tree.root() / "My Documents/Wake Up.wma");
  // The executable bit alone does not make a document a program.
  const fs::path marked = tree.Write(tree.root() / "My Documents/marked.wma", "ID3", true);
  const fs::path notSound = tree.Write(tree.root() / "My Documents/Not A Sound.OGG");
  const struct {
    const char16_t* file;
    fs::path host;
    const char* role;
  } cases[] = {{u"\\my documents\\wake up.wma", song, "leader"},
               {u"\\My Documents\\marked.wma", marked, "leader"},
               {u"\\my documents\\not a sound.ogg", notSound, "member"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(ce_utf16_to_utf8(c.file));
    BOOL ok = FALSE;
    std::optional<Arguments> got = Launch(c.file, u"", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(got, (Arguments{c.role, c.host.string()}));
  }
}

// The default player "\windows\wmplayer.exe %1": the system folder's player hands a file
// it cannot decode to the desktop's opener, which it runs in its own session.
TEST_F(Launching, DefaultPlayerOpensTheFile) {
  const fs::path song = tree.Write(tree.root() / "My Documents/wake up.mp3");
  BOOL ok = FALSE;
  std::optional<Arguments> got = Launch(u"\\windows\\wmplayer.exe", u" \\My Documents\\wake up.mp3", &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(got, (Arguments{"member", song.string()}));
}

// A kept start: TerminateProcess ends the program and what it started in its group (the
// player and the opener it runs); a handle closed without it leaves the program running.
TEST_F(Launching, KeptStartsEndWithTheirGroupOnlyWhenTerminated) {
  tree.Write(tree.root() / "bin/player", "#!/bin/sh\necho $$ >\"$PIDS.part\"\nsleep 60 &\necho $! >>\"$PIDS.part\"\n"
             "mv \"$PIDS.part\" \"$PIDS\"\nwait\n", true);
  auto alive = [](pid_t pid) { return ::kill(pid, 0) == 0; };
  auto gone = [](pid_t pid) {
    for (int i = 0; i < 300; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(10)))
      if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
    return false;
  };
  for (bool terminate : {true, false}) {
    SCOPED_TRACE(terminate ? "terminated" : "only closed");
    const fs::path pids = tree.base() / (terminate ? "pids-terminated" : "pids-closed");
    tree.env().Set("PIDS", pids.string());
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = u"open";
    info.lpFile = u"\\bin\\player";
    ASSERT_TRUE(services.shell_execute(&info));
    ASSERT_NE(info.hProcess, nullptr);
    for (int i = 0; i < 1000 && !fs::exists(pids); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    pid_t leader = 0, member = 0;
    std::ifstream(pids) >> leader >> member;
    ASSERT_GT(leader, 0);
    ASSERT_GT(member, 0);
    if (terminate) {
      EXPECT_TRUE(services.terminate_process(info.hProcess, 0));
    }
    EXPECT_TRUE(services.close_handle(info.hProcess));
    if (terminate) {
      EXPECT_TRUE(gone(member));
      EXPECT_TRUE(gone(leader));  // reaped, not left a zombie
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      EXPECT_TRUE(alive(leader));
      EXPECT_TRUE(alive(member));
      ::killpg(leader, SIGTERM);  // this test's own program
    }
  }
}

TEST_F(Launching, WhatCannotBeStartedFails) {
  tree.Write(tree.root() / "My Documents/wake.mp3");
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.lpVerb = u"open";
  info.lpFile = u"\\program files\\player\\play.exe";
  info.lpParameters = u" \\My Documents\\wake.mp3";
  EXPECT_FALSE(services.shell_execute(&info));
  EXPECT_LE(reinterpret_cast<uintptr_t>(info.hInstApp), 32u);
  info.lpFile = u"\\My Documents\\wake.mp3";
  info.lpVerb = u"print";
  EXPECT_FALSE(services.shell_execute(&info));
  info.lpFile = nullptr;
  info.lpVerb = u"open";
  EXPECT_FALSE(services.shell_execute(&info));
  // No opener on PATH: a document cannot be opened.
  tree.Write(tree.root() / "My Documents/wake.wma");
  tree.env().Set("PATH", (tree.base() / "empty").string());
  info.lpFile = u"\\My Documents\\wake.wma";
  EXPECT_FALSE(services.shell_execute(&info));
}

}  // namespace
