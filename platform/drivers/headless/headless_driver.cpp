// The headless driver's entry points: no window system, the script as input, virtual
// clocks. Windows are shown only when the script asks (`show`).
#include "ce_modules.h"
#include "script_runner.h"
#include "session.h"

namespace ce {
namespace {

bool Init(int, char**) {
  headless::LoadScript();
  return true;  // a bad script is reported by run, with the script-error code
}

void Shutdown() {}
void WindowChanged(HWND, WindowChange) {}
void Wake() {}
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
  d.monotonic_ms = MonotonicMs;
  d.local_wall_ms = LocalWallMs;
  d.sleep_ms = SleepMs;
  return d;
}

}  // namespace ce
