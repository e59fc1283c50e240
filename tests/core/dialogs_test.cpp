// Modal and modeless dialogs: the nested loop, the owner, EndDialog and the default
// dialog handling.
#include "core_fixture.h"

using namespace coretest;

namespace {

// One template with OK, Cancel and an edit field serves nearly all the tests, which differ in the
// dialog procedure they attach. DialogBoxIndirectParamW blocks in its own loop, so whatever ends
// the dialog must be arranged beforehand, either as a timer or with Later, which runs once that
// loop has to wait. The result given to EndDialog then comes back as the call's return value.
// MakePanel opens the same template modeless, for direct calls without a nested loop. Checks on
// the owner's enabled state and the live window count show that a dialog leaves nothing behind.
const DialogItemTemplate kItems[] = {
    {IDOK, u"BUTTON", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 40, 12, u"OK"},
    {IDCANCEL, u"BUTTON", WS_VISIBLE | BS_PUSHBUTTON, 0, 50, 0, 40, 12, u"Cancel"},
    {20, u"EDIT", WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 20, 80, 12, u"text"},
};
// The template holds a pointer to its items, so the final 3 must be kept equal to the length of
// kItems.
const DialogTemplate kModal{WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 120, 80, u"Modal", 8, u"System", kItems, 3};

// Ends on OK and Cancel with the command as result, handles nothing else.
INT_PTR CALLBACK OkCancelProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Logged before any handling, so the log also holds the command that ends the dialog.
  g_log.Add(h, m, w, l);
  if (m == WM_COMMAND && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL)) {
    // 100 and 200 differ from the command ids, so a result that matches can only have come through
    // EndDialog.
    EndDialog(h, LOWORD(w) == IDOK ? 100 : 200);
    return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK EndsInInit(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_INITDIALOG) {
    // The creation parameter arrives as l and becomes the result: 66 passed to the dialog call
    // comes back as 66.
    EXPECT_TRUE(EndDialog(h, l));
    EXPECT_FALSE(EndDialog(h, 1));  // the second call changes nothing
    return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK AnswersThroughMsgResult(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER) {
    // TRUE alone says only that the message was handled; the value for the sender travels in
    // DWL_MSGRESULT, so SendMessageW returns 4321 and not 1.
    SetWindowLongPtrW(h, DWL_MSGRESULT, 4321);
    return TRUE;
  }
  if (m == WM_CTLCOLORDLG) return 555;  // colour answers are the return value itself
  return FALSE;
}

// Picks the last dialog in the top-level list, or null when there is none. It is called from
// inside delayed actions because the dialog's handle does not exist yet when they are queued.
HWND ModalDialog() {
  std::vector<HWND> modal;
  for (HWND h : ce::TopLevelWindows())
    if (ce::GetWindowInfo(h).kind == ce::ControlKind::Dialog) modal.push_back(h);
  return modal.empty() ? nullptr : modal.back();
}

int g_ownerTicks = 0;

}  // namespace

using Dialogs = CoreTest;

TEST_F(Dialogs, ModalLoopRunsTheOwnersTimersAndDisablesTheOwnerMeanwhile) {
  HWND frame = MakeFrame();
  g_ownerTicks = 0;
  // The owner's timer fires at 1000, 2000 and 3000 ms, and OK comes at 3500 ms before a fourth
  // tick is due, which gives the 3 expected below.
  SetTimer(frame, 1, 1000, [](HWND, UINT, UINT_PTR, DWORD) { ++g_ownerTicks; });
  // Three seconds into the dialog a person presses OK.
  static HWND s_frame;
  s_frame = frame;
  SetTimer(nullptr, 0, 3500, [](HWND, UINT, UINT_PTR id, DWORD) {
    // A timer without a window gets its id from the system, and the callback receives it as a
    // parameter. Killing it here makes the press happen once.
    KillTimer(nullptr, id);
    EXPECT_FALSE(IsWindowEnabled(s_frame));
    EXPECT_EQ(ce::ActiveWindow(), ModalDialog());
    EXPECT_TRUE(ce::ClickControl(GetDlgItem(ModalDialog(), IDOK)));
  });
  INT_PTR result = DialogBoxIndirectParamW(nullptr, &kModal, frame, OkCancelProc, 0);
  EXPECT_EQ(result, 100);
  EXPECT_EQ(g_ownerTicks, 3);
  EXPECT_TRUE(IsWindowEnabled(frame));
  EXPECT_EQ(ModalDialog(), nullptr);  // destroyed on the way out
  // Zero shows that the loop had a timer or queued input to wait for whenever it waited.
  EXPECT_EQ(VirtualDriver::idleWaits, 0);
}

