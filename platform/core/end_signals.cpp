// A session's end (SIGTERM, SIGHUP, SIGINT) ends the program as its Exit does. The handler
// only writes the signal's number to a pipe that the core's wait watches; everything else
// runs on the user-interface thread, between messages: the modal loops cancel themselves,
// innermost first, then the top-level windows are closed.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "wm_internal.h"

namespace ce {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Read by the handler: a lock-free atomic is safe there.
std::atomic<int> g_writeEnd{-1};
int g_readEnd = -1;
pid_t g_owner = 0;  // the process the pipe belongs to: a forked child makes its own

bool g_closeSent = false;
int g_modalLoops = 0;

void OnEndSignal(int signo) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(signo);
  const int fd = g_writeEnd.load();
  if (fd >= 0) (void)!write(fd, &byte, 1);
  errno = saved;
}

void TakeEndSignals() {
  unsigned char bytes[16];
  ssize_t n;
  while ((n = read(g_readEnd, bytes, sizeof bytes)) > 0) {
    // A second signal (a terminal's hang-up, then the session's TERM) changes nothing:
    // the ending already runs, and it is bounded.
    if (EndRequested()) continue;
    // Said nowhere: a session's end is no fault, and Exit says nothing either.
    SetEndSignal(bytes[0]);
  }
  // GetMessageW returns, so the loop that runs now sees the request.
  if (EndRequested()) PostMessageW(nullptr, WM_NULL, 0, 0);
}

}  // namespace

void WatchEndSignals() {
  if (g_owner == getpid()) return;
  if (g_readEnd >= 0) {
    UnwatchDescriptor(g_readEnd);
    close(g_readEnd);
    close(g_writeEnd.exchange(-1));
  }
  g_readEnd = -1;
  SetEndSignal(0);
  g_closeSent = false;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  g_readEnd = fds[0];
  g_writeEnd = fds[1];
  g_owner = getpid();
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  // Calls under way go on; the core's own wait (poll) returns and reads the pipe.
  action.sa_flags = SA_RESTART;
  for (int signo : kEndSignals) {
    // A signal ignored when we were started (nohup) stays ignored.
    struct sigaction old {};
    sigaction(signo, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;
    sigaction(signo, &action, nullptr);
  }
  WatchDescriptor(g_readEnd, TakeEndSignals);
}

ModalLoopScope::ModalLoopScope() { ++g_modalLoops; }
bool InModalLoop() { return g_modalLoops > 0; }
ModalLoopScope::~ModalLoopScope() { --g_modalLoops; }

void CloseWindowsAtEnd() {
  if (!EndRequested() || g_closeSent || g_modalLoops > 0 || !RunningModalDialogs().empty()) return;
  g_closeSent = true;
  // WM_CLOSE is what the frame's Exit path answers; a copy, since closing changes the list.
  bool posted = false;
  for (HWND hwnd : std::vector<HWND>(TopLevelList()))
    if (FindWindowRecord(hwnd)) posted = PostMessageW(hwnd, WM_CLOSE, 0, 0) || posted;
  // No window yet (the signal came during the start): nothing to close, the loop ends.
  if (!posted) PostQuitMessage(0);
}

}  // namespace ce
