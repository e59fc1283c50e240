// The running instance's side: listen on the class and title's socket, on the UI thread
// through the window manager's descriptor watch, and answer the requests of later starts.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "../ce_modules.h"
#include "ce_instance.h"
#include "cestring.h"

namespace ce::instance {
namespace {

struct Published {
  HWND hwnd = nullptr;
  std::string socketPath;
  std::string lockPath;
  int listenFd = -1;
  std::vector<int> connections;
};

std::vector<Published>& PublishedWindows() {
  static std::vector<Published> published;
  return published;
}

Published* FindPublished(HWND hwnd) {
  for (Published& p : PublishedWindows())
    if (p.hwnd == hwnd) return &p;
  return nullptr;
}

void CloseConnection(HWND hwnd, int fd) {
  UnwatchDescriptor(fd);
  close(fd);
  if (Published* p = FindPublished(hwnd)) std::erase(p->connections, fd);
}

Reply Answer(HWND hwnd, const Request& request) {
  Reply reply;
  if (request.kind == kForeground) {
    reply.handled = 1;
    reply.result = SetForegroundWindow(hwnd);
  } else if (request.kind == kMessage && request.msg >= WM_USER && request.msg <= 0xFFFF) {
    // Only private messages: a system message from outside could carry a pointer in its
    // parameters, or end the program.
    reply.handled = 1;
    reply.result = SendMessageW(hwnd, request.msg, static_cast<WPARAM>(request.wParam),
                                static_cast<LPARAM>(request.lParam));
  }
  return reply;
}

void ServeConnection(HWND hwnd, int fd) {
  Request request;
  ssize_t n = recv(fd, &request, sizeof request, MSG_DONTWAIT | MSG_TRUNC);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
  // The peer left, or sent something that is not one of our records.
  if (n != static_cast<ssize_t>(sizeof request) || request.magic != kRecordMagic) {
    CloseConnection(hwnd, fd);
    return;
  }
  Reply reply = Answer(hwnd, request);
  if (send(fd, &reply, sizeof reply, MSG_NOSIGNAL | MSG_DONTWAIT) != static_cast<ssize_t>(sizeof reply))
    CloseConnection(hwnd, fd);
}

void AcceptConnections(HWND hwnd, int listenFd) {
  for (;;) {
    int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    Published* p = FindPublished(hwnd);
    if (!p || !PeerIsOurUser(fd)) {
      close(fd);
      continue;
    }
    p->connections.push_back(fd);
    WatchDescriptor(fd, [hwnd, fd] { ServeConnection(hwnd, fd); });
  }
}

int Listen(const std::string& socketPath) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (socketPath.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  // We hold the lock, so a socket file still there was left by an instance that died.
  unlink(socketPath.c_str());
  mode_t old = umask(077);
  bool ok = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd, 16) == 0;
  umask(old);
  if (!ok) {
    close(fd);
    return -1;
  }
  return fd;
}

void PublishInstance(HWND hwnd, LPCWSTR className, LPCWSTR title) {
  if (!hwnd || !className || !title || FindPublished(hwnd)) return;
  std::string folder = InstanceFolder();
  if (folder.empty()) return;
  std::string base = InstanceBaseName(ce_utf16_to_utf8(className), ce_utf16_to_utf8(title));
  Published p;
  p.hwnd = hwnd;
  p.socketPath = InstanceSocketPath(folder, base);
  p.lockPath = InstanceLockPath(folder, base);
  // Another instance holds the lock (it did not answer our start in time): its socket
  // is not ours to replace.
  if (ClaimInstanceLock(p.lockPath) != LockState::Ours) return;
  p.listenFd = Listen(p.socketPath);
  if (p.listenFd < 0) return;
  int listenFd = p.listenFd;
  SetOwnInstanceSocket(p.socketPath);
  PublishedWindows().push_back(std::move(p));
  WatchDescriptor(listenFd, [hwnd, listenFd] { AcceptConnections(hwnd, listenFd); });
}

void UnpublishInstance(HWND hwnd) {
  Published* p = FindPublished(hwnd);
  if (!p) return;
  for (int fd : p->connections) {
    UnwatchDescriptor(fd);
    close(fd);
  }
  UnwatchDescriptor(p->listenFd);
  close(p->listenFd);
  unlink(p->socketPath.c_str());
  if (OwnInstanceSocket() == p->socketPath) SetOwnInstanceSocket({});
  ReleaseInstanceLock(p->lockPath);
  std::erase_if(PublishedWindows(), [hwnd](const Published& q) { return q.hwnd == hwnd; });
}

}  // namespace

void FillInstanceServer(ServiceOps& services) {
  services.publish_instance = PublishInstance;
  services.unpublish_instance = UnpublishInstance;
}

}  // namespace ce::instance

namespace ce {

void FillInstanceServices(ServiceOps& services) {
  instance::FillInstanceClient(services);
  instance::FillInstanceServer(services);
}

}  // namespace ce
