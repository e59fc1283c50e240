/*
 * Runs the window manager on a virtual clock and records what it does, so a test can pass through
 * hours of timers without sleeping. Each wait of the message loop ends in `Wait`, which runs one
 * queued action, or else moves the clock to the deadline, or else ends the loop. The recording
 * procedures write to one shared log, from which `Expect` picks the interesting messages and
 * compares them with a table. The clock, queue and log are static, so `SetUp` has to reset them
 * before a test makes its windows.
 */
#include "core_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "traced_events.h"

namespace coretest {

int64_t VirtualDriver::now = 1000;
std::deque<std::function<void()>> VirtualDriver::pending;
int VirtualDriver::idleWaits = 0;
std::vector<std::pair<HWND, ce::WindowChange>> VirtualDriver::changes;
MessageLog g_log;

namespace {

void Wait(int64_t deadline) {
  if (!VirtualDriver::pending.empty()) {
    // The action leaves the queue before it runs. If it pumps messages itself and waits again,
    // that inner wait meets the next action instead of running this one a second time.
    auto action = std::move(VirtualDriver::pending.front());
    VirtualDriver::pending.pop_front();
    action();
    return;
  }
  if (deadline < 0) {
    // Nothing could ever wake the loop: stop it instead of hanging the test.
    ++VirtualDriver::idleWaits;
    // The quit message ends the loop in `RunLoop`, which returns -1 and fails the test through the
    // `idleWaits` count.
    PostQuitMessage(-1);
    return;
  }
  // A deadline already past leaves the clock where it is, so a wait cannot turn time back.
  if (deadline > VirtualDriver::now) VirtualDriver::now = deadline;
}

}  // namespace

ce::DriverOps VirtualDriver::Ops() {
  ce::DriverOps ops;
  ops.name = "virtual";
  ops.monotonic_ms = [] { return now; };
  ops.local_wall_ms = [] { return now; };
  ops.sleep_ms = [](uint32_t ms) { now += ms; };
  ops.wait_events = Wait;
  ops.window_changed = [](HWND h, ce::WindowChange what) { changes.emplace_back(h, what); };
  return ops;
}

void Later(std::function<void()> action) { VirtualDriver::pending.push_back(std::move(action)); }

std::string MessageName(UINT m) { return ce::MessageName(m); }

namespace {
std::string Describe(const Msg& m) {
  std::ostringstream s;
  s << ((m.flags & kPosted) ? "posted " : (m.flags & kSent) ? "sent " : "") << MessageName(m.message)
    << " w=0x" << std::hex << m.wParam << " l=0x" << m.lParam;
  return s.str();
}
}  // namespace

void MessageLog::Expect(const std::vector<Msg>& expected, const std::vector<UINT>& interesting,
                        const char* what) const {
  std::vector<Msg> actual;
  for (const Msg& m : log_)
    if (std::find(interesting.begin(), interesting.end(), m.message) != interesting.end()) actual.push_back(m);
  bool same = actual.size() == expected.size();
  for (size_t i = 0; same && i < actual.size(); ++i) {
    const Msg& e = expected[i];
    const Msg& a = actual[i];
    if (e.message != a.message) same = false;
    // Both sides are masked to the two origin bits first. An expectation of kSent | kWParam (3)
    // becomes 1, which matches a sent message (1) and not a posted one (8).
    if ((e.flags & (kSent | kPosted)) && (e.flags & (kSent | kPosted)) != (a.flags & (kSent | kPosted))) same = false;
    if ((e.flags & kWParam) && e.wParam != a.wParam) same = false;
    if ((e.flags & kLParam) && e.lParam != a.lParam) same = false;
    if (e.hwnd && e.hwnd != a.hwnd) same = false;
  }
  if (same) return;
  std::ostringstream s;
  s << what << ": message sequences differ\n";
  // Going up to the longer length lists missing and surplus messages too, each opposite a
  // "(none)".
  size_t n = std::max(actual.size(), expected.size());
  for (size_t i = 0; i < n; ++i) {
    s << "  " << i << ": expected " << (i < expected.size() ? Describe(expected[i]) : std::string("(none)"))
      << "   actual " << (i < actual.size() ? Describe(actual[i]) : std::string("(none)")) << "\n";
  }
  ADD_FAILURE() << s.str();
}

LRESULT CALLBACK RecordingWndProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Recorded before the default processing, so messages sent from within it are logged after the
  // one that caused them.
  g_log.Add(h, m, w, l);
  return DefWindowProcW(h, m, w, l);
}

INT_PTR CALLBACK RecordingDlgProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  g_log.Add(h, m, w, l);
  return FALSE;
}

void CoreTest::SetUp() {
  std::string base = (std::filesystem::temp_directory_path() / "core_test_XXXXXX").string();
  std::vector<char> buf(base.begin(), base.end());
  // `mkdtemp` replaces the X's in place, so it needs a writable buffer that ends in a zero.
  buf.push_back(0);
  ASSERT_NE(mkdtemp(buf.data()), nullptr);
  tempRoot_ = buf.data();
  for (const char* var : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "CE_ROOT"}) {
    std::string dir = tempRoot_ + "/" + var;
    std::filesystem::create_directories(dir);
    setenv(var, dir.c_str(), 1);
  }
  // The reset comes before the records are cleared, so whatever it reports to a driver still
  // installed is not counted in the new test.
  ce::ResetWindowManager();
  VirtualDriver::now = 1000;
  VirtualDriver::pending.clear();
  VirtualDriver::idleWaits = 0;
  VirtualDriver::changes.clear();
  ce::InstallDriver(VirtualDriver::Ops());
  // Replaces services left by the previous test. A derived fixture has to install its own after
  // calling this method.
  ce::InstallServices(ce::ServiceOps{});
  ce::InstallResources(CeModuleResources());
  g_log.Clear();
}

void CoreTest::TearDown() {
  ce::ResetWindowManager();
  // With an error code passed in, a directory that cannot be removed does not throw out of the
  // teardown.
  std::error_code ec;
  std::filesystem::remove_all(tempRoot_, ec);
}

int CoreTest::RunLoop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  EXPECT_EQ(VirtualDriver::idleWaits, 0) << "the loop waited with nothing to wait for";
  return int(msg.wParam);
}

HWND CoreTest::MakeFrame(const char16_t* title, WNDPROC proc) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = proc ? proc : RecordingWndProc;
  wc.lpszClassName = u"TestFrame";
  RegisterClassW(&wc);
  return CreateWindowExW(0, u"TestFrame", title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

HWND CoreTest::MakePanel(const DialogTemplate& tmpl, HWND parent, DLGPROC proc, LPARAM param) {
  return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &tmpl, parent, proc ? proc : RecordingDlgProc, param);
}

}  // namespace coretest
