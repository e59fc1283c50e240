// One connection to the sound server for the whole process, on a libpulse threaded
// mainloop. Every use holds the mainloop lock (PulseLock); waits are bounded so that a
// server that is missing or stuck never blocks the caller for long.
#pragma once

#include <pulse/pulseaudio.h>

#include <functional>

namespace ce::audio {

// Holds the mainloop lock for its lifetime.
class PulseLock {
 public:
  PulseLock();
  ~PulseLock();
  PulseLock(const PulseLock&) = delete;
  PulseLock& operator=(const PulseLock&) = delete;

  // The ready context, connecting first when needed; null when no server answers.
  pa_context* Context();
  // Waits (lock released meanwhile) until `done` holds or `timeout_ms` passed; true when done.
  bool WaitFor(const std::function<bool()>& done, int timeout_ms);
  // Waits for an operation to finish and releases it; false on timeout (it is cancelled)
  // or when `op` is null (the call was refused).
  bool Finish(pa_operation* op, int timeout_ms);
};

// Wakes waiters; for use in callbacks that run on the mainloop thread.
void SignalWaiters();

// For the mainloop thread (or with the lock held), never waiting: the context when it is
// ready, else null; and a new connect begun when none is under way (one that has not
// settled within its bound is given up and begun again).
pa_context* ReadyContext();
void ConnectInBackground();
// The same from any thread, on a short-lived thread of its own that takes the lock (and
// starts the mainloop thread when needed), so the caller never waits.
void ConnectAhead();
// Calls `run` on the mainloop thread once, after `ms` milliseconds (with the lock held).
void RunAfter(int ms, void (*run)());

}  // namespace ce::audio
