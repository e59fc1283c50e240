// The second start's side: find the running instance of a class and title and talk to
// it through a proxy window handle.
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../ce_modules.h"
#include "ce_instance.h"
#include "cestring.h"

namespace ce::instance {
namespace {

// How long a start waits quietly for an instance that holds the lock but is not listening
// yet (it is still creating its window; it then says that it waits, and waits on while
// the holder lives), and for an answer to a forwarded message.
constexpr int64_t kConnectPatienceMs = 5000;
constexpr int kConnectRetryMs = 10;
constexpr int kAnswerPatienceMs = 30000;

// Proxy handles are far from the window manager's own and keep the low two bits free.
constexpr uintptr_t kProxyBase = 0x7e000000;

struct Proxy {
  HWND hwnd;
  int fd;
};

std::vector<Proxy>& Proxies() {
  static std::vector<Proxy> proxies;
  return proxies;
}

int64_t MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

const Proxy* FindProxy(HWND hwnd) {
  // SetForegroundWindow's callers may set bit 0 of the handle.
  uintptr_t value = reinterpret_cast<uintptr_t>(hwnd) & ~uintptr_t{3};
  for (const Proxy& p : Proxies())
    if (reinterpret_cast<uintptr_t>(p.hwnd) == value) return &p;
  return nullptr;
}

// Sends one request and waits for its answer. False when the instance is gone, does
// not answer in time, or answers something that is not a reply.
bool Exchange(int fd, const Request& request, Reply& reply) {
  return ExchangeWithInstance(fd, request, reply, kAnswerPatienceMs) == ExchangeOutcome::Answered;
}

HWND FindInstance(LPCWSTR className, LPCWSTR title) {
  if (!className || !title) return nullptr;
  std::string folder = InstanceFolder();
  if (folder.empty()) {
    // Without the lock a second start could not tell a running instance from none, and
    // would become a second instance with a second window.
    std::fprintf(stderr, "%s: %s; not started\n", ce_utf16_to_utf8(title).c_str(), NoInstanceFolderReason().c_str());
    std::fflush(stderr);
    std::exit(1);
  }
  std::string base = InstanceBaseName(ce_utf16_to_utf8(className), ce_utf16_to_utf8(title));
  std::string lockPath = InstanceLockPath(folder, base);
  std::string socketPath = InstanceSocketPath(folder, base);

  int64_t deadline = MonotonicMs() + kConnectPatienceMs;
  bool toldWaiting = false;
  for (;;) {
    // The lock free means nobody runs: it is now ours, and so is the instance.
    LockState lock = ClaimInstanceLock(lockPath);
    if (lock == LockState::Ours) return nullptr;
    int fd = ConnectToInstance(socketPath);
    if (fd >= 0) {
      HWND proxy = reinterpret_cast<HWND>(kProxyBase + 4 * (Proxies().size() + 1));
      Proxies().push_back({proxy, fd});
      return proxy;
    }
    if (lock == LockState::Unavailable) {
      std::fprintf(stderr, "%s: another instance holds %s but does not answer\n",
                   ce_utf16_to_utf8(title).c_str(), lockPath.c_str());
      return nullptr;
    }
    // A held lock is a live process (the lock goes with it): becoming a second whole
    // instance beside it would make two windows and two writers, so wait for it.
    if (lock == LockState::HeldElsewhere && MonotonicMs() >= deadline && !toldWaiting) {
      toldWaiting = true;
      std::fprintf(stderr, "%s: waiting for the running instance (it holds %s) to answer\n",
                   ce_utf16_to_utf8(title).c_str(), lockPath.c_str());
    }
    timespec pause{0, kConnectRetryMs * 1000000L};
    nanosleep(&pause, nullptr);
  }
}

LRESULT SendToInstance(HWND proxy, UINT msg, WPARAM wParam, LPARAM lParam) {
  const Proxy* p = FindProxy(proxy);
  if (!p) return 0;
  Request request;
  request.kind = kMessage;
  request.msg = msg;
  request.wParam = wParam;
  request.lParam = lParam;
  Reply reply;
  return Exchange(p->fd, request, reply) ? static_cast<LRESULT>(reply.result) : 0;
}

BOOL ForegroundInstance(HWND proxy) {
  const Proxy* p = FindProxy(proxy);
  if (!p) return FALSE;
  Request request;
  request.kind = kForeground;
  Reply reply;
  return Exchange(p->fd, request, reply) && reply.handled && reply.result ? TRUE : FALSE;
}

}  // namespace

void FillInstanceClient(ServiceOps& services) {
  services.find_instance = FindInstance;
  services.send_to_instance = SendToInstance;
  services.foreground_instance = ForegroundInstance;
}

}  // namespace ce::instance