TEST_F(Dialogs, InputDeliveredWhileWaitingEndsTheDialog) {
  HWND frame = MakeFrame();
  // Queued before the dialog exists; the nested loop runs it at its first wait, when ModalDialog
  // can find the window.
  Later([] { ce::MenuCommand(ModalDialog(), IDCANCEL); });
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &kModal, frame, OkCancelProc, 0), 200);
  EXPECT_EQ(VirtualDriver::idleWaits, 0);
}

TEST_F(Dialogs, AnOwnerDisabledBeforeStaysDisabledAfter) {
  HWND frame = MakeFrame();
  // The dialog has to remember that it did not disable the owner itself; enabling it blindly on
  // the way out would undo this call.
  EnableWindow(frame, FALSE);
  Later([] { ce::MenuCommand(ModalDialog(), IDOK); });
  DialogBoxIndirectParamW(nullptr, &kModal, frame, OkCancelProc, 0);
  EXPECT_FALSE(IsWindowEnabled(frame));
}

TEST_F(Dialogs, EndDialogInsideInitDialogReturnsAtOnce) {
  HWND frame = MakeFrame();
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &kModal, frame, EndsInInit, 66), 66);
  // One window is left, the frame: the dialog and its three controls are gone although the loop
  // had no input to run on.
  EXPECT_EQ(ce::LiveWindowCount(), 1);
  EXPECT_TRUE(IsWindowEnabled(frame));
}

TEST_F(Dialogs, MessagesPostedDuringTheModalLoopAreDeliveredThere) {
  HWND frame = MakeFrame();
  PostMessageW(frame, WM_USER + 5, 0, 0);
  Later([] { ce::MenuCommand(ModalDialog(), IDOK); });
  // Cleared after posting: the posted message is still in the queue and is logged only when the
  // modal loop takes it out.
  g_log.Clear();
  DialogBoxIndirectParamW(nullptr, &kModal, frame, OkCancelProc, 0);
  // The order is the point. WM_INITDIALOG is sent while the dialog is being created, the posted
  // message is taken from the queue next, and the command comes last because queued input waits
  // until the loop has nothing left to do.
  g_log.Expect({{WM_INITDIALOG, kSent}, {WM_USER + 5, kPosted, 0, 0, frame}, {WM_COMMAND, kSent | kWParam, IDOK}},
               {WM_INITDIALOG, WM_USER + 5, WM_COMMAND}, "modal loop");
}

TEST_F(Dialogs, QuitInsideTheModalLoopEndsItAndReachesTheOuterLoop) {
  HWND frame = MakeFrame();
  Later([] { PostQuitMessage(9); });
  DialogBoxIndirectParamW(nullptr, &kModal, frame, OkCancelProc, 0);
  EXPECT_EQ(ModalDialog(), nullptr);
  MSG msg;
  // The modal loop has to pass the quit on after ending itself. If it swallowed it, this call
  // would find no quit and the program would run on without its main loop ending.
  EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 9u);
}

TEST_F(Dialogs, NestedModalDialogsEndInnermostFirst) {
  HWND frame = MakeFrame();
  // The outer procedure must convert to a DLGPROC and so cannot capture; the inner result leaves
  // it through this static.
  static INT_PTR inner = 0;
  DLGPROC outer = [](HWND h, UINT m, WPARAM w, LPARAM l) -> INT_PTR {
    if (m == WM_COMMAND && LOWORD(w) == IDOK) {
      // Queued just before the inner dialog opens. By the time its loop waits, the inner dialog is
      // the active window, so Cancel reaches it and not the outer one.
      Later([] { ce::MenuCommand(ce::ActiveWindow(), IDCANCEL); });
      inner = DialogBoxIndirectParamW(nullptr, &kModal, h, OkCancelProc, 0);
      // Reached only after the inner loop has returned, so the outer dialog cannot end first.
      EndDialog(h, 1);
      return TRUE;
    }
    return FALSE;
  };
  Later([] { ce::MenuCommand(ce::ActiveWindow(), IDOK); });
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &kModal, frame, outer, 0), 1);
  EXPECT_EQ(inner, 200);
  EXPECT_TRUE(IsWindowEnabled(frame));
}

