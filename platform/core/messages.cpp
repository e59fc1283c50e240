// Sent and posted messages, the quit flag, and the one event loop every GetMessageW runs.
#include <deque>
#include <vector>

#include "traced_events.h"
#include "wm_internal.h"

namespace ce {
namespace {

std::deque<MSG> g_posted;
bool g_quitPending = false;
int g_quitCode = 0;
// The window procedures running, innermost last: true for a message from the queue.
std::vector<bool> g_deliveries;

// Every window procedure is called here, sent or dispatched.
LRESULT Deliver(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool fromQueue) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || !w->proc) return 0;
  CE_TRACE(Messages, "%s %s", fromQueue ? "dispatch" : "send", MessageText(w, msg, wParam, lParam).c_str());
  g_deliveries.push_back(fromQueue);
  LRESULT result = w->proc(w->hwnd, msg, wParam, lParam);
  g_deliveries.pop_back();
  return result;
}

bool Matches(const MSG& m, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (hwnd && HandleValue(m.hwnd) != HandleValue(hwnd)) return false;
  if (filterMin == 0 && filterMax == 0) return true;
  return m.message >= filterMin && m.message <= filterMax;
}

bool TakePosted(MSG* out, HWND hwnd, UINT filterMin, UINT filterMax, bool remove) {
  for (auto it = g_posted.begin(); it != g_posted.end(); ++it) {
    if (!Matches(*it, hwnd, filterMin, filterMax)) continue;
    *out = *it;
    if (remove) g_posted.erase(it);
    return true;
  }
  return false;
}

bool TakeQuit(MSG* out, bool remove) {
  if (!g_quitPending) return false;
  *out = MSG{};
  out->message = WM_QUIT;
  out->wParam = WPARAM(g_quitCode);
  out->time = DWORD(Driver().monotonic_ms());
  if (remove) g_quitPending = false;
  return true;
}

bool TimerInRange(HWND hwnd, UINT filterMin, UINT filterMax) {
  (void)hwnd;
  return (filterMin == 0 && filterMax == 0) || (WM_TIMER >= filterMin && WM_TIMER <= filterMax);
}

}  // namespace

void DropMessagesOf(HWND hwnd) {
  std::erase_if(g_posted, [hwnd](const MSG& m) { return m.hwnd && HandleValue(m.hwnd) == HandleValue(hwnd); });
}

void ResetMessages() {
  g_posted.clear();
  g_quitPending = false;
  g_quitCode = 0;
}

}  // namespace ce

using namespace ce;

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (IsInstanceProxy(hwnd)) {
    CE_TRACE(Messages, "send to the running instance %s %s", MessageName(msg).c_str(),
             MessageParameters(msg, wParam, lParam).c_str());
    return Services().send_to_instance(hwnd, msg, wParam, lParam);
  }
  return Deliver(hwnd, msg, wParam, lParam, false);
}

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !FindWindowRecord(hwnd)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  MSG m{};
  m.hwnd = hwnd ? FindWindowRecord(hwnd)->hwnd : nullptr;
  m.message = msg;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = DWORD(Driver().monotonic_ms());
  g_posted.push_back(m);
  CE_TRACE(Messages, "post %s", MessageText(hwnd ? FindWindowRecord(hwnd) : nullptr, msg, wParam, lParam).c_str());
  Driver().wake();
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  g_quitPending = true;
  g_quitCode = exitCode;
  Driver().wake();
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg) return FALSE;
  // Waiting for a window that is gone would wait for ever: the handheld answers -1.
  if (hwnd && !FindWindowRecord(hwnd)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  for (;;) {
    CloseWindowsAtEnd();
    ServeStartNotice();
    if (TakePosted(msg, hwnd, filterMin, filterMax, true)) return msg->message != WM_QUIT;
    if (TakeQuit(msg, true)) return FALSE;
    // Timers only when nothing is posted, as on the handheld.
    if (TimerInRange(hwnd, filterMin, filterMax) && TakeDueTimer(msg)) return TRUE;
    int64_t due = -1;
    if (!NextTimerDue(&due)) due = -1;
    Driver().wait_events(due);
  }
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
  if (!msg) return FALSE;
  bool take = (remove & PM_REMOVE) != 0;
  if (TakePosted(msg, hwnd, filterMin, filterMax, take)) return TRUE;
  if (TakeQuit(msg, take)) return TRUE;
  if (take && TimerInRange(hwnd, filterMin, filterMax) && TakeDueTimer(msg)) return TRUE;
  return FALSE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    // Only a procedure that was given to SetTimer is called: a posted WM_TIMER with
    // any other lParam must not run arbitrary code.
    if (!IsKnownTimerProc(reinterpret_cast<TIMERPROC>(msg->lParam))) return 0;
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, DWORD(Driver().monotonic_ms()));
    return 0;
  }
  if (!msg->hwnd) return 0;
  return Deliver(msg->hwnd, msg->message, msg->wParam, msg->lParam, true);
}

namespace ce {
bool InQueuedMessage() { return !g_deliveries.empty() && g_deliveries.back(); }
}  // namespace ce
