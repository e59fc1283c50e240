// Timers: one per window and id, fired in order of due time on the monotonic clock,
// made into WM_TIMER only when no posted message waits. A timer on a real instant (UTC)
// fires once, in the same order, when the real clock reaches it.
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
  // Due at the real instant utcDue (ms since 1970 UTC), once. The monotonic clock stands
  // still while the machine sleeps and the real one may be set: such a timer's place in
  // the order is reckoned from both clocks when it is asked for.
  bool atRealInstant = false;
  int64_t utcDue = 0;
};

// Both clocks read once, so every timer is compared at the same moment.
struct Clocks {
  int64_t monotonic;
  int64_t utc;
};

Clocks ReadClocks() { return {Driver().monotonic_ms(), Driver().utc_wall_ms()}; }

// Where the monotonic clock stands when `t` is due.
int64_t MonotonicDue(const Timer& t, const Clocks& now) {
  return t.atRealInstant ? now.monotonic + (t.utcDue - now.utc) : t.due;
}

std::vector<Timer> g_timers;
std::set<TIMERPROC> g_knownProcs;
uint64_t g_nextOrder = 1;
UINT_PTR g_nextThreadTimerId = 0x7F00;
int64_t g_toldRealInstant = -1;  // the earliest real instant the driver was last told of

Timer* FindTimer(HWND hwnd, UINT_PTR id) {
  for (Timer& t : g_timers)
    if (HandleValue(t.hwnd) == HandleValue(hwnd) && t.id == id) return &t;
  return nullptr;
}

Timer* EarliestTimer(const Clocks& now) {
  Timer* best = nullptr;
  int64_t bestDue = 0;
  for (Timer& t : g_timers) {
    int64_t due = MonotonicDue(t, now);
    if (!best || due < bestDue || (due == bestDue && t.order < best->order)) {
      best = &t;
      bestDue = due;
    }
  }
  return best;
}

// The driver's wait must also end at the earliest real instant, across a sleep of the
// machine or a change of the clock; it is told whenever that instant changes.
void TellDriverRealInstant() {
  int64_t earliest = -1;
  for (const Timer& t : g_timers)
    if (t.atRealInstant && (earliest < 0 || t.utcDue < earliest)) earliest = t.utcDue;
  if (earliest == g_toldRealInstant) return;
  g_toldRealInstant = earliest;
  Driver().wake_at_utc(earliest);
}

Timer& TimerRecord(HWND hwnd, UINT_PTR id) {
  if (Timer* t = FindTimer(hwnd, id)) return *t;
  g_timers.push_back(Timer{});
  g_timers.back().hwnd = hwnd;
  g_timers.back().id = id;
  return g_timers.back();
}

// SetTimer's checks of the window and its choice of a thread timer's id; false (with the
// error set) for a window that does not exist.
bool ResolveTimerOwner(HWND* hwnd, UINT_PTR* id) {
  if (*hwnd) {
    Window* w = FindWindowRecord(*hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    *hwnd = w->hwnd;
  } else if (*id == 0 || !FindTimer(nullptr, *id)) {
    *id = g_nextThreadTimerId++;
  }
  return true;
}

UINT_PTR TimerResult(HWND hwnd, UINT_PTR id) { return hwnd ? (id ? id : 1) : id; }

}  // namespace

bool NextTimerDue(int64_t* due) {
  Clocks now = ReadClocks();
  Timer* t = EarliestTimer(now);
  if (!t) return false;
  *due = MonotonicDue(*t, now);
  return true;
}

int64_t NextTimerDueMs() {
  int64_t due = -1;
  return NextTimerDue(&due) ? due : -1;
}

