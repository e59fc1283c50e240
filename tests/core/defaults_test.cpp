// What the layer does with no driver entry or service filled in: real clocks, a poll
// over watched descriptors, and quiet failures from every outside service.
#include <unistd.h>

#include <gtest/gtest.h>

#include "ce_driver.h"
#include "windows.h"

// These tests put in empty or nearly empty tables and check that calls still give a definite
// answer: services fail through their ordinary return values, and the default driver really waits
// on a pipe. The font test fills in one service to show how its list reaches the callback.
// Installed tables stay in force after the call, so a test installs the one it relies on first.
TEST(CoreDefaults, EmptyServicesFailQuietly) {
  ce::InstallServices(ce::ServiceOps{});
  DWORD volume = 123;
  EXPECT_FALSE(sndPlaySoundW(u"\\windows\\alarm1.wav", SND_ASYNC | SND_LOOP));
  EXPECT_EQ(waveOutGetVolume(nullptr, &volume), UINT(MMSYSERR_NODRIVER));
  // The argument check wins over the missing driver: a null result pointer gives
  // MMSYSERR_INVALPARAM, not MMSYSERR_NODRIVER.
  EXPECT_EQ(waveOutGetVolume(nullptr, nullptr), UINT(MMSYSERR_INVALPARAM));
  EXPECT_EQ(waveOutSetVolume(nullptr, 0xFFFF), UINT(MMSYSERR_NODRIVER));
  SHELLEXECUTEINFOW sei{};
  EXPECT_FALSE(ShellExecuteEx(&sei));
  SYSTEMTIME st{};
  EXPECT_FALSE(CeRunAppAtTime(u"\\prog.exe", &st));
  keybd_event(VK_RSHIFT, 0, KEYEVENTF_KEYUP | KEYEVENTF_SILENT, 0);
  EXPECT_EQ(MessageBoxW(nullptr, u"CeRunAppAtTime failed.", u"Error message", MB_OK), IDOK);
  WCHAR file[MAX_PATH] = {};
  OPENFILENAMEW ofn{};
  ofn.lpstrFile = file;
  ofn.nMaxFile = MAX_PATH;
  EXPECT_FALSE(GetOpenFileNameW(&ofn));
  CHOOSECOLORW cc{};
  EXPECT_FALSE(ChooseColor(&cc));
  EXPECT_EQ(FindWindowW(u"Nobody", u"Nobody"), nullptr);
  EXPECT_EQ(GetModuleHandleW(nullptr), GetModuleHandleW(u"other"));
  EXPECT_NE(GetModuleHandleW(nullptr), nullptr);
}

TEST(CoreDefaults, FontFamiliesAreEnumeratedUntilTheCallbackStops) {
  ce::ServiceOps s;
  s.font_families = [] { return std::vector<std::u16string>{u"Tahoma", u"DejaVu Sans", u"Courier"}; };
  ce::InstallServices(s);
  static std::vector<std::u16string> seen;
  seen.clear();
  auto collect = [](const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM stopAt) -> int {
    seen.push_back(lf->lfFaceName);
    // Nonzero asks for the next family. With stopAt 2 the first call gives 1 < 2 and goes on; the
    // second gives 2 < 2, so Courier is not visited and the enumeration returns that 0.
    return int(seen.size()) < int(stopAt);
  };
  EXPECT_EQ(EnumFontFamiliesW(nullptr, nullptr, collect, 2), 0);
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"Tahoma", u"DejaVu Sans"}));
  seen.clear();
  // The family filter ignores case, and a limit of 10 keeps the callback from ending the
  // enumeration itself.
  EnumFontFamiliesW(nullptr, u"courier", collect, 10);
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"Courier"}));
}

TEST(CoreDefaults, DefaultDriverPollsWatchedDescriptorsUntilTheDeadline) {
  ce::InstallDriver(ce::DriverOps{});
  const ce::DriverOps& d = ce::Driver();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  static int calls = 0;
  static int readFd = -1;
  // The watch callback captures nothing and works through statics, so they are set again for a
  // repeated run.
  calls = 0;
  readFd = fds[0];
  ce::WatchDescriptor(fds[0], [] {
    char c;
    // Reading the byte empties the pipe; left unread, it would make the second wait call back
    // again.
    if (read(readFd, &c, 1) == 1) ++calls;
  });
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  d.wait_events(d.monotonic_ms() + 5000);
  EXPECT_EQ(calls, 1);
  // Nothing readable: the wait ends at its deadline, whatever the time it takes.
  d.wait_events(d.monotonic_ms() + 20);
  EXPECT_EQ(calls, 1);
  // Unwatched before closing, so a later wait does not poll a dead or reused descriptor number.
  ce::UnwatchDescriptor(fds[0]);
  EXPECT_TRUE(ce::WatchedDescriptors().empty());
  close(fds[0]);
  close(fds[1]);
  int64_t before = d.monotonic_ms();
  d.sleep_ms(5);
  EXPECT_GE(d.monotonic_ms(), before + 5);
}
