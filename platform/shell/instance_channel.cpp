// Talking to a running instance over its socket, without the window manager: used by a
// second start of the program and by the run-at-time service, which delivers a due
// wake-up to the running program itself.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ce_instance.h"

namespace ce::instance {
namespace {

std::string& OwnSocket() {
  static std::string path;
  return path;
}

}  // namespace

namespace {

bool AddressOf(const std::string& socketPath, sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  if (socketPath.empty() || socketPath.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  return true;
}

}  // namespace

int ConnectToInstance(const std::string& socketPath) {
  sockaddr_un address;
  if (!AddressOf(socketPath, address)) return -1;
  int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || !PeerIsOurUser(fd)) {
    close(fd);
    return -1;
  }
  return fd;
}

ConnectOutcome TryConnectToInstance(const std::string& socketPath, int& fd) {
  fd = -1;
  sockaddr_un address;
  if (!AddressOf(socketPath, address)) return ConnectOutcome::NoListener;
  int s = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (s < 0) return ConnectOutcome::NoListener;
  if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    // A local socket's connect does not go on in the background: EAGAIN is a full queue.
    const bool full = errno == EAGAIN;
    close(s);
    return full ? ConnectOutcome::QueueFull : ConnectOutcome::NoListener;
  }
  if (!PeerIsOurUser(s)) {
    close(s);
    return ConnectOutcome::NoListener;
  }
  fd = s;
  return ConnectOutcome::Connected;
}

bool SendRequest(int fd, const Request& request) {
  return send(fd, &request, sizeof request, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof request);
}

ReplyState TakeReply(int fd, Reply& reply) {
  Reply answer;
  ssize_t n = recv(fd, &answer, sizeof answer, MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return ReplyState::Pending;
  if (n != static_cast<ssize_t>(sizeof answer) || answer.magic != kRecordMagic) return ReplyState::Broken;
  reply = answer;
  return ReplyState::Received;
}

ExchangeOutcome ExchangeWithInstance(int fd, const Request& request, Reply& reply, int patienceMs) {
  if (!SendRequest(fd, request)) return ExchangeOutcome::NotSent;
  pollfd wait{fd, POLLIN, 0};
  int rc;
  while ((rc = poll(&wait, 1, patienceMs)) < 0 && errno == EINTR) {
  }
  if (rc <= 0) return ExchangeOutcome::NoAnswer;
  return TakeReply(fd, reply) == ReplyState::Received ? ExchangeOutcome::Answered : ExchangeOutcome::NoAnswer;
}

void SetOwnInstanceSocket(const std::string& socketPath) { OwnSocket() = socketPath; }

const std::string& OwnInstanceSocket() { return OwnSocket(); }

}  // namespace ce::instance