bool TakeDueTimer(MSG* msg) {
  Clocks now = ReadClocks();
  Timer* t = EarliestTimer(now);
  if (!t) return false;
  if (t->atRealInstant ? t->utcDue > now.utc : t->due > now.monotonic) return false;
  *msg = MSG{};
  msg->hwnd = t->hwnd;
  msg->message = WM_TIMER;
  msg->wParam = t->id;
  msg->lParam = reinterpret_cast<LPARAM>(t->proc);
  msg->time = DWORD(now.monotonic);
  if (t->atRealInstant) {
    // Once only: gone before its message is handled, which may set it again.
    HWND hwnd = t->hwnd;
    UINT_PTR id = t->id;
    std::erase_if(g_timers, [hwnd, id](const Timer& o) { return HandleValue(o.hwnd) == HandleValue(hwnd) && o.id == id; });
    TellDriverRealInstant();
    CE_TRACE(Timers, "fired window 0x%" PRIxPTR " id %" PRIuPTR " (real instant)", HandleValue(hwnd), id);
    return true;
  }
  // Re-armed before its message is handled, so that a KillTimer or SetTimer inside
  // the handler has the last word. Missed periods are not made up: one WM_TIMER at a time.
  int64_t next = t->due + t->elapse;
  if (next <= now.monotonic) next += ((now.monotonic - next) / t->elapse + 1) * t->elapse;
  t->due = next;
  t->order = g_nextOrder++;
  CE_TRACE(Timers, "fired window 0x%" PRIxPTR " id %" PRIuPTR, HandleValue(t->hwnd), t->id);
  return true;
}

UINT_PTR SetTimerAtUtcMs(HWND hwnd, UINT_PTR id, int64_t utcMs, TIMERPROC proc) {
  if (!ResolveTimerOwner(&hwnd, &id)) return 0;
  Timer& t = TimerRecord(hwnd, id);
  t.atRealInstant = true;
  t.utcDue = utcMs;
  t.proc = proc;
  t.order = g_nextOrder++;
  if (proc) g_knownProcs.insert(proc);
  CE_TRACE(Timers, "set window 0x%" PRIxPTR " id %" PRIuPTR " at the real instant %" PRId64 " ms UTC",
           HandleValue(hwnd), t.id, utcMs);
  TellDriverRealInstant();
  Driver().wake();
  return TimerResult(hwnd, id);
}

bool IsKnownTimerProc(TIMERPROC proc) { return g_knownProcs.count(proc) != 0; }

void DropTimersOf(HWND hwnd) {
  std::erase_if(g_timers, [hwnd](const Timer& t) { return t.hwnd && HandleValue(t.hwnd) == HandleValue(hwnd); });
  TellDriverRealInstant();
}

void ResetTimers() {
  g_timers.clear();
  g_knownProcs.clear();
  TellDriverRealInstant();
}

}  // namespace ce

using namespace ce;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  if (!ResolveTimerOwner(&hwnd, &id)) return 0;
  Timer& t = TimerRecord(hwnd, id);
  t.atRealInstant = false;
  t.elapse = elapseMs == 0 ? 1 : int64_t(elapseMs);
  t.proc = proc;
  t.due = Driver().monotonic_ms() + t.elapse;
  t.order = g_nextOrder++;
  if (proc) g_knownProcs.insert(proc);
  CE_TRACE(Timers, "set window 0x%" PRIxPTR " id %" PRIuPTR " every %" PRId64 " ms", HandleValue(hwnd), t.id,
           t.elapse);
  TellDriverRealInstant();
  Driver().wake();
  return TimerResult(hwnd, id);
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  size_t before = g_timers.size();
  std::erase_if(g_timers, [hwnd, id](const Timer& t) {
    return HandleValue(t.hwnd) == HandleValue(hwnd) && t.id == id;
  });
  CE_TRACE(Timers, "killed window 0x%" PRIxPTR " id %" PRIuPTR "%s", HandleValue(hwnd), id,
           g_timers.size() != before ? "" : " (none)");
  TellDriverRealInstant();
  return g_timers.size() != before ? TRUE : FALSE;
}
