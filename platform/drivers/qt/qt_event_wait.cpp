// Waiting on Qt's event loop with deadline, descriptors and wake-up.
#include "qt_event_wait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include "ce_driver.h"
#include "qt_input.h"
#include "qt_mirror.h"

namespace ce::qt {
namespace {

std::atomic<bool> g_wakeRequested{false};
// Descriptors that became readable, handed to the core by the wait that sees them.
std::vector<int> g_readable;

std::map<int, std::unique_ptr<QSocketNotifier>>& Notifiers() {
  static std::map<int, std::unique_ptr<QSocketNotifier>> notifiers;
  return notifiers;
}

// One notifier per watched descriptor; a readable one is paused until the core has read
// it, so a level-triggered descriptor cannot spin the loop.
void SyncNotifiers() {
  std::vector<int> watched = WatchedDescriptors();
  auto& notifiers = Notifiers();
  for (auto it = notifiers.begin(); it != notifiers.end();) {
    if (std::find(watched.begin(), watched.end(), it->first) == watched.end()) it = notifiers.erase(it);
    else ++it;
  }
  for (int fd : watched) {
    auto& notifier = notifiers[fd];
    if (!notifier) {
      notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
      QObject::connect(notifier.get(), &QSocketNotifier::activated, [fd] {
        if (auto it = Notifiers().find(fd); it != Notifiers().end()) it->second->setEnabled(false);
        g_readable.push_back(fd);
      });
    }
    if (std::find(g_readable.begin(), g_readable.end(), fd) == g_readable.end()) notifier->setEnabled(true);
  }
}

bool DeliverReadable() {
  if (g_readable.empty()) return false;
  std::vector<int> ready;
  ready.swap(g_readable);
  for (int fd : ready) DescriptorReadable(fd);
  return true;
}

bool DeadlinePassed(int64_t deadlineMs) { return deadlineMs >= 0 && Driver().monotonic_ms() >= deadlineMs; }

}  // namespace

void WaitEvents(int64_t deadlineMs) {
  if (!QCoreApplication::instance()) return;
  ShowPendingChanges();
  SyncNotifiers();
  QTimer deadline;
  deadline.setSingleShot(true);
  deadline.setTimerType(Qt::PreciseTimer);
  // The timer's own word counts: it may fire a fraction of a millisecond early.
  bool timedOut = false;
  QObject::connect(&deadline, &QTimer::timeout, [&timedOut] { timedOut = true; });
  if (deadlineMs >= 0) {
    int64_t left = deadlineMs - Driver().monotonic_ms();
    deadline.start(int(std::clamp<int64_t>(left, 0, 24 * 3600 * 1000)));
  }
  for (;;) {
    if (g_wakeRequested.exchange(false)) return;
    if (HasPendingInput()) {
      DeliverPendingInput();
      return;
    }
    if (DeliverReadable()) return;
    if (timedOut || DeadlinePassed(deadlineMs)) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
}

void Wake() {
  g_wakeRequested = true;
  if (QCoreApplication* app = QCoreApplication::instance())
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(app->thread()))
      dispatcher->wakeUp();
}

void StopWatchingDescriptors() {
  Notifiers().clear();
  g_readable.clear();
}

}  // namespace ce::qt
