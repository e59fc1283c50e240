// The desktop's notification server over the session bus, reached from a thread of its
// own: connecting to the bus, and every answer, may wait as long as the bus daemon does (a
// stopped one: for as long as it is stopped), and the window must answer meanwhile. Every
// QtDBus use of the notices goes through here.
#pragma once

#include <QDBusMessage>

#include <functional>

namespace ce::qt {

// A method call to the notification server, `method` of its interface.
QDBusMessage NotificationServerCall(const QString& method);

// Sends `call` (a method call to the notification server) once the bus is connected and
// the server's signals are heard; `answered` runs on the UI thread with the reply or the
// error (an error "no session bus" where none could be reached).
void CallNotificationServer(const QDBusMessage& call, std::function<void(const QDBusMessage&)> answered);

// Whether connecting found no session bus: until the first attempt ends, false.
bool NoSessionBus();

// Ends the bus thread before the application goes; one still waiting on the bus is left
// to the process's end, with nothing more handed to the UI thread.
void StopNotificationBus();

// Defined by the notices (qt_alarm_notice.cpp): a signal of the server, on the UI thread.
void HearNotificationServer(const QDBusMessage& signal);

}  // namespace ce::qt
