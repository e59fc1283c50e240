// Alarm notifications through QtDBus: the calls are asynchronous, so a slow or missing
// server never holds the program up; replies and signals arrive on Qt's own event loop.
#include "qt_alarm_notice.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QApplication>
#include <QWidget>

#include <cinttypes>
#include <cstdio>
#include <map>

#include "ce_trace.h"
#include "ce_wm.h"
#include "qt_input.h"
#include "qt_mirror.h"
#include "qt_window_attention.h"

namespace ce::qt {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");

// The server's key of action `index` of a notice.
QString ActionKey(int index) { return QStringLiteral("action%1").arg(index); }

struct Notice {
  HWND sink = nullptr;
  int actionCommands[CE_NOTICE_ACTIONS] = {};
  uint serverId = 0;       // 0 until the server has answered
  bool withdrawn = false;  // withdrawn before the server answered
};

// The server's signals, heard once for the whole program.
class NoticeListener : public QObject {
  Q_OBJECT

 public slots:
  void ActionInvoked(uint id, const QString& action);
  void ActivationToken(uint id, const QString& token);
  void NotificationClosed(uint id, uint reason);
};

std::map<uintptr_t, Notice>& Notices() {
  static std::map<uintptr_t, Notice> notices;
  return notices;
}

uintptr_t Key(HWND sink) { return reinterpret_cast<uintptr_t>(sink) & ~uintptr_t(3); }

// The notices of alarms that ended unheard, by the server's id: choosing one brings its
// window up; each stays until the person closes it.
std::map<uint, HWND>& MissedNotices() {
  static std::map<uint, HWND> notices;
  return notices;
}

Notice* ByServerId(uint id) {
  for (auto& [key, notice] : Notices())
    if (notice.serverId == id && id != 0) return &notice;
  return nullptr;
}

QWidget* WindowOfSink(HWND sink) {
  HWND top = sink;
  while (top && !GetWindowInfo(top).topLevel) top = GetWindowInfo(top).parent;
  return top ? DesktopWindowOf(top) : nullptr;
}

void ReportOnce(const QString& why) {
  static bool reported = false;
  if (reported) return;
  reported = true;
  std::fprintf(stderr, "%s: no desktop notification shown: %s\n",
               qPrintable(QFileInfo(QCoreApplication::applicationFilePath()).fileName()), qPrintable(why));
  std::fflush(stderr);
}

QDBusConnection Bus() { return QDBusConnection::sessionBus(); }

void ListenOnce() {
  static NoticeListener* listener = nullptr;
  if (listener) return;
  listener = new NoticeListener;
  listener->setParent(qApp);
  Bus().connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), listener,
                SLOT(ActionInvoked(uint, QString)));
  Bus().connect(kService, kPath, kInterface, QStringLiteral("ActivationToken"), listener,
                SLOT(ActivationToken(uint, QString)));
  Bus().connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), listener,
                SLOT(NotificationClosed(uint, uint)));
}

void CloseOnServer(uint id) {
  QDBusMessage close = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
  close << id;
  Bus().asyncCall(close);
}

// Brings the window up. On Wayland only a token the server handed over lets a program
// activate its window; Qt's Wayland plugin takes it from XDG_ACTIVATION_TOKEN.
void BringUp(HWND sink, const QString& token) {
  QWidget* window = WindowOfSink(sink);
  if (!window) return;
  if (!token.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
  BringForward(window);
}

QString g_lastToken;

}  // namespace

void NoticeListener::ActionInvoked(uint id, const QString& action) {
  if (auto missed = MissedNotices().find(id); missed != MissedNotices().end()) {
    if (action == kDefaultAction) BringUp(missed->second, g_lastToken);
    g_lastToken.clear();
    return;
  }
  Notice* notice = ByServerId(id);
  if (!notice) return;
  HWND sink = notice->sink;
  CE_TRACE(Notify, "action %s invoked for window 0x%" PRIxPTR, TraceQuoted(action.toStdString()).c_str(),
           reinterpret_cast<uintptr_t>(sink));
  if (action == kDefaultAction) BringUp(sink, g_lastToken);
  for (int i = 0; i < CE_NOTICE_ACTIONS; ++i)
    if (action == ActionKey(i) && notice->actionCommands[i]) QueueCommand(sink, notice->actionCommands[i]);
  g_lastToken.clear();
}

void NoticeListener::ActivationToken(uint id, const QString& token) {
  if (ByServerId(id) || MissedNotices().count(id)) g_lastToken = token;
}

void NoticeListener::NotificationClosed(uint id, uint) {
  MissedNotices().erase(id);
  // Closed by the person or by the server: the sounding goes on, the notice is gone.
  for (auto it = Notices().begin(); it != Notices().end(); ++it)
    if (it->second.serverId == id && id != 0) {
      CE_TRACE(Notify, "closed by the desktop for window 0x%" PRIxPTR, reinterpret_cast<uintptr_t>(it->second.sink));
      Notices().erase(it);
      return;
    }
}

