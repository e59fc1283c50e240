// Delivering a due wake-up to the program's running instance. It saves the second start's
// exec and display connection, which the alarm would wait for.
#include "runat_delivery.h"

#include <time.h>
#include <unistd.h>

#include <utility>

#include "ce_instance.h"
#include "runat_handshake.h"

namespace ce::runat {
namespace {

// A program answers at once; one that does not answer within this, from the first
// attempt to connect to the answer to the wake-up, is taken as frozen.
constexpr int64_t kDeliveryPatienceMs = 5000;
// How often a full queue is tried again.
constexpr int64_t kConnectRetryMs = 20;

}  // namespace

int64_t MonotonicNowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

InstanceDelivery::InstanceDelivery(std::string socketPath, int64_t nowMs)
    : socketPath_(std::move(socketPath)), deadlineMs_(nowMs + kDeliveryPatienceMs), nextTryMs_(nowMs) {}

InstanceDelivery::~InstanceDelivery() {
  if (fd_ >= 0) close(fd_);
}

int64_t InstanceDelivery::NextLookMs() const {
  return stage_ == Stage::Connecting && nextTryMs_ < deadlineMs_ ? nextTryMs_ : deadlineMs_;
}

std::optional<Delivery> InstanceDelivery::Fail(Delivery outcome, const char* why) {
  failure_ = why;
  return outcome;
}

std::optional<Delivery> InstanceDelivery::Advance(int64_t nowMs) {
  const bool late = nowMs >= deadlineMs_;
  if (stage_ == Stage::Connecting) {
    switch (instance::TryConnectToInstance(socketPath_, fd_)) {
      case instance::ConnectOutcome::NoListener: return Delivery::NoInstance;
      case instance::ConnectOutcome::QueueFull:
        if (late) return Fail(Delivery::NotTaken, "its queue stayed full");
        nextTryMs_ = nowMs + kConnectRetryMs;
        return std::nullopt;
      case instance::ConnectOutcome::Connected: break;
    }
    instance::Request forward;
    forward.kind = instance::kForeground;
    if (!instance::SendRequest(fd_, forward)) return Delivery::NoInstance;
    stage_ = Stage::AwaitingForeground;
  }
  instance::Reply reply;
  if (stage_ == Stage::AwaitingForeground) {
    switch (instance::TakeReply(fd_, reply)) {
      // Nothing was handled until the wake-up was sent: an instance that left meanwhile
      // is started again.
      case instance::ReplyState::Broken: return Delivery::NoInstance;
      case instance::ReplyState::Pending:
        if (late) return Fail(Delivery::NotTaken, "it did not answer");
        return std::nullopt;
      case instance::ReplyState::Received: break;
    }
    instance::Request wake;
    wake.kind = instance::kMessage;
    wake.msg = WM_APPRUNATTIME;
    if (!instance::SendRequest(fd_, wake)) return Delivery::NoInstance;
    stage_ = Stage::AwaitingWakeUp;
  }
  switch (instance::TakeReply(fd_, reply)) {
    // It has the message, or died holding it; a second copy would be a second alarm.
    case instance::ReplyState::Broken: return Fail(Delivery::Unanswered, "it took the wake-up but did not answer");
    case instance::ReplyState::Pending:
      if (late) return Fail(Delivery::Unanswered, "it took the wake-up but did not answer");
      return std::nullopt;
    case instance::ReplyState::Received: break;
  }
  return reply.handled ? Delivery::Delivered : Fail(Delivery::Unanswered, "it refused the wake-up");
}

}  // namespace ce::runat
