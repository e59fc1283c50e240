// Ending the wait at a real instant on the real clocks: one timer on CLOCK_REALTIME, armed
// for the earliest timer set on a real instant and watched like any other descriptor, so
// every wait that serves the watched descriptors ends there, also after the machine slept
// (the monotonic deadline stood still meanwhile) or the clock was set.
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>

#include "wm_internal.h"

namespace ce {
namespace {

int g_timerFd = -1;
int64_t g_armedUtcMs = -1;

void Arm() {
  itimerspec due{};  // all zero: disarmed
  if (g_armedUtcMs >= 0) {
    due.it_value.tv_sec = time_t(g_armedUtcMs / 1000);
    due.it_value.tv_nsec = long(g_armedUtcMs % 1000) * 1000000L;
    if (due.it_value.tv_sec == 0 && due.it_value.tv_nsec == 0) due.it_value.tv_nsec = 1;
  }
  // Cancel-on-set: a set clock ends the wait too, and the core reckons its timers again.
  timerfd_settime(g_timerFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &due, nullptr);
}

// The instant came, or the clock was set (which disarms the timer: armed again). Either
// way the wait returns and the core looks at its timers.
void TimerReadable() {
  uint64_t expirations = 0;
  if (read(g_timerFd, &expirations, sizeof expirations) < 0 && errno == ECANCELED) Arm();
}

}  // namespace

void WakeAtRealInstant(int64_t utcMs) {
  if (g_timerFd < 0) {
    if (utcMs < 0) return;
    // Without it the wait's monotonic deadline still serves, as long as the machine is awake.
    g_timerFd = timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK);
    if (g_timerFd < 0) return;
    WatchDescriptor(g_timerFd, TimerReadable);
  }
  g_armedUtcMs = utcMs;
  Arm();
}

}  // namespace ce
