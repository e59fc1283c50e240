// Handing a due entry to its program when it already runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ce::runat {

enum class Delivery {
  Delivered,   // the running instance handled the wake-up
  Unanswered,  // it was sent, but no answer came in time (not sent again: it may still act on it)
  NotTaken,    // an instance is there but did not take the wake-up in time: start the program
  NoInstance,  // nothing listens at the entry's instance socket: start the program
};

// One delivery in flight, as a second start of the program would make it: the same
// records over the same socket, the same check of the peer, the same two requests (come
// forward, then the wake-up message). It never waits itself: the service waits on fd()
// until NextLookMs() and calls Advance, and each delivery has its own deadline, so an
// instance that does not answer holds back no other entry. Times are monotonic ms.
class InstanceDelivery {
 public:
  InstanceDelivery(std::string socketPath, int64_t nowMs);
  ~InstanceDelivery();
  InstanceDelivery(const InstanceDelivery&) = delete;
  InstanceDelivery& operator=(const InstanceDelivery&) = delete;

  // The socket to wait on for an answer (-1 while not connected), and when to look again
  // in any case.
  int fd() const { return fd_; }
  int64_t NextLookMs() const;
  // Moves on as far as it can now; the outcome once there is one.
  std::optional<Delivery> Advance(int64_t nowMs);
  // Why it was not delivered, for a person.
  const std::string& failure() const { return failure_; }

 private:
  enum class Stage { Connecting, AwaitingForeground, AwaitingWakeUp };
  std::optional<Delivery> Fail(Delivery outcome, const char* why);

  std::string socketPath_;
  int fd_ = -1;
  Stage stage_ = Stage::Connecting;
  int64_t deadlineMs_;
  int64_t nextTryMs_;
  std::string failure_;
};

// The monotonic clock the deliveries count in.
int64_t MonotonicNowMs();

}  // namespace ce::runat
