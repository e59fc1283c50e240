// Waiting on Qt's event loop with deadline, descriptors and wake-up, and serving the core
// from the loops Qt runs on its own.
#include "qt_event_wait.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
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
bool g_deadlineReached = false;
// Qt's loop level at each wait in progress, innermost last.
std::vector<int> g_waitLevels;
bool g_serveQueued = false;
// A nested loop saw the quit and left it for the program's loop: nothing more to serve.
bool g_quitLeft = false;
QPointer<QTimer> g_deadlineTimer;

// A loop that Qt runs by itself (a menu's, a drag's) holds control while the wait below
// it cannot return: then nothing but this file serves the core's timers and descriptors.
bool InsideNestedLoop() {
  const int level = QThread::currentThread()->loopLevel();
  return level > (g_waitLevels.empty() ? 0 : g_waitLevels.back());
}

void QueueServe();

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
        if (InsideNestedLoop()) QueueServe();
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

// One timer on the core's next deadline, kept over nested loops; the app owns it.
QTimer* DeadlineTimer() {
  if (!g_deadlineTimer) {
    g_deadlineTimer = new QTimer(QCoreApplication::instance());
    g_deadlineTimer->setSingleShot(true);
    g_deadlineTimer->setTimerType(Qt::PreciseTimer);
    // The timer's own word counts: it may fire a fraction of a millisecond early.
    QObject::connect(g_deadlineTimer, &QTimer::timeout, [] {
      g_deadlineReached = true;
      if (InsideNestedLoop()) QueueServe();
    });
  }
  return g_deadlineTimer;
}

void ArmDeadline(int64_t deadlineMs) {
  QTimer* timer = DeadlineTimer();
  if (deadlineMs < 0) {
    timer->stop();
    return;
  }
  int64_t left = deadlineMs - Driver().monotonic_ms();
  timer->start(int(std::clamp<int64_t>(left, 0, 24 * 3600 * 1000)));
}

// The program is ending while a menu holds control: it closes, so that the loop below
// it returns and the program's own loop sees the quit.
void ClosePopups() {
  for (int left = 8; left > 0; --left) {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup) return;
    popup->close();
  }
}

// What the program's own loop would do: every posted message and due timer, in its order.
// A person's input stays queued for the wait below, which delivers it once Qt's loop has
// returned; a quit stays for the program's loop.
void DispatchWaitingMessages() {
  MSG msg{};
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      g_quitLeft = true;
      PostQuitMessage(int(msg.wParam));
      ClosePopups();
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Runs as a queued call, so that no notifier is dropped inside its own signal.
void ServeCoreInNestedLoop() {
  g_serveQueued = false;
  if (g_quitLeft || !InsideNestedLoop()) return;  // the wait below takes over
  DeliverReadable();
  DispatchWaitingMessages();
  // A signal ends the program: the menu closes as for a quit, and the loop below ends it
  // as Exit does.
  if (EndRequested()) ClosePopups();
  ShowPendingChanges();
  SyncNotifiers();
  ArmDeadline(NextTimerDueMs());
}

void QueueServe() {
  if (g_serveQueued) return;
  g_serveQueued = true;
  QMetaObject::invokeMethod(QCoreApplication::instance(), ServeCoreInNestedLoop, Qt::QueuedConnection);
}

}  // namespace

void WaitEvents(int64_t deadlineMs) {
  if (!QCoreApplication::instance()) return;
  ShowPendingChanges();
  SyncNotifiers();
  g_deadlineReached = false;
  g_quitLeft = false;
  ArmDeadline(deadlineMs);
  g_waitLevels.push_back(QThread::currentThread()->loopLevel());
  for (;;) {
    if (g_wakeRequested.exchange(false)) break;
    if (HasPendingInput()) {
      DeliverPendingInput();
      break;
    }
    if (DeliverReadable()) break;
    if (g_deadlineReached || DeadlinePassed(deadlineMs)) break;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  g_waitLevels.pop_back();
}

void Wake() {
  g_wakeRequested = true;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  if (QThread::currentThread() != app->thread()) {
    // Another thread: the core's thread looks whether a nested loop holds it.
    QMetaObject::invokeMethod(app, [] {
      if (InsideNestedLoop()) QueueServe();
    }, Qt::QueuedConnection);
  } else if (InsideNestedLoop()) {
    QueueServe();
  }
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(app->thread())) dispatcher->wakeUp();
}

void StopEventWait() {
  Notifiers().clear();
  g_readable.clear();
  delete g_deadlineTimer;
}

}  // namespace ce::qt
