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

int ConnectToInstance(const std::string& socketPath) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (socketPath.empty() || socketPath.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || !PeerIsOurUser(fd)) {
    close(fd);
    return -1;
  }
  return fd;
}

ExchangeOutcome ExchangeWithInstance(int fd, const Request& request, Reply& reply, int patienceMs) {
  if (send(fd, &request, sizeof request, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof request))
    return ExchangeOutcome::NotSent;
  pollfd wait{fd, POLLIN, 0};
  int rc;
  while ((rc = poll(&wait, 1, patienceMs)) < 0 && errno == EINTR) {
  }
  if (rc <= 0) return ExchangeOutcome::NoAnswer;
  Reply answer;
  ssize_t n = recv(fd, &answer, sizeof answer, 0);
  if (n != static_cast<ssize_t>(sizeof answer) || answer.magic != kRecordMagic) return ExchangeOutcome::NoAnswer;
  reply = answer;
  return ExchangeOutcome::Answered;
}

void SetOwnInstanceSocket(const std::string& socketPath) { OwnSocket() = socketPath; }

const std::string& OwnInstanceSocket() { return OwnSocket(); }

}  // namespace ce::instance
