// The process's sound-server connection.
#include "pulse_connection.h"

#include <errno.h>
#include <pulse/timeval.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "sound_libraries.h"

namespace ce::audio {
namespace {

constexpr int kConnectTimeoutMs = 2000;
// After a server let a connect time out, calls fail at once for a while instead of each
// blocking the caller again (a fade sets the volume several times a second).
constexpr auto kRetryAfterTimeout = std::chrono::seconds(10);
std::chrono::steady_clock::time_point g_noRetryBefore;

pa_threaded_mainloop* g_loop = nullptr;
pa_context* g_context = nullptr;
// When the connect under way (g_context not yet ready) is given up.
std::chrono::steady_clock::time_point g_connectDeadline;

// Created once and never freed: the mainloop thread lives as long as the process. None
// without libpulse: every call then finds no server.
pa_threaded_mainloop* Loop() {
  static pa_threaded_mainloop* loop = [] {
    if (!SoundLibrariesLoaded()) return static_cast<pa_threaded_mainloop*>(nullptr);
    pa_threaded_mainloop* l = lib::pa_threaded_mainloop_new();
    if (l && lib::pa_threaded_mainloop_start(l) < 0) {
      lib::pa_threaded_mainloop_free(l);
      l = nullptr;
    }
    g_loop = l;
    return l;
  }();
  return loop;
}

void OnContextState(pa_context*, void*) { SignalWaiters(); }

void DropContext() {
  if (!g_context) return;
  lib::pa_context_set_state_callback(g_context, nullptr, nullptr);
  lib::pa_context_disconnect(g_context);
  lib::pa_context_unref(g_context);
  g_context = nullptr;
}

bool Settled() {
  pa_context_state_t state = lib::pa_context_get_state(g_context);
  return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
}

// A connect begun and not yet settled, still within its bound.
bool Connecting() {
  return g_context && !Settled() && std::chrono::steady_clock::now() < g_connectDeadline;
}

// Begins a connect in place of a context that failed or was given up; false when none
// could be begun.
bool BeginConnect() {
  DropContext();
  g_context = lib::pa_context_new(lib::pa_threaded_mainloop_get_api(g_loop), program_invocation_short_name);
  if (!g_context) return false;
  lib::pa_context_set_state_callback(g_context, OnContextState, nullptr);
  if (lib::pa_context_connect(g_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    DropContext();
    return false;
  }
  g_connectDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
  return true;
}

struct Deferred {
  void (*run)();
};

void OnDeferred(pa_mainloop_api* api, pa_time_event* event, const struct timeval*, void* userdata) {
  auto* deferred = static_cast<Deferred*>(userdata);
  api->time_free(event);
  deferred->run();
  delete deferred;
}

}  // namespace

void SignalWaiters() {
  if (g_loop) lib::pa_threaded_mainloop_signal(g_loop, 0);
}

PulseLock::PulseLock() {
  if (Loop()) lib::pa_threaded_mainloop_lock(g_loop);
}

PulseLock::~PulseLock() {
  if (g_loop) lib::pa_threaded_mainloop_unlock(g_loop);
}

bool PulseLock::WaitFor(const std::function<bool()>& done, int timeout_ms) {
  if (!g_loop) return done();
  // The mainloop's own wait has no timeout: poll in short sleeps with the lock released.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    lib::pa_threaded_mainloop_unlock(g_loop);
    struct timespec pause = {0, 2 * 1000 * 1000};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
    lib::pa_threaded_mainloop_lock(g_loop);
  }
  return true;
}

bool PulseLock::Finish(pa_operation* op, int timeout_ms) {
  if (!op) return false;
  const bool done = WaitFor([op] { return lib::pa_operation_get_state(op) != PA_OPERATION_RUNNING; }, timeout_ms);
  if (!done) lib::pa_operation_cancel(op);
  const bool ok = done && lib::pa_operation_get_state(op) == PA_OPERATION_DONE;
  lib::pa_operation_unref(op);
  return ok;
}

pa_context* PulseLock::Context() {
  if (!g_loop) return nullptr;
  if (g_context && lib::pa_context_get_state(g_context) == PA_CONTEXT_READY) return g_context;
  if (std::chrono::steady_clock::now() < g_noRetryBefore) return nullptr;
  // A context that failed (server gone or restarted) is replaced by a new attempt; one
  // begun in the background is waited for, within what is left of its bound.
  if (!Connecting() && !BeginConnect()) return nullptr;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(g_connectDeadline -
                                                                         std::chrono::steady_clock::now());
  if (!WaitFor(Settled, static_cast<int>(std::max<int64_t>(left.count(), 0)))) {
    g_noRetryBefore = std::chrono::steady_clock::now() + kRetryAfterTimeout;
    DropContext();
    return nullptr;
  }
  if (lib::pa_context_get_state(g_context) != PA_CONTEXT_READY) {
    DropContext();
    return nullptr;
  }
  return g_context;
}

pa_context* ReadyContext() {
  return g_context && lib::pa_context_get_state(g_context) == PA_CONTEXT_READY ? g_context : nullptr;
}

void ConnectInBackground() {
  if (!g_loop || ReadyContext() || Connecting()) return;
  BeginConnect();
}

void ConnectAhead() {
  // Loading the sound libraries, starting the mainloop and a new context (which reads the
  // client's configuration): none of that on the caller's (the UI's) thread.
  std::thread([] {
    PulseLock lock;
    ConnectInBackground();
  }).detach();
}

void RunAfter(int ms, void (*run)()) {
  if (!g_loop) return;
  pa_mainloop_api* api = lib::pa_threaded_mainloop_get_api(g_loop);
  // The mainloop takes the wall-clock time as a delay from now, on its monotonic clock.
  struct timeval when;
  lib::pa_timeval_add(lib::pa_gettimeofday(&when), static_cast<pa_usec_t>(ms) * PA_USEC_PER_MSEC);
  auto* deferred = new Deferred{run};
  if (!api->time_new(api, &when, OnDeferred, deferred)) delete deferred;
}

}  // namespace ce::audio
