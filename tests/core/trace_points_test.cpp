// The core's trace points: what a message, a timer, a sound, a run-at-time request and an
// alarm notice write on their channels, and nothing from a channel that is off.
#include <fcntl.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "core_fixture.h"
#include "traced_events.h"

using namespace coretest;

namespace {

// The sound service plays "found.wav" only; the run-at-time service keeps every entry.
BOOL PlayFoundOnly(LPCWSTR file, UINT) { return file && std::u16string(file) == u"found.wav"; }
BOOL KeepEntry(LPCWSTR, const SYSTEMTIME*) { return TRUE; }

// Sends the trace into a pipe, so that a test can act and then read back just what the action
// wrote. Both ends stay open from SetUp to TearDown, in the process that also writes the trace.
class TracePoints : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ce::ServiceOps services;
    services.play_sound = PlayFoundOnly;
    services.run_app_at_utc_time = KeepEntry;
    ce::InstallServices(services);
    // O_NONBLOCK is what lets Lines() stop: an empty pipe makes read return -1. A blocking read
    // would wait for ever, because this process holds the write end open itself.
    ASSERT_EQ(pipe2(fds_, O_NONBLOCK | O_CLOEXEC), 0);
    // Cleared before StartTrace, so that a CE_TRACE inherited from the shell is no longer in the
    // environment by then.
    unsetenv("CE_TRACE");
    ce::StartTrace("core");
    ce::SendTraceTo(fds_[1], false);
    frame_ = MakeFrame();
  }
  void TearDown() override {
    // The trace leaves the pipe before its ends are closed. Otherwise a later line would go to a
    // closed descriptor, or to whatever file gets the same number next.
    ce::SendTraceTo(STDERR_FILENO, false);
    // The channels are a global that outlives the fixture, so a test's choice would carry over
    // into the next one.
    ce::g_traceChannels = 0;
    close(fds_[0]);
    close(fds_[1]);
    CoreTest::TearDown();
  }
  // The lines written since the last call, without the "core[pid] " in front.
  std::vector<std::string> Lines() {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds_[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    const std::string prefix = "core[" + std::to_string(getpid()) + "] ";
    std::vector<std::string> lines;
    // Takes whole lines only: text after the last newline is dropped, so "a\nb\nc" gives "a" and
    // "b".
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      std::string line = text.substr(start, end - start);
      EXPECT_EQ(line.compare(0, prefix.size(), prefix), 0) << line;
      // substr throws when its start lies past the end. A line shorter than the prefix has already
      // failed the check above, and min turns it into "" so that the test can go on.
      lines.push_back(line.substr(std::min(prefix.size(), line.size())));
    }
    return lines;
  }
  // The frame's handle as the trace prints it, in lower-case hex without leading zeros. The value
  // differs from run to run, so expected lines are put together with it.
  std::string Frame() {
    char text[32];
    std::snprintf(text, sizeof text, "0x%" PRIxPTR, reinterpret_cast<uintptr_t>(frame_));
    return text;
  }
  int fds_[2] = {-1, -1};
  HWND frame_ = nullptr;
};

}  // namespace