TEST_F(Dialogs, DefaultHandlingAndAnswers) {
  HWND frame = MakeFrame();
  HWND dlg = MakePanel(kModal, frame, AnswersThroughMsgResult);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(SendMessageW(dlg, WM_USER, 0, 0), 4321);
  EXPECT_EQ(SendMessageW(dlg, WM_CTLCOLORDLG, 0, 0), 555);
  // FALSE from the procedure: WM_CLOSE becomes a Cancel command, the dialog stays.
  HWND rec = MakePanel(kModal, frame, RecordingDlgProc);
  g_log.Clear();
  SendMessageW(rec, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(rec));
  // The Cancel command is posted, not sent, so the queue must be emptied before the log can show
  // it.
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  g_log.Expect({{WM_CLOSE, kSent}, {WM_COMMAND, kPosted | kWParam, MAKEWPARAM(IDCANCEL, BN_CLICKED)}},
               {WM_CLOSE, WM_COMMAND}, "close");
}

TEST_F(Dialogs, EndDialogOnModelessHidesAndSecondCallIsQuiet) {
  HWND frame = MakeFrame();
  HWND dlg = MakePanel(kModal, frame);
  EXPECT_TRUE(EndDialog(dlg, 3));
  // A modeless dialog has no loop to leave, so ending it hides the window and leaves destroying it
  // to the caller.
  EXPECT_FALSE(IsWindowVisible(dlg));
  EXPECT_FALSE(EndDialog(dlg, 3));
  DestroyWindow(dlg);
  EXPECT_FALSE(EndDialog(dlg, 3));
}

TEST_F(Dialogs, DialogItemCalls) {
  HWND frame = MakeFrame();
  HWND dlg = MakePanel(kModal, frame);
  EXPECT_TRUE(SetDlgItemTextW(dlg, 20, u"hello world"));
  WCHAR buf[6];
  // Six units hold five characters and the terminator, so "hello world" is cut to "hello" and the
  // count leaves the terminator out.
  EXPECT_EQ(GetDlgItemTextW(dlg, 20, buf, 6), 5u);
  EXPECT_EQ(std::u16string(buf), u"hello");
  EXPECT_EQ(GetDlgItemTextW(dlg, 999, buf, 6), 0u);
  // A missing control still gives an empty string; the "hello" from the call before does not stay
  // in the buffer.
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(SendDlgItemMessageW(dlg, 999, WM_USER, 0, 0), 0);
  EXPECT_FALSE(SetDlgItemTextW(dlg, 999, u"x"));

  struct IntCase {
    const char16_t* text;
    BOOL isSigned;
    UINT value;
    BOOL translated;
  };
  // Blanks around the number are accepted, a minus only in a signed read, and trailing letters or
  // an empty text fail with 0. 4294967296 is one more than a 32-bit UINT can hold, so it fails
  // instead of wrapping to 0 with success.
  const IntCase cases[] = {
      {u"42", FALSE, 42, TRUE},   {u" -7 ", TRUE, UINT(-7), TRUE}, {u"-7", FALSE, 0, FALSE},
      {u"12x", TRUE, 0, FALSE},   {u"", TRUE, 0, FALSE},          {u"4294967296", FALSE, 0, FALSE},
  };
  for (const IntCase& c : cases) {
    SetDlgItemTextW(dlg, 20, c.text);
    // 2 is neither TRUE nor FALSE, so a flag that was never written fails the check.
    BOOL ok = 2;
    EXPECT_EQ(GetDlgItemInt(dlg, 20, &ok, c.isSigned), c.value) << ce_utf16_to_utf8(c.text);
    EXPECT_EQ(ok, c.translated) << ce_utf16_to_utf8(c.text);
  }
}

TEST_F(Dialogs, DialogWithUnknownControlClassIsNotMade) {
  const DialogItemTemplate bad[] = {{1, u"NOSUCH", WS_VISIBLE, 0, 0, 0, 1, 1, nullptr}};
  const DialogTemplate tmpl{WS_POPUP, 0, 0, 0, 10, 10, u"", 0, nullptr, bad, 1};
  HWND frame = MakeFrame();
  EXPECT_EQ(MakePanel(tmpl, frame), nullptr);
  // The modal call reports failed creation as -1. The owner must be enabled again and no
  // half-built window may remain, as the two checks after it show.
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &tmpl, frame, OkCancelProc, 0), -1);
  EXPECT_TRUE(IsWindowEnabled(frame));
  EXPECT_EQ(ce::LiveWindowCount(), 1);
}

