// The external player template turned into a program and its parameters.
#include <gtest/gtest.h>

#include <ostream>

#include "alarm_sound.h"
#include "engine_fixture.h"

namespace engine_test {
namespace {

// Runs BuildPlayerCommand over a table of templates and compares the program and the parameter
// text it writes. Each case puts its template and alarm file into a fresh TestSettings, selects
// the channel that holds the file and reads the two buffers back. An empty expected program stands
// for a template that cannot be split.
struct PlayerCase {
  // CaseName turns this into the test's name with other characters than letters and digits as '_',
  // so two cases must still differ after that: "no .exe" becomes no__exe.
  const char* what;
  std::u16string player;
  std::u16string file;
  std::u16string program;     // empty: no program found
  std::u16string parameters;
};
// Test names and failures show the case's name, not its bytes.
void PrintTo(const PlayerCase& c, std::ostream* os) { *os << c.what; }


// The space and the capitals matter: the path is expected unquoted and with its case kept, while
// the text around it is lowered.
const std::u16string kWake = u"\\My Documents\\wake.mp3";

class BuildPlayerCommandTest : public testing::TestWithParam<PlayerCase> {};

TEST_P(BuildPlayerCommandTest, SplitsTemplate) {
  const PlayerCase& c = GetParam();
  TestSettings t;
  t.SetPlayer(c.player);
  // Channel 2 starts out with alarm3.wav, so a file taken from any other channel would show in the
  // parameters.
  t.s.AlarmNextCh = 2;
  t.SetFile(2, c.file);
  WCHAR program[MAX_PATH] = {};
  WCHAR parameters[MAX_PATH] = {};
  BuildPlayerCommand(program, parameters, t.s);
  EXPECT_EQ(Utf8(program), Utf8(c.program));
  // Without a program the parameters have no agreed content, so they are not compared.
  if (!c.program.empty()) {
    EXPECT_EQ(Utf8(parameters), Utf8(c.parameters));
  }
  // The template itself is never changed.
  EXPECT_EQ(Utf8(t.player), Utf8(c.player));
}


// Without %1 the file goes straight after the last character, as in "/play\My Documents\wake.mp3";
// no space is put between.
INSTANTIATE_TEST_SUITE_P(
    Templates, BuildPlayerCommandTest,
    testing::Values(
        PlayerCase{"default", u"\\windows\\wmplayer.exe %1", kWake, u"\\windows\\wmplayer.exe",
                   u" \\My Documents\\wake.mp3"},
        PlayerCase{"no placeholder", u"\\windows\\wmplayer.exe /play", kWake, u"\\windows\\wmplayer.exe",
                   u" /play\\My Documents\\wake.mp3"},
        PlayerCase{"text around", u"\\program files\\player\\play.exe /q %1 /min", kWake,
                   u"\\program files\\player\\play.exe", u" /q \\My Documents\\wake.mp3 /min"},
        PlayerCase{"quoted", u"\"\\program files\\my player.exe\" %1", kWake,
                   u"\\program files\\my player.exe", u" \\My Documents\\wake.mp3"},
        PlayerCase{"capitals lowered, file kept", u"\\Windows\\WMPlayer.EXE %1 /X", kWake,
                   u"\\windows\\wmplayer.exe", u" \\My Documents\\wake.mp3 /x"},
        PlayerCase{"program alone", u"\\windows\\wmplayer.exe", kWake, u"\\windows\\wmplayer.exe",
                   u"\\My Documents\\wake.mp3"},
        PlayerCase{"only the first %1", u"\\a.exe %1 %1", kWake, u"\\a.exe", u" \\My Documents\\wake.mp3 %1"},
        PlayerCase{"first .exe not ending a word", u"\\x.exec\\play.exe %1", kWake, u"", u""},
        PlayerCase{"no .exe", u"mpv %1", kWake, u"", u""},
        PlayerCase{"unclosed quote", u"\"\\windows\\wmplayer.exe %1", kWake, u"", u""},
        PlayerCase{"empty", u"", kWake, u"", u""},
        // prefix 1 + file 203 + suffix 55 = 259: joined; one more character: the file alone.
        PlayerCase{"259 joined", u"\\p.exe %1" + std::u16string(55, u'x'), u"\\" + std::u16string(198, u'f') + u".mp3",
                   u"\\p.exe", u" \\" + std::u16string(198, u'f') + u".mp3" + std::u16string(55, u'x')},
        PlayerCase{"260 file alone", u"\\p.exe %1" + std::u16string(56, u'x'), u"\\" + std::u16string(198, u'f') + u".mp3",
                   u"\\p.exe", u"\\" + std::u16string(198, u'f') + u".mp3"}),
    CaseName());

}  // namespace
}  // namespace engine_test
