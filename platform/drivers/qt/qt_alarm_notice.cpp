// Alarm notifications: what the server shows of each sink, kept on the UI thread; the
// calls go out through the notices' bus thread (qt_notice_bus.cpp) and their answers and
// the server's signals come back here, so a slow, stopped or missing bus never holds the
// window up, and a notice asked for meanwhile is shown, replaced or withdrawn in order.
#include "qt_alarm_notice.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

#include <cinttypes>
#include <cstdio>
#include <map>

#include "ce_trace.h"
#include "ce_wm.h"
#include "qt_input.h"
#include "qt_mirror.h"
#include "qt_notice_bus.h"
#include "qt_window_attention.h"

namespace ce::qt {
namespace {

const QString kDefaultAction = QStringLiteral("default");

// The server's key of action `index` of a notice.
QString ActionKey(int index) { return QStringLiteral("action%1").arg(index); }

// One Notify at a time per sink: its answer names the id the next one replaces, so a
// notice changed or withdrawn before the server answered never leaves an old one standing.
struct Notice {
  HWND sink = nullptr;
  int actionCommands[CE_NOTICE_ACTIONS] = {};
  uint serverId = 0;       // what the server shows of this sink; 0: nothing yet
  bool asking = false;     // a Notify is out, unanswered
  QDBusMessage waiting;    // the Notify to send once it is answered (none: invalid)
  bool withdrawn = false;  // withdrawn while asking: closed once the server names it
};

std::map<uintptr_t, Notice>& Notices() {
  static std::map<uintptr_t, Notice> notices;
  return notices;
}

// Clears the two low bits, so handles that differ only there share one entry: 0x1007 and 0x1004
// both give 0x1004.
uintptr_t Key(HWND sink) { return reinterpret_cast<uintptr_t>(sink) & ~uintptr_t(3); }

// The notices of alarms that ended unheard, by the server's id: choosing one brings its
// window up; each stays until the person closes it.
std::map<uint, HWND>& MissedNotices() {
  static std::map<uint, HWND> notices;
  return notices;
}

// Signals can name other programs' notifications, so null is an ordinary answer. Id 0 never
// matches, because entries still waiting for their reply hold 0.
Notice* ByServerId(uint id) {
  for (auto& [key, notice] : Notices())
    if (notice.serverId == id && id != 0) return &notice;
  return nullptr;
}

// Climbs from the sink through its parents to the first top-level window; null when the chain ends
// without one.
QWidget* WindowOfSink(HWND sink) {
  HWND top = sink;
  while (top && !GetWindowInfo(top).topLevel) top = GetWindowInfo(top).parent;
  return top ? DesktopWindowOf(top) : nullptr;
}

// One flag serves all reasons: once a missing bus has been reported, a later failed call stays
// silent.
void ReportOnce(const QString& why) {
  static bool reported = false;
  if (reported) return;
  reported = true;
  std::fprintf(stderr, "%s: no desktop notification shown: %s\n",
               qPrintable(QFileInfo(QCoreApplication::applicationFilePath()).fileName()), qPrintable(why));
  std::fflush(stderr);
}

void CloseOnServer(uint id) {
  QDBusMessage close = NotificationServerCall(QStringLiteral("CloseNotification"));
  close << id;
  CallNotificationServer(close, nullptr);
}

bool Failed(const QDBusMessage& reply) { return reply.type() != QDBusMessage::ReplyMessage; }

// Brings the window up. On Wayland only a token the server handed over lets a program
// activate its window; Qt's Wayland plugin takes it from XDG_ACTIVATION_TOKEN.
void BringUp(HWND sink, const QString& token) {
  QWidget* window = WindowOfSink(sink);
  if (!window) return;
  // The token has to be in the environment before BringForward asks for the activation.
  if (!token.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
  BringForward(window);
}

// The token arrives in a signal of its own ahead of the action it belongs to, so it is kept here
// until ActionInvoked uses and clears it.
QString g_lastToken;

void ActionInvoked(uint id, const QString& action) {
  if (auto missed = MissedNotices().find(id); missed != MissedNotices().end()) {
    if (action == kDefaultAction) BringUp(missed->second, g_lastToken);
    g_lastToken.clear();
    return;
  }
  Notice* notice = ByServerId(id);
  if (!notice || notice->withdrawn) return;
  HWND sink = notice->sink;
  CE_TRACE(Notify, "action %s invoked for window 0x%" PRIxPTR, TraceQuoted(action.toStdString()).c_str(),
           reinterpret_cast<uintptr_t>(sink));
  if (action == kDefaultAction) BringUp(sink, g_lastToken);
  for (int i = 0; i < CE_NOTICE_ACTIONS; ++i)
    if (action == ActionKey(i) && notice->actionCommands[i]) QueueCommand(sink, notice->actionCommands[i]);
  g_lastToken.clear();
}

void ActivationToken(uint id, const QString& token) {
  if (ByServerId(id) || MissedNotices().count(id)) g_lastToken = token;
}

void NotificationClosed(uint id) {
  MissedNotices().erase(id);
  // Closed by the person or by the server: the sounding goes on, the notice is gone. One
  // whose change is on its way stays: the server's answer names the new one.
  for (auto it = Notices().begin(); it != Notices().end(); ++it)
    if (it->second.serverId == id && id != 0) {
      CE_TRACE(Notify, "closed by the desktop for window 0x%" PRIxPTR, reinterpret_cast<uintptr_t>(it->second.sink));
      if (it->second.asking) it->second.serverId = 0;
      else Notices().erase(it);
      return;
    }
}

// A server that offers no actions shows a ringing notice that cannot stop anything: the
// window comes up instead (on Wayland without a token it can only ask for attention).
void BringUpWithoutActions(HWND sink) {
  CallNotificationServer(NotificationServerCall(QStringLiteral("GetCapabilities")), [sink](const QDBusMessage& reply) {
    if (Failed(reply) || reply.arguments().value(0).toStringList().contains(QStringLiteral("actions"))) return;
    if (Notices().count(Key(sink)) && IsWindow(sink)) BringUp(sink, QString());
  });
}

// A bus found missing is said once and stops every later notice at once.
bool BusMissing() {
  if (!NoSessionBus()) return false;
  ReportOnce(QStringLiteral("no session bus"));
  return true;
}

BOOL ShowMissedNotice(const CE_ALARM_NOTICE* notice) {
  if (BusMissing()) return FALSE;
  const QString program = QString::fromStdU16String(notice->pszTitle ? notice->pszTitle : u"");
  QDBusMessage call = NotificationServerCall(QStringLiteral("Notify"));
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
  CallNotificationServer(call, [sink](const QDBusMessage& reply) {
    if (Failed(reply)) {
      ReportOnce(reply.errorMessage());
      return;
    }
    MissedNotices()[reply.arguments().value(0).toUInt()] = sink;
  });
  return TRUE;
}

void Answered(uintptr_t key, const QDBusMessage& reply);

// Sends the sink's Notify, replacing what the server shows of it.
void SendNotice(uintptr_t key, QDBusMessage call) {
  Notice& notice = Notices()[key];
  QList<QVariant> arguments = call.arguments();
  arguments[1] = QVariant::fromValue(notice.serverId);
  call.setArguments(arguments);
  notice.asking = true;
  notice.waiting = QDBusMessage();
  CallNotificationServer(call, [key](const QDBusMessage& reply) { Answered(key, reply); });
}

void Answered(uintptr_t key, const QDBusMessage& reply) {
  auto it = Notices().find(key);
  if (it == Notices().end()) return;
  Notice& notice = it->second;
  notice.asking = false;
  if (Failed(reply)) ReportOnce(reply.errorMessage());
  else notice.serverId = reply.arguments().value(0).toUInt();
  if (notice.withdrawn) {
    if (notice.serverId) CloseOnServer(notice.serverId);
    Notices().erase(it);
  } else if (notice.waiting.type() == QDBusMessage::MethodCallMessage) {
    SendNotice(key, notice.waiting);
  } else if (notice.serverId == 0) {
    Notices().erase(it);  // the server shows nothing of it
  }
}

}  // namespace

void HearNotificationServer(const QDBusMessage& signal) {
  const QList<QVariant> arguments = signal.arguments();
  const uint id = arguments.value(0).toUInt();
  const QString member = signal.member();
  if (member == QLatin1String("ActionInvoked")) ActionInvoked(id, arguments.value(1).toString());
  else if (member == QLatin1String("ActivationToken")) ActivationToken(id, arguments.value(1).toString());
  else if (member == QLatin1String("NotificationClosed")) NotificationClosed(id);
}

BOOL ShowAlarmNotice(const CE_ALARM_NOTICE* notice) {
  if (notice->dwFlags & CE_NOTICE_MISSED) return ShowMissedNotice(notice);
  const bool quiet = (notice->dwFlags & CE_NOTICE_QUIET) != 0;
  SetAttention(WindowOfSink(notice->hwndSink), !quiet);
  if (BusMissing()) return FALSE;
  const uintptr_t key = Key(notice->hwndSink);
  Notice& kept = Notices()[key];
  kept.sink = notice->hwndSink;
  kept.withdrawn = false;
  QStringList actions{kDefaultAction, QStringLiteral("Show")};
  for (int i = 0; i < CE_NOTICE_ACTIONS; ++i) {
    const CE_NOTICE_ACTION& action = notice->actions[i];
    const bool offered = action.pszLabel && action.pszLabel[0];
    kept.actionCommands[i] = offered ? action.idCommand : 0;
    if (offered) actions << ActionKey(i) << QString::fromStdU16String(action.pszLabel);
  }

  const QString program = QString::fromStdU16String(notice->pszTitle ? notice->pszTitle : u"");
  QDBusMessage call = NotificationServerCall(QStringLiteral("Notify"));
  QVariantMap hints;
  // A ringing notice is critical and stays until withdrawn; a waiting channel's is low
  // and silent.
  hints[QStringLiteral("urgency")] = QVariant::fromValue(uchar(quiet ? 0 : 2));
  if (quiet) hints[QStringLiteral("suppress-sound")] = true;
  hints[QStringLiteral("category")] = QStringLiteral("alarm");
  hints[QStringLiteral("desktop-entry")] = program.toLower();
  hints[QStringLiteral("resident")] = true;
  // The id it replaces is set when it goes out.
  call << program << uint(0) << program.toLower() << program
       << QString::fromStdU16String(notice->pszText ? notice->pszText : u"")
       << actions << hints << int(0);
  if (kept.asking) kept.waiting = call;  // only the latest is shown, once the server answers
  else SendNotice(key, call);
  if (!quiet) BringUpWithoutActions(notice->hwndSink);
  return TRUE;
}

void WithdrawAlarmNotice(HWND sink) {
  SetAttention(WindowOfSink(sink), false);
  auto it = Notices().find(Key(sink));
  if (it == Notices().end()) return;
  it->second.waiting = QDBusMessage();
  if (it->second.asking) {
    it->second.withdrawn = true;  // closed once the server names it
    return;
  }
  if (it->second.serverId) CloseOnServer(it->second.serverId);
  Notices().erase(it);
}

}  // namespace ce::qt
