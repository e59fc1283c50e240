// Delivering a due wake-up to the program's running instance, as a second start of it
// would: the same records over the same socket, the same check of the peer, the same two
// requests (come forward, then the wake-up message) and the same wait for the answer. It
// saves the second start's exec and display connection, which the alarm would wait for.
#include "runat_delivery.h"

#include <unistd.h>

#include <cstdio>

#include "ce_instance.h"

namespace ce::runat {
namespace {

// The programs' private message for a run-at-time start (WM_USER + 200).
constexpr uint32_t kRunAtTimeMessage = 1224;
// A program answers at once; one that hangs must not hold back the other programs' entries.
constexpr int kAnswerPatienceMs = 5000;

}  // namespace

Delivery DeliverToRunningInstance(const Entry& entry) {
  int fd = instance::ConnectToInstance(entry.instance);
  if (fd < 0) return Delivery::NoInstance;
  instance::Request forward;
  forward.kind = instance::kForeground;
  instance::Request wake;
  wake.kind = instance::kMessage;
  wake.msg = kRunAtTimeMessage;
  instance::Reply reply;
  // Nothing was handled until the wake-up was sent: an instance that left meanwhile is
  // started again.
  instance::ExchangeOutcome outcome =
      instance::ExchangeWithInstance(fd, forward, reply, kAnswerPatienceMs);
  if (outcome != instance::ExchangeOutcome::NotSent)
    outcome = instance::ExchangeWithInstance(fd, wake, reply, kAnswerPatienceMs);
  close(fd);
  switch (outcome) {
    case instance::ExchangeOutcome::NotSent: return Delivery::NoInstance;
    case instance::ExchangeOutcome::NoAnswer:
      // It has the message, or died holding it; a second copy would be a second alarm.
      std::fprintf(stderr, "quorlane-runat: %s did not answer its wake-up\n", entry.app.c_str());
      return Delivery::Unanswered;
    case instance::ExchangeOutcome::Answered: break;
  }
  return reply.handled ? Delivery::Delivered : Delivery::Unanswered;
}

}  // namespace ce::runat
