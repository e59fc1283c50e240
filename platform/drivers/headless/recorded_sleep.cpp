// The locks are recorded as the calls logind sees ("Inhibit WHAT MODE") and the closing of
// their descriptors ("close WHAT MODE"); the order of the suspend's steps is the real
// service's (platform/shell/sleep_inhibitors.cpp).
#include "recorded_sleep.h"

#include "session.h"

namespace ce::headless {
namespace {

// Per process, as the real locks are: a cold start begins without any.
bool g_watching = false;
bool g_delayHeld = false;

void TakeDelayLock() {
  TheSession().Record("Inhibit sleep delay");
  g_delayHeld = true;
}

void CloseDelayLock() {
  if (!g_delayHeld) return;
  TheSession().Record("close sleep delay");
  g_delayHeld = false;
}

void RecordKeepSystemAwake(bool hold) {
  TheSession().Record(hold ? "Inhibit sleep:idle block" : "close sleep:idle block");
}

void RecordWatchSystemSleep(bool watch) {
  g_watching = watch;
  if (watch) TakeDelayLock();
  else CloseDelayLock();
}

}  // namespace

void FillRecordedSleep(ServiceOps& services) {
  services.keep_system_awake = RecordKeepSystemAwake;
  services.watch_system_sleep = RecordWatchSystemSleep;
}

void CloseLocksAtProcessEnd() {
  g_watching = false;
  CloseDelayLock();
}

Outcome RunSleepCommand(const ScriptCommand& cmd, bool running) {
  const bool suspending = cmd.kind == CommandKind::Suspend;
  TheSession().Record(suspending ? "PrepareForSleep true" : "PrepareForSleep false");
  if (!running || !g_watching) return Continued();
  if (suspending) {
    SystemSuspending();
    CloseDelayLock();
  } else {
    TakeDelayLock();
    SystemResumed();
  }
  return InputDelivered();
}

}  // namespace ce::headless
