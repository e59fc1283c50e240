// The headless driver's entry points: no window system, the script as input, virtual
// clocks. Windows are shown only when the script asks (`show`).
#include "ce_modules.h"
#include "script_runner.h"
#include "session.h"
#include "zone_rules.h"

namespace ce {
namespace {

bool Init(int, char**) {
  headless::LoadScript();
  FirstFrameShown();  // no frames here: what waits for one is posted at once
  return true;  // a bad script is reported by run, with the script-error code
}

void Shutdown() {}
void WindowChanged(HWND, WindowChange) {}
void Wake() {}
// On virtual clocks the wait's monotonic deadline is exact, also for a timer on a real
// instant: the log only shows where the earliest such timer now stands.
void WakeAtUtc(int64_t utcMs) {
  if (utcMs < 0) {
    headless::TheSession().Record("wake-at-utc none");
    return;
  }
  headless::TheSession().Record("wake-at-utc " + headless::FormatDateTime(utcMs) + " UTC (local " +
                                headless::FormatDateTime(LocalWallMsFromUtcMs(utcMs)) + ")");
}
int64_t MonotonicMs() { return headless::TheSession().clock.monotonicMs; }
int64_t LocalWallMs() { return headless::TheSession().clock.Wall(); }

// The handheld's Sleep blocks the thread: time passes, but no timer runs meanwhile.
void SleepMs(uint32_t ms) { headless::TheSession().clock.monotonicMs += ms; }

}  // namespace

DriverOps HeadlessDriverOps() {
  DriverOps d;
  d.name = "headless";
  d.init = Init;
  d.shutdown = Shutdown;
  d.run = headless::RunScript;
  d.window_changed = WindowChanged;
  d.wait_events = headless::WaitForScript;
  d.wake = Wake;
  d.wake_at_utc = WakeAtUtc;
  d.monotonic_ms = MonotonicMs;
  d.local_wall_ms = LocalWallMs;
  d.sleep_ms = SleepMs;
  return d;
}

}  // namespace ce