TEST_F(TracePoints, EachEventWritesOneLineOnItsChannel) {
  ce::g_traceChannels = ce::ParseTraceChannels("all").channels;
  const std::string frame = Frame();
  const std::string window = "window " + frame + " (TestFrame, id 0) ";
  // The actions run one after another on the same frame, and `lines` is the exact output in order,
  // across all channels.
  struct Case {
    const char* what;
    std::function<void()> action;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a sent message", [&] { SendMessageW(frame_, WM_COMMAND, MAKEWPARAM(1032, BN_CLICKED), 0x3c); },
       {"messages: send " + window + "WM_COMMAND id 1032 code 0 control 0x3c"}},
      {"a posted message, then dispatched",
       [&] {
         PostMessageW(frame_, WM_USER + 200, 1, 2);
         MSG msg;
         ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
         DispatchMessageW(&msg);
       },
       {"messages: post " + window + "WM_USER+200 wParam 0x1 lParam 0x2",
        "messages: dispatch " + window + "WM_USER+200 wParam 0x1 lParam 0x2"}},
      {"a timer set, fired and killed twice",
       [&] {
         SetTimer(frame_, 7, 250, nullptr);
         // The virtual clock is moved by one whole period, which makes the timer due without any
         // waiting.
         VirtualDriver::now += 250;
         MSG msg;
         ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
         DispatchMessageW(&msg);
         KillTimer(frame_, 7);
         // The timer is gone by now. The call is still traced, with "(none)" at the end to tell it
         // from the kill that found one.
         KillTimer(frame_, 7);
       },
       {"timers: set window " + frame + " id 7 every 250 ms", "timers: fired window " + frame + " id 7",
        "messages: dispatch " + window + "WM_TIMER timer 7", "timers: killed window " + frame + " id 7",
        "timers: killed window " + frame + " id 7 (none)"}},
      {"sounds and the volume",
       [] {
         sndPlaySoundW(u"found.wav", SND_ASYNC | SND_LOOP);
         // PlayFoundOnly refuses this name, hence "cannot be played". The trace doubles each
         // backslash inside the quotes.
         sndPlaySoundW(u"\\windows\\missing.wav", SND_SYNC);
         sndPlaySoundW(nullptr, 0);
         // The low word is the left channel and the high word the right: 0x80004000 gives left
         // 0x4000 and right 0x8000.
         waveOutSetVolume(nullptr, 0x80004000);
       },
       {"sound: \"found.wav\" async loop: started", "sound: \"\\\\windows\\\\missing.wav\" sync: cannot be played",
        "sound: stopped", "sound: volume set 0x80004000 (left 0x4000, right 0x8000)"}},
      {"a run-at-time entry asked for and removed, the second on a service that refuses",
       [] {
         // The third field is the day of the week (2 is Tuesday), so the date reads 2026, 12, 22.
         // The trace leaves the weekday out.
         const SYSTEMTIME due{2026, 12, 2, 22, 7, 4, 58, 0};
         CeRunAppAtUtcTime(u"/opt/ticora", &due);
         // A null time asks for removal. SetUp supplied a function for run_app_at_utc_time only,
         // and this call goes by the other name.
         CeRunAppAtTime(u"/opt/ticora", nullptr);
       },
       {"runat: entry \"/opt/ticora\" at 2026-12-22 07:04:58.000 UTC: stored",
        "runat: entry of \"/opt/ticora\" removed: failed"}},
      {"an alarm notice shown (no desktop takes it) and withdrawn",
       [&] {
         const CE_ALARM_NOTICE notice{frame_, u"Ticora", u"Channel 1 is ringing", 0, {{1069, u"Snooze"}, {40090, u"Turn off"}}};
         CeShowAlarmNotice(&notice);
         CeWithdrawAlarmNotice(frame_);
       },
       {"notify: shown for window " + frame +
            " \"Ticora\" \"Channel 1 is ringing\" action 1069 \"Snooze\" action 40090 \"Turn off\": not shown",
        "notify: withdrawn for window " + frame}},
      {"a missed alarm's notice: no action, and no stop withdraws it",
       [&] {
         const CE_ALARM_NOTICE notice{frame_, u"Ticora", u"Missed: channel 1", CE_NOTICE_MISSED, {}};
         CeShowAlarmNotice(&notice);
         // Unlike the case before, this withdrawal must leave no line: the shown line is the only
         // one expected.
         CeWithdrawAlarmNotice(frame_);
       },
       {"notify: shown for window " + frame + " \"Ticora\" \"Missed: channel 1\" missed: not shown"}},
  };
  Lines();  // the frame's creation
  for (const Case& c : cases) {
    c.action();
    // Lines() empties the pipe in every round, so a surplus line fails the case that wrote it and
    // not the next one.
    EXPECT_EQ(Lines(), c.lines) << c.what;
  }
}

TEST(MessageTexts, NamesForTheLayersNumbersAndParametersSpelledOut) {
  struct Case {
    std::string got, expected;
  };
  // Numbers without a name come out as four lower-case hex digits, or as an offset from WM_USER.
  // In WM_COMMAND the low word of wParam is the id and the high word the code. An lParam of -1
  // shows all 64 bits.
  const Case cases[] = {
      {ce::MessageName(WM_TIMER), "WM_TIMER"},
      {ce::MessageName(WM_CTLCOLORSTATIC), "WM_CTLCOLORSTATIC"},
      {ce::MessageName(CB_SETCURSEL), "CB_SETCURSEL"},
      {ce::MessageName(TB_ENABLEBUTTON), "TB_ENABLEBUTTON"},
      {ce::MessageName(WM_USER + 200), "WM_USER+200"},
      {ce::MessageName(0x0099), "0x0099"},
      {ce::MessageName(0xC0DE), "0xc0de"},
      {ce::MessageParameters(WM_COMMAND, MAKEWPARAM(1032, BN_CLICKED), 0x3c), "id 1032 code 0 control 0x3c"},
      {ce::MessageParameters(WM_COMMAND, MAKEWPARAM(40004, 1), 0), "id 40004 code 1 control 0x0"},
      {ce::MessageParameters(WM_TIMER, 512 + 3, 0), "timer 515"},
      {ce::MessageParameters(WM_SETFONT, 0x58, 1), "wParam 0x58 lParam 0x1"},
      {ce::MessageParameters(WM_USER + 200, 0, -1), "wParam 0x0 lParam 0xffffffffffffffff"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST_F(TracePoints, AChannelThatIsOffWritesNothing) {
  ce::g_traceChannels = ce::ParseTraceChannels("timers").channels;
  Lines();
  SendMessageW(frame_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"x"));
  sndPlaySoundW(nullptr, 0);
  SetTimer(frame_, 9, 100, nullptr);
  // The three calls belong to the messages, sound and timers channels. Exactly one line shows that
  // the first two were silent and that the third still writes.
  EXPECT_EQ(Lines(), std::vector<std::string>{"timers: set window " + Frame() + " id 9 every 100 ms"});
}