namespace {
// Dialog procedures in the programs' style: unhandled messages go to DefWindowProcW.
INT_PTR CALLBACK DefWindowStyleProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_COMMAND && LOWORD(w) == IDOK) {
    EndDialog(h, IDOK);
    return 0;
  }
  // The default procedure's return value is handed back as the dialog's answer, so a nonzero
  // result here claims the message as handled.
  return DefWindowProcW(h, m, w, l);
}
}  // namespace

TEST_F(Dialogs, ProcedureAnsweringWithDefWindowProcStillWorks) {
  HWND frame = MakeFrame();
  HWND dlg = MakePanel(kModal, frame, DefWindowStyleProc);
  ASSERT_NE(dlg, nullptr);
  SetWindowTextW(dlg, u"caption");
  WCHAR buf[16];
  GetWindowTextW(dlg, buf, 16);
  EXPECT_EQ(std::u16string(buf), u"caption");
  // The default answers to the colour messages must not be mistaken for a brush chosen by the
  // program.
  EXPECT_FALSE(ce::QueryDialogColors(dlg).hasBrush);
  EXPECT_FALSE(ce::QueryControlColors(GetDlgItem(dlg, IDOK)).hasBrush);
  // Closing such a modal dialog destroys it: the loop ends and the owner comes back.
  Later([] { EXPECT_TRUE(ce::CloseWindow(ce::ActiveWindow())); });
  // No EndDialog ran, so there is no result to hand back and the call returns 0.
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &kModal, frame, DefWindowStyleProc, 0), 0);
  EXPECT_TRUE(IsWindowEnabled(frame));
  EXPECT_EQ(VirtualDriver::idleWaits, 0);
}

TEST_F(Dialogs, DialogUnitsMapToTheHandheldsPixelsEdgeByEdge) {
  struct Case {
    RECT units;
    double scale;
    RECT pixels;
  };
  // The expected values fit 240/141 pixels per unit across and 242/156 down, times the scale. The
  // left edge 70 gives 119.1 and becomes 119; the bottom edge 112 gives 173.7 and becomes 174.
  // Rounding a width separately could leave gaps between neighbouring controls that share an edge.
  const Case cases[] = {
      {{0, 0, 141, 156}, 1, {0, 0, 240, 242}},  // a full panel ends on the menu bar
      {{0, 0, 141, 156}, 2, {0, 0, 480, 484}},
      {{0, 0, 141, 156}, 1.5, {0, 0, 360, 363}},
      {{1, 1, 2, 2}, 1, {2, 2, 3, 3}},          // edges round alone: one unit may be one pixel
      {{70, 100, 141, 112}, 1, {119, 155, 240, 174}},
  };
  HWND dlg = MakePanel(kModal, MakeFrame());
  for (const Case& c : cases) {
    const RECT got = ce::DialogUnitsToPixels(c.units, c.scale);
    EXPECT_EQ(std::vector<LONG>({got.left, got.top, got.right, got.bottom}),
              std::vector<LONG>({c.pixels.left, c.pixels.top, c.pixels.right, c.pixels.bottom}))
        << c.units.left << "," << c.units.top << "," << c.units.right << "," << c.units.bottom << " x" << c.scale;
    // MapDialogRect takes no scale, so it can be compared only where the scale is 1.
    if (c.scale != 1) continue;
    RECT mapped = c.units;
    EXPECT_TRUE(MapDialogRect(dlg, &mapped));
    EXPECT_EQ(std::vector<LONG>({mapped.left, mapped.top, mapped.right, mapped.bottom}),
              std::vector<LONG>({got.left, got.top, got.right, got.bottom}));
  }
  RECT client{};
  ASSERT_TRUE(GetClientRect(dlg, &client));  // the 120 x 80 unit template
  // 120 units across give 204.3 and 80 down give 124.1, by the same ratios as above.
  EXPECT_EQ(client.right, 204);
  EXPECT_EQ(client.bottom, 124);
}
