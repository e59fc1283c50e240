// The layer's handles of started programs. A handle is the only way to end a program, and
// only one the layer started: the signal goes to the process group that start leads (the
// player and whatever it runs for the sound, such as the desktop's opener), and only while
// the leader has not been reaped, so an unrelated process is never hit.
#include "launched_processes.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <mutex>
#include <thread>

#include "shell_services.h"

namespace ce::shell {
namespace {

struct Launched {
  pid_t pid = 0;
  bool ended = false;   // the leader has ended and waits, unreaped, for the handle's close
  bool closed = false;  // the handle is gone: reap as soon as it ends
  bool lost = false;    // no longer ours to wait for (reaped elsewhere): never signalled
};

std::mutex g_lock;

void Reap(pid_t pid) {
  int status;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// Waits for the leader's end without reaping it; reaps it only once the handle is closed.
void Watch(Launched* launched) {
  siginfo_t info{};
  int result;
  while ((result = waitid(P_PID, static_cast<id_t>(launched->pid), &info, WEXITED | WNOWAIT)) < 0 && errno == EINTR) {
  }
  std::lock_guard<std::mutex> hold(g_lock);
  launched->ended = true;
  launched->lost = result < 0;
  if (!launched->closed) return;
  if (!launched->lost) Reap(launched->pid);
  delete launched;
}

BOOL TerminateLaunched(HANDLE process, UINT) {
  if (!process) return FALSE;
  auto* launched = static_cast<Launched*>(process);
  std::lock_guard<std::mutex> hold(g_lock);
  if (launched->lost) return FALSE;
  // The group lives on while any of its members does, even after its leader ended.
  return killpg(launched->pid, SIGTERM) == 0 || errno == ESRCH ? TRUE : FALSE;
}

BOOL CloseLaunched(HANDLE process) {
  if (!process) return FALSE;
  auto* launched = static_cast<Launched*>(process);
  std::lock_guard<std::mutex> hold(g_lock);
  launched->closed = true;
  if (launched->ended) {
    if (!launched->lost) Reap(launched->pid);
    delete launched;
  }
  return TRUE;
}

}  // namespace

HANDLE KeepLaunched(pid_t pid) {
  auto* launched = new Launched;
  launched->pid = pid;
  std::thread(Watch, launched).detach();
  return launched;
}

void FillLaunchedProcesses(ServiceOps& services) {
  services.terminate_process = TerminateLaunched;
  services.close_handle = CloseLaunched;
}

}  // namespace ce::shell
