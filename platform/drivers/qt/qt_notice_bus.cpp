// The notification server's calls and signals on a thread of their own. The UI thread
// only posts requests here and takes answers back as queued calls, so no wait on the bus
// (a stopped daemon holds the first connection for D-Bus's whole timeout) ever reaches
// the window.
#include "qt_notice_bus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QThread>

#include <atomic>
#include <limits>
#include <mutex>

namespace ce::qt {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

using Answer = std::function<void(const QDBusMessage&)>;

// A stopped daemon still delivers a call once it goes on, and the server shows the notice:
// its answer, the id to withdraw, is awaited as long as that takes (D-Bus's infinite).
constexpr int kAsLongAsItTakes = std::numeric_limits<int>::max();

// Lives on the bus thread.
class NoticeBus : public QObject {
  Q_OBJECT

 public:
  void Send(const QDBusMessage& call, const Answer& answered);

 public slots:
  void Heard(const QDBusMessage& signal);

 private:
  bool Connected();

  bool tried_ = false;
  bool connected_ = false;
  QString server_;  // the unique name that answered our calls: the only sender heard
};

// The UI thread's receiver of answers; gone (null) once the application ends, under the
// lock, so the bus thread never posts to a destroyed object.
std::mutex g_deskLock;
QObject* g_desk = nullptr;
QThread* g_thread = nullptr;
NoticeBus* g_bus = nullptr;
std::atomic<bool> g_noBus{false};

void HandToUiThread(std::function<void()> work) {
  std::lock_guard<std::mutex> lock(g_deskLock);
  if (g_desk) QMetaObject::invokeMethod(g_desk, std::move(work), Qt::QueuedConnection);
}

// The first use connects and subscribes before any call goes out, so no signal of a
// notice shown is missed. The subscription names no service: for a well-known name QtDBus
// asks the bus for its owner and waits, and after a stop longer than that wait it would
// drop every signal of the server; the sender is checked here instead (Heard).
bool NoticeBus::Connected() {
  if (tried_) return connected_;
  tried_ = true;
  QDBusConnection bus = QDBusConnection::sessionBus();
  connected_ = bus.isConnected();
  if (connected_) {
    for (const char* name : {"ActionInvoked", "ActivationToken", "NotificationClosed"})
      bus.connect(QString(), kPath, kInterface, QString::fromLatin1(name), this, SLOT(Heard(QDBusMessage)));
  }
  g_noBus = !connected_;
  return connected_;
}

void NoticeBus::Send(const QDBusMessage& call, const Answer& answered) {
  if (!Connected()) {
    const QDBusMessage error =
        QDBusMessage::createError(QStringLiteral("org.freedesktop.DBus.Error.Disconnected"), QStringLiteral("no session bus"));
    if (answered) HandToUiThread([answered, error] { answered(error); });
    return;
  }
  if (!answered) {
    QDBusConnection::sessionBus().send(call);  // nothing kept waiting for an answer
    return;
  }
  auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, kAsLongAsItTakes), this);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, answered](QDBusPendingCallWatcher* w) {
    w->deleteLater();
    const QDBusMessage reply = w->reply();
    if (reply.type() == QDBusMessage::ReplyMessage) server_ = reply.service();
    HandToUiThread([answered, reply] { answered(reply); });
  });
}

// Only the server that answered our calls speaks for our notices: its answer comes before
// any signal of the notice it names.
void NoticeBus::Heard(const QDBusMessage& signal) {
  if (server_.isEmpty() || signal.service() != server_) return;
  HandToUiThread([signal] { HearNotificationServer(signal); });
}

NoticeBus* StartedBus() {
  if (g_bus) return g_bus;
  {
    std::lock_guard<std::mutex> lock(g_deskLock);
    g_desk = new QObject;
  }
  g_thread = new QThread;
  g_thread->setObjectName(QStringLiteral("notices"));
  g_bus = new NoticeBus;
  g_bus->moveToThread(g_thread);
  g_thread->start();
  return g_bus;
}

}  // namespace

QDBusMessage NotificationServerCall(const QString& method) {
  return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

void CallNotificationServer(const QDBusMessage& call, std::function<void(const QDBusMessage&)> answered) {
  NoticeBus* bus = StartedBus();
  QMetaObject::invokeMethod(
      bus, [bus, call, answered = std::move(answered)] { bus->Send(call, answered); }, Qt::QueuedConnection);
}

bool NoSessionBus() { return g_noBus; }

void StopNotificationBus() {
  if (!g_thread) return;
  {
    std::lock_guard<std::mutex> lock(g_deskLock);
    delete g_desk;
    g_desk = nullptr;
  }
  g_thread->quit();
  // An idle thread ends at once; one held by a stopped bus is left to the process's end.
  if (!g_thread->wait(QDeadlineTimer(200))) return;
  delete g_bus;
  delete g_thread;
  g_bus = nullptr;
  g_thread = nullptr;
}

}  // namespace ce::qt

#include "qt_notice_bus.moc"
