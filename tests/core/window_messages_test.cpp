// Window creation and destruction, the posted queue, the quit flag and handles.
#include "core_fixture.h"

using namespace coretest;

namespace {

const DialogItemTemplate kPanelItems[] = {
    {10, u"STATIC", WS_VISIBLE, 0, 0, 0, 40, 8, u"a"},
    {11, u"BUTTON", WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 10, 40, 12, u"b"},
};
const DialogTemplate kPanel{WS_CHILD | WS_VISIBLE | DS_SETFONT, 0, 0, 0, 160, 100, nullptr, 8, u"System",
                            kPanelItems, 2};

// Set by FrameWithPanel during creation, so tests can read it once MakeFrame has returned.
HWND g_panel = nullptr;

// A frame that makes its panel on WM_CREATE, as the programs' frames do.
LRESULT CALLBACK FrameWithPanel(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Logging before the panel is made puts the frame's WM_CREATE ahead of the WM_INITDIALOG that is
  // sent while it is still being handled.
  g_log.Add(h, m, w, l);
  if (m == WM_CREATE) {
    g_panel = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &kPanel, h, RecordingDlgProc, 77);
    // Without a panel the frame refuses its own creation, so the caller gets a null handle and not
    // a frame with no content.
    return g_panel ? 0 : -1;
  }
  // The parent hears WM_DESTROY before its children go, so the panel is still alive here.
  if (m == WM_DESTROY) DestroyWindow(g_panel);
  return DefWindowProcW(h, m, w, l);
}

LRESULT CALLBACK RefuseCreate(HWND h, UINT m, WPARAM w, LPARAM l) {
  g_log.Add(h, m, w, l);
  return m == WM_CREATE ? -1 : DefWindowProcW(h, m, w, l);
}

}  // namespace

using WindowMessages = CoreTest;

TEST_F(WindowMessages, FrameCreatesPanelAndPanelGetsInitDialogWithParam) {
  HWND frame = MakeFrame(u"Frame", FrameWithPanel);
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(g_panel, nullptr);
  // The 77 that FrameWithPanel passed as the last argument arrives as the lParam of WM_INITDIALOG.
  g_log.Expect({{WM_CREATE, kSent, 0, 0, frame}, {WM_INITDIALOG, kSent | kLParam, 0, 77, g_panel}},
               {WM_CREATE, WM_INITDIALOG}, "creation");
  EXPECT_EQ(GetParent(g_panel), frame);
  EXPECT_EQ(GetDlgCtrlID(GetDlgItem(g_panel, 11)), 11);
  EXPECT_EQ(ce::GetWindowInfo(g_panel).dialogFace, u"System");
  EXPECT_EQ(ce::GetWindowInfo(GetDlgItem(g_panel, 10)).dialogPointSize, 8);
  // The driver hears of a parent before its children.
  std::vector<HWND> created;
  for (auto& [h, what] : VirtualDriver::changes)
    if (what == ce::WindowChange::Created) created.push_back(h);
  // The four are the frame, the panel and the panel's two items.
  ASSERT_EQ(created.size(), 4u);
  EXPECT_EQ(created[0], frame);
  EXPECT_EQ(created[1], g_panel);
}

TEST_F(WindowMessages, CreateAnsweredWithMinusOneFailsAndLeavesNothing) {
  EXPECT_EQ(MakeFrame(u"Frame", RefuseCreate), nullptr);
  EXPECT_EQ(ce::LiveWindowCount(), 0);
  // The refusal does not skip WM_DESTROY, so a procedure can free in one place whatever it had set
  // up before it answered -1.
  g_log.Expect({{WM_CREATE, kSent}, {WM_DESTROY, kSent}}, {WM_CREATE, WM_DESTROY}, "failed creation");
}