namespace {

// A server that offers no actions shows a ringing notice that cannot stop anything: the
// window comes up instead (on Wayland without a token it can only ask for attention).
void BringUpWithoutActions(HWND sink) {
  auto* watcher = new QDBusPendingCallWatcher(
      Bus().asyncCall(QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"))),
      qApp);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [sink](QDBusPendingCallWatcher* w) {
    w->deleteLater();
    QDBusPendingReply<QStringList> reply = *w;
    if (reply.isError() || reply.value().contains(QStringLiteral("actions"))) return;
    if (Notices().count(Key(sink)) && IsWindow(sink)) BringUp(sink, QString());
  });
}

BOOL ShowMissedNotice(const CE_ALARM_NOTICE* notice) {
  if (!Bus().isConnected()) {
    ReportOnce(QStringLiteral("no session bus"));
    return FALSE;
  }
  ListenOnce();
  const QString program = QString::fromStdU16String(notice->pszTitle ? notice->pszTitle : u"");
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  QVariantMap hints;
  hints[QStringLiteral("urgency")] = QVariant::fromValue(uchar(1));  // normal: nothing sounds
  hints[QStringLiteral("category")] = QStringLiteral("alarm");
  hints[QStringLiteral("desktop-entry")] = program.toLower();
  hints[QStringLiteral("resident")] = true;
  // A new notification each time, never expiring: the person closes it.
  call << program << uint(0) << program.toLower() << program
       << QString::fromStdU16String(notice->pszText ? notice->pszText : u"")
       << QStringList{kDefaultAction, QStringLiteral("Show")} << hints << int(0);
  HWND sink = notice->hwndSink;
  auto* watcher = new QDBusPendingCallWatcher(Bus().asyncCall(call), qApp);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [sink](QDBusPendingCallWatcher* w) {
    w->deleteLater();
    QDBusPendingReply<uint> reply = *w;
    if (reply.isError()) {
      ReportOnce(reply.error().message());
      return;
    }
    MissedNotices()[reply.value()] = sink;
  });
  return TRUE;
}

}  // namespace

BOOL ShowAlarmNotice(const CE_ALARM_NOTICE* notice) {
  if (notice->dwFlags & CE_NOTICE_MISSED) return ShowMissedNotice(notice);
  const bool quiet = (notice->dwFlags & CE_NOTICE_QUIET) != 0;
  SetAttention(WindowOfSink(notice->hwndSink), !quiet);
  if (!Bus().isConnected()) {
    ReportOnce(QStringLiteral("no session bus"));
    return FALSE;
  }
  ListenOnce();
  const uintptr_t key = Key(notice->hwndSink);
  uint replaces = 0;
  if (auto it = Notices().find(key); it != Notices().end()) replaces = it->second.serverId;
  Notice kept{notice->hwndSink, {}, 0, false};
  QStringList actions{kDefaultAction, QStringLiteral("Show")};
  for (int i = 0; i < CE_NOTICE_ACTIONS; ++i) {
    const CE_NOTICE_ACTION& action = notice->actions[i];
    if (!action.pszLabel || !action.pszLabel[0]) continue;
    kept.actionCommands[i] = action.idCommand;
    actions << ActionKey(i) << QString::fromStdU16String(action.pszLabel);
  }
  Notices()[key] = kept;

  const QString program = QString::fromStdU16String(notice->pszTitle ? notice->pszTitle : u"");
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  QVariantMap hints;
  // A ringing notice is critical and stays until withdrawn; a waiting channel's is low
  // and silent.
  hints[QStringLiteral("urgency")] = QVariant::fromValue(uchar(quiet ? 0 : 2));
  if (quiet) hints[QStringLiteral("suppress-sound")] = true;
  hints[QStringLiteral("category")] = QStringLiteral("alarm");
  hints[QStringLiteral("desktop-entry")] = program.toLower();
  hints[QStringLiteral("resident")] = true;
  call << program << replaces << program.toLower() << program
       << QString::fromStdU16String(notice->pszText ? notice->pszText : u"")
       << actions << hints << int(0);
  auto* watcher = new QDBusPendingCallWatcher(Bus().asyncCall(call), qApp);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [key](QDBusPendingCallWatcher* w) {
    w->deleteLater();
    QDBusPendingReply<uint> reply = *w;
    auto it = Notices().find(key);
    if (reply.isError()) {
      ReportOnce(reply.error().message());
      if (it != Notices().end() && it->second.serverId == 0) Notices().erase(it);
      return;
    }
    if (it == Notices().end()) return;
    it->second.serverId = reply.value();
    if (it->second.withdrawn) {
      CloseOnServer(reply.value());
      Notices().erase(it);
    }
  });
  if (!quiet) BringUpWithoutActions(notice->hwndSink);
  return TRUE;
}

void WithdrawAlarmNotice(HWND sink) {
  SetAttention(WindowOfSink(sink), false);
  auto it = Notices().find(Key(sink));
  if (it == Notices().end()) return;
  if (it->second.serverId == 0) {
    it->second.withdrawn = true;  // closed once the server names it
    return;
  }
  CloseOnServer(it->second.serverId);
  Notices().erase(it);
}

}  // namespace ce::qt

#include "qt_alarm_notice.moc"
