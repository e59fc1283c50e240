// Timers: one per window and id, fired in order of due time on the monotonic clock,
// made into WM_TIMER only when no posted message waits.
#include <algorithm>
#include <cinttypes>
#include <set>

#include "ce_trace.h"
#include "wm_internal.h"

namespace ce {
namespace {

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  int64_t elapse = 1;
  TIMERPROC proc = nullptr;
  int64_t due = 0;
  uint64_t order = 0;  // ties of due time go to the timer set first
};

std::vector<Timer> g_timers;
std::set<TIMERPROC> g_knownProcs;
uint64_t g_nextOrder = 1;
UINT_PTR g_nextThreadTimerId = 0x7F00;

Timer* FindTimer(HWND hwnd, UINT_PTR id) {
  for (Timer& t : g_timers)
    if (HandleValue(t.hwnd) == HandleValue(hwnd) && t.id == id) return &t;
  return nullptr;
}

Timer* EarliestTimer() {
  Timer* best = nullptr;
  for (Timer& t : g_timers)
    if (!best || t.due < best->due || (t.due == best->due && t.order < best->order)) best = &t;
  return best;
}

}  // namespace

bool NextTimerDue(int64_t* due) {
  Timer* t = EarliestTimer();
  if (!t) return false;
  *due = t->due;
  return true;
}

int64_t NextTimerDueMs() {
  int64_t due = -1;
  return NextTimerDue(&due) ? due : -1;
}

bool TakeDueTimer(MSG* msg) {
  Timer* t = EarliestTimer();
  if (!t) return false;
  int64_t now = Driver().monotonic_ms();
  if (t->due > now) return false;
  *msg = MSG{};
  msg->hwnd = t->hwnd;
  msg->message = WM_TIMER;
  msg->wParam = t->id;
  msg->lParam = reinterpret_cast<LPARAM>(t->proc);
  msg->time = DWORD(now);
  // Re-armed before its message is handled, so that a KillTimer or SetTimer inside
  // the handler has the last word. Missed periods are not made up: one WM_TIMER at a time.
  int64_t next = t->due + t->elapse;
  if (next <= now) next += ((now - next) / t->elapse + 1) * t->elapse;
  t->due = next;
  t->order = g_nextOrder++;
  CE_TRACE(Timers, "fired window 0x%" PRIxPTR " id %" PRIuPTR, HandleValue(t->hwnd), t->id);
  return true;
}

bool IsKnownTimerProc(TIMERPROC proc) { return g_knownProcs.count(proc) != 0; }

void DropTimersOf(HWND hwnd) {
  std::erase_if(g_timers, [hwnd](const Timer& t) { return t.hwnd && HandleValue(t.hwnd) == HandleValue(hwnd); });
}

void ResetTimers() {
  g_timers.clear();
  g_knownProcs.clear();
}

}  // namespace ce

using namespace ce;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  if (hwnd) {
    Window* w = FindWindowRecord(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    hwnd = w->hwnd;
  } else if (id == 0 || !FindTimer(nullptr, id)) {
    id = g_nextThreadTimerId++;
  }
  Timer* t = FindTimer(hwnd, id);
  if (!t) {
    g_timers.push_back(Timer{});
    t = &g_timers.back();
    t->hwnd = hwnd;
    t->id = id;
  }
  t->elapse = elapseMs == 0 ? 1 : int64_t(elapseMs);
  t->proc = proc;
  t->due = Driver().monotonic_ms() + t->elapse;
  t->order = g_nextOrder++;
  if (proc) g_knownProcs.insert(proc);
  CE_TRACE(Timers, "set window 0x%" PRIxPTR " id %" PRIuPTR " every %" PRId64 " ms", HandleValue(hwnd), t->id,
           t->elapse);
  Driver().wake();
  return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  size_t before = g_timers.size();
  std::erase_if(g_timers, [hwnd, id](const Timer& t) {
    return HandleValue(t.hwnd) == HandleValue(hwnd) && t.id == id;
  });
  CE_TRACE(Timers, "killed window 0x%" PRIxPTR " id %" PRIuPTR "%s", HandleValue(hwnd), id,
           g_timers.size() != before ? "" : " (none)");
  return g_timers.size() != before ? TRUE : FALSE;
}