TEST_F(WindowMessages, DestroyGoesToParentFirstThenChildrenAndKillsTheirTimers) {
  HWND frame = MakeFrame();
  // For a child window the menu argument holds its control id, which is why plain numbers are cast
  // to HMENU.
  HWND a = CreateWindowExW(0, u"TestFrame", u"a", WS_CHILD, 0, 0, 1, 1, frame, HMENU(1), nullptr, nullptr);
  HWND a1 = CreateWindowExW(0, u"TestFrame", u"a1", WS_CHILD, 0, 0, 1, 1, a, HMENU(2), nullptr, nullptr);
  HWND b = CreateWindowExW(0, u"TestFrame", u"b", WS_CHILD, 0, 0, 1, 1, frame, HMENU(3), nullptr, nullptr);
  SetTimer(a1, 5, 10, nullptr);
  PostMessageW(b, WM_USER, 0, 0);
  // Dropped here are the messages from creating the four windows, so that the log holds the
  // destruction alone.
  g_log.Clear();
  EXPECT_TRUE(DestroyWindow(frame));
  // The order is depth first: a1, the grandchild, comes before b, the frame's second child.
  g_log.Expect({{WM_DESTROY, kSent, 0, 0, frame}, {WM_DESTROY, kSent, 0, 0, a}, {WM_DESTROY, kSent, 0, 0, a1},
                {WM_DESTROY, kSent, 0, 0, b}},
               {WM_DESTROY}, "destroy order");
  EXPECT_EQ(ce::LiveWindowCount(), 0);
  for (HWND h : {frame, a, a1, b}) EXPECT_FALSE(IsWindow(h));
  // Nothing is left to deliver: neither the posted message nor the child's timer.
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  // The grandchild's timer had a period of 10, so 100 more would make it due if it had survived.
  VirtualDriver::now += 100;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

// Each call on a dead handle returns its failure value, and the empty log proves that the window
// procedure was not reached by any of them.
TEST_F(WindowMessages, DeadWindowAnswersQuietly) {
  HWND frame = MakeFrame();
  DestroyWindow(frame);
  g_log.Clear();
  EXPECT_EQ(SendMessageW(frame, WM_USER, 1, 2), 0);
  EXPECT_FALSE(PostMessageW(frame, WM_USER, 1, 2));
  EXPECT_FALSE(DestroyWindow(frame));
  EXPECT_FALSE(SetWindowTextW(frame, u"x"));
  EXPECT_EQ(GetWindowLongW(frame, GWL_STYLE), 0);
  EXPECT_FALSE(KillTimer(frame, 1));
  EXPECT_EQ(SetTimer(frame, 1, 10, nullptr), 0u);
  EXPECT_TRUE(g_log.Entries().empty());
}

TEST_F(WindowMessages, PostedMessagesComeFirstInOrderThenQuit) {
  HWND frame = MakeFrame();
  SetTimer(frame, 1, 10, nullptr);
  // Being due early gives the timer no precedence: posted messages go first, then the quit, and
  // timers last.
  VirtualDriver::now += 50;  // the timer is due already
  PostMessageW(frame, WM_USER + 1, 0, 0);
  PostMessageW(frame, WM_USER + 2, 0, 0);
  PostQuitMessage(7);
  MSG msg;
  std::vector<UINT> seen;
  while (GetMessageW(&msg, nullptr, 0, 0)) seen.push_back(msg.message);
  EXPECT_EQ(seen, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
  // GetMessageW returns 0 for the quit, which ends the loop, but it still fills in msg; the exit
  // code is read from wParam.
  EXPECT_EQ(msg.message, UINT(WM_QUIT));
  EXPECT_EQ(msg.wParam, 7u);
  // The quit was taken once; the timer is still there afterwards.
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, UINT(WM_TIMER));
}

namespace {

// Sends one message from inside a posted one, then ends the loop.
LRESULT CALLBACK SendsWhilePosted(HWND h, UINT m, WPARAM w, LPARAM l) {
  g_log.Add(h, m, w, l);
  // A send to the thread's own window runs the procedure at once, so this second call happens
  // inside the first, before the posted message is finished.
  if (m == WM_USER + 1) SendMessageW(h, WM_USER + 2, 0, 0);
  if (m == WM_USER + 2) PostQuitMessage(0);
  return DefWindowProcW(h, m, w, l);
}

}  // namespace

// The inner message must be logged as sent although a posted one is still being dispatched; a mark
// that covers the whole dispatch would label both as posted.
TEST_F(WindowMessages, SentAndPostedAreToldApartEvenNested) {
  HWND frame = MakeFrame(u"Frame", SendsWhilePosted);
  PostMessageW(frame, WM_USER + 1, 0, 0);
  RunLoop();
  g_log.Expect({{WM_USER + 1, kPosted, 0, 0, frame}, {WM_USER + 2, kSent, 0, 0, frame}},
               {WM_USER + 1, WM_USER + 2}, "send inside a posted message");
}

TEST_F(WindowMessages, HandlesAreNeverReusedAndLowBitsAreIgnored) {
  HWND first = MakeFrame();
  DestroyWindow(first);
  HWND second = MakeFrame();
  EXPECT_NE(first, second);
  EXPECT_FALSE(IsWindow(first));
  // Handles keep their two lowest bits clear, which leaves room for the flag that is set on the
  // next line.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(second) & 3, 0u);
  // Handheld programs pass a window handle with bit 0 set to SetForegroundWindow. The bit has to
  // be stripped before the lookup, and the plain handle is what comes back afterwards.
  HWND withBit = reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(second) | 1);
  EXPECT_TRUE(SetForegroundWindow(withBit));
  EXPECT_EQ(GetForegroundWindow(), second);
  EXPECT_EQ(ce::ActiveWindow(), second);
}

TEST_F(WindowMessages, WindowLongsAndUserData) {
  HWND frame = MakeFrame();
  // The setter returns the previous value, which is 0 for a window whose user data was never set.
  EXPECT_EQ(SetWindowLongPtrW(frame, GWL_USERDATA, 1234), 0);
  EXPECT_EQ(GetWindowLongPtrW(frame, GWL_USERDATA), 1234);
  EXPECT_EQ(DWORD(GetWindowLongW(frame, GWL_STYLE)) & WS_VISIBLE, DWORD(WS_VISIBLE));
  // The DWL slots belong to dialogs, so they are tried on a panel and not on the frame.
  HWND panel = MakePanel(kPanel, frame);
  SetWindowLongPtrW(panel, DWL_USER, 99);
  EXPECT_EQ(GetWindowLongPtrW(panel, DWL_USER), 99);
  EXPECT_EQ(GetWindowLongPtrW(panel, DWL_DLGPROC), reinterpret_cast<LONG_PTR>(&RecordingDlgProc));
  // No extra bytes were asked for.
  EXPECT_EQ(GetWindowLongW(frame, 0), 0);
  // The 0 returned for a missing slot looks like a stored 0; only the error code tells the two
  // apart.
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(WindowMessages, TextIsCutToTheCallersBuffer) {
  HWND frame = MakeFrame(u"Frame title");
  // Six units hold "Frame" and the terminating zero, so 5 is returned. The length call still
  // reports the full 11, and a buffer size of 0 copies nothing.
  WCHAR buf[6];
  EXPECT_EQ(GetWindowTextW(frame, buf, 6), 5);
  EXPECT_EQ(std::u16string(buf), u"Frame");
  EXPECT_EQ(GetWindowTextLengthW(frame), 11);
  EXPECT_EQ(GetWindowTextW(frame, buf, 0), 0);
}

TEST_F(WindowMessages, EnableAndShowTellTheWindowAndTheDriver) {
  HWND frame = MakeFrame();
  g_log.Clear();
  // EnableWindow tells whether the window was disabled before, not whether the call worked: the
  // frame starts enabled, so the first call gives FALSE and the second TRUE.
  EXPECT_FALSE(EnableWindow(frame, FALSE));
  EXPECT_TRUE(EnableWindow(frame, TRUE));
  EXPECT_FALSE(EnableWindow(frame, TRUE));  // no change, no message
  // ShowWindow answers with the earlier visibility, so hiding a visible frame gives TRUE.
  EXPECT_TRUE(ShowWindow(frame, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(frame));
  g_log.Expect({{WM_ENABLE, kSent | kWParam, FALSE}, {WM_ENABLE, kSent | kWParam, TRUE},
                {WM_SHOWWINDOW, kSent | kWParam, FALSE}},
               {WM_ENABLE, WM_SHOWWINDOW}, "enable and show");
}

namespace {
// The service lambdas capture nothing, so they record into static members. Those outlive the test
// and are cleared at its start.
struct InstanceCalls {
  static inline std::vector<std::u16string> published;
  static inline std::vector<UINT> sent;
  static inline int foreground = 0;
};
// The low bits are clear, as in a real handle, so the test can set bit 0 on it further down.
constexpr uintptr_t kProxy = 0x7777000;
}  // namespace

TEST_F(WindowMessages, FindWindowPrefersOwnWindowsThenAsksOtherInstances) {
  InstanceCalls::published.clear();
  InstanceCalls::sent.clear();
  InstanceCalls::foreground = 0;
  ce::ServiceOps s;
  s.publish_instance = [](HWND, LPCWSTR cls, LPCWSTR title) {
    InstanceCalls::published.push_back(std::u16string(cls) + u"/" + title);
  };
  s.find_instance = [](LPCWSTR, LPCWSTR title) {
    // Only the title "Other" is known outside, so the search for "Nobody" fails in both places.
    return std::u16string(title) == u"Other" ? reinterpret_cast<HWND>(kProxy) : nullptr;
  };
  s.send_to_instance = [](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
    InstanceCalls::sent.push_back(msg);
    return 5;
  };
  // The count goes up before it is returned, so the answer is nonzero and reads as TRUE.
  s.foreground_instance = [](HWND) -> BOOL { return ++InstanceCalls::foreground; };
  ce::InstallServices(s);

  HWND frame = MakeFrame(u"Mine");
  MakeFrame(u"Mine");  // a second window of the class is not published again
  EXPECT_EQ(InstanceCalls::published, (std::vector<std::u16string>{u"TestFrame/Mine"}));
  // The class name matches without regard to case, and the first of the two equal windows is
  // found.
  EXPECT_EQ(FindWindowW(u"testframe", u"Mine"), frame);
  EXPECT_EQ(FindWindowW(u"TestFrame", u"Nobody"), nullptr);

  HWND proxy = FindWindowW(u"TestFrame", u"Other");
  ASSERT_EQ(proxy, reinterpret_cast<HWND>(kProxy));
  // The proxy is not a window of this program, so the send goes through the service and brings
  // back its 5.
  EXPECT_EQ(SendMessageW(proxy, WM_USER + 200, 0, 0), 5);
  EXPECT_TRUE(SetForegroundWindow(reinterpret_cast<HWND>(kProxy | 1)));
  EXPECT_EQ(InstanceCalls::sent, (std::vector<UINT>{WM_USER + 200}));
  EXPECT_EQ(InstanceCalls::foreground, 1);
}

TEST_F(WindowMessages, ClassesRegisterOnceAndUnknownClassFails) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = RecordingWndProc;
  wc.lpszClassName = u"Once";
  EXPECT_NE(RegisterClassW(&wc), 0);
  EXPECT_EQ(RegisterClassW(&wc), 0);
  // A class name can be registered once. The second attempt returns 0 and must leave this error
  // code, which tells a duplicate from other failures.
  EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_ALREADY_EXISTS));
  EXPECT_EQ(CreateWindowExW(0, u"Nope", u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST_F(WindowMessages, WaitingForAMissingWindowAnswersMinusOne) {
  HWND frame = MakeFrame();
  DestroyWindow(frame);
  MSG msg;
  // With the window gone, no message for it could ever arrive, so the call has to return at once.
  // The idle count of 0 shows that it did not wait first.
  EXPECT_EQ(GetMessageW(&msg, frame, 0, 0), -1);
  EXPECT_EQ(VirtualDriver::idleWaits, 0);
}
