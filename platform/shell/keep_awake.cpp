// The keep-awake key: a synthesized key event resets the desktop's idle timer, as any key
// did on the handheld. No key is ever delivered to a window.
//
// The desktop's screen saver service is asked over the session bus, and the X server's
// saver is reset where no service answers. Nothing here waits for the bus: a wake-up and
// every second of a ring send the key, and a stopped bus daemon or a frozen service would
// hold the ring and the window. The connection is made on a thread of its own (without
// end on a stopped daemon), the call's answer comes in the core's wait, and the X server
// is reset at once while there is no connection, on a refusal, and when no answer came in
// 500 ms.
#include <dbus/dbus.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "bus_connection_ahead.h"
#include "ce_instance.h"
#include "shell_services.h"
#include "x11_desktop.h"

namespace ce::shell {
namespace {

constexpr long kReplyTimeoutMs = 500;

// The session bus address, only when one is known: asking libdbus for "the session bus"
// without one would start a bus daemon that outlives the program.
std::string SessionBusAddress() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return address;
  // A bus socket in a runtime folder that others can write to could be anyone's.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime && instance::IsPrivateFolderOfOurs(runtime)) {
    std::string socket = std::string(runtime) + "/bus";
    struct stat st;
    if (::stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return "unix:path=" + socket;
  }
  return {};
}

DBusConnection* g_bus = nullptr;
int g_busFd = -1;
std::string g_busAddress;  // of the connection made or on its way
int g_connecting = -1;     // the connecting thread's answer; -1 when none is on its way
// The service's answer awaited: one call at a time, so a bus that reads nothing is sent
// nothing more while its first call waits.
DBusPendingCall* g_call = nullptr;
bool g_callLate = false;  // the X server was reset in its place
int g_deadline = -1;      // a timer descriptor: the call's 500 ms
// A key came while the connection was on its way: the service is asked once it is made,
// so a start's first key (a cold start's wake-up) still reaches it.
bool g_askOnConnect = false;

void OnBusReadable();
void OnConnected();
bool AskScreenSaver(DBusConnection* bus);

void ForgetCall() {
  if (!g_call) return;
  dbus_pending_call_cancel(g_call);
  dbus_pending_call_unref(g_call);
  g_call = nullptr;
  g_callLate = false;
}

void DropBus() {
  // A call the bus took with it is answered by the X server.
  if (g_call && !g_callLate) X11ResetScreenSaver();
  ForgetCall();
  if (g_busFd >= 0) UnwatchDescriptor(g_busFd);
  g_busFd = -1;
  dbus_connection_close(g_bus);
  dbus_connection_unref(g_bus);
  g_bus = nullptr;
}

void SetDeadline(long ms) {
  if (g_deadline < 0) return;
  itimerspec when{};
  when.it_value.tv_sec = ms / 1000;
  when.it_value.tv_nsec = (ms % 1000) * 1000000;
  timerfd_settime(g_deadline, 0, &when, nullptr);
}

void OnDeadline() {
  uint64_t expirations = 0;
  if (read(g_deadline, &expirations, sizeof expirations) < 0) {
    // Disarmed in between: nothing is due.
  }
  if (!g_call || g_callLate) return;
  g_callLate = true;
  X11ResetScreenSaver();
}

void OnAnswer(DBusPendingCall* pending, void*) {
  DBusMessage* reply = dbus_pending_call_steal_reply(pending);
  const bool refused = !reply || dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_ERROR;
  if (reply) dbus_message_unref(reply);
  const bool late = g_callLate;
  dbus_pending_call_unref(g_call);
  g_call = nullptr;
  g_callLate = false;
  SetDeadline(0);
  // No service of that name (it answers at once) or one that refuses: the X server.
  if (refused && !late) X11ResetScreenSaver();
}

// Reads what the bus sent and hands it out: a read may bring in more than one message,
// and one left in libdbus's queue would wait for the next bytes on the socket.
void ReadAndDispatch() {
  dbus_connection_read_write(g_bus, 0);
  while (dbus_connection_dispatch(g_bus) == DBUS_DISPATCH_DATA_REMAINS) {
  }
  if (!dbus_connection_get_is_connected(g_bus)) DropBus();
}

void OnBusReadable() {
  if (g_bus) ReadAndDispatch();
}

void OnConnected() {
  UnwatchDescriptor(g_connecting);
  std::string why;
  // Not made: the next key tries again.
  DBusConnection* bus = TakeBusConnection(std::exchange(g_connecting, -1), why);
  if (!bus) return;
  g_bus = bus;
  if (dbus_connection_get_unix_fd(bus, &g_busFd)) WatchDescriptor(g_busFd, OnBusReadable);
  if (std::exchange(g_askOnConnect, false)) AskScreenSaver(bus);
}

// The session bus once connected. The first call, and every call after the address
// changed or the bus went, begins a connection and answers null until it is made.
DBusConnection* SessionBus() {
  const std::string address = SessionBusAddress();
  if (g_bus && (address != g_busAddress || !dbus_connection_get_is_connected(g_bus))) DropBus();
  if (g_bus || g_connecting >= 0 || address.empty()) return g_bus;
  g_connecting = BeginBusConnection(address);
  if (g_connecting < 0) return nullptr;
  g_busAddress = address;
  WatchDescriptor(g_connecting, OnConnected);
  return nullptr;
}

// Sends SimulateUserActivity; false when it could not be sent (the X server then).
bool AskScreenSaver(DBusConnection* bus) {
  DBusMessage* call = dbus_message_new_method_call("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                                   "org.freedesktop.ScreenSaver", "SimulateUserActivity");
  if (!call) return false;
  dbus_message_set_auto_start(call, FALSE);
  DBusPendingCall* pending = nullptr;
  const bool sent = dbus_connection_send_with_reply(bus, call, &pending, DBUS_TIMEOUT_USE_DEFAULT) && pending;
  dbus_message_unref(call);
  if (!sent) return false;
  if (g_deadline < 0) {
    g_deadline = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    if (g_deadline >= 0) WatchDescriptor(g_deadline, OnDeadline);
  }
  g_call = pending;
  g_callLate = false;
  SetDeadline(kReplyTimeoutMs);
  dbus_pending_call_set_notify(pending, OnAnswer, nullptr, nullptr);
  // Written without waiting: one small message always fits the socket's buffer.
  ReadAndDispatch();
  return true;
}

void KeyEvent(BYTE vk, BYTE scan, DWORD flags, ULONG_PTR extra) {
  DBusConnection* bus = SessionBus();
  // A call still unanswered: this key is the X server's, and the service is not asked
  // again until it answers.
  if (bus && g_call) {
    X11ResetScreenSaver();
    return;
  }
  if (!bus) g_askOnConnect = g_connecting >= 0;
  if (!bus || !AskScreenSaver(bus)) X11ResetScreenSaver();
}

}  // namespace

void FillKeepAwake(ServiceOps& services) { services.key_event = KeyEvent; }

}  // namespace ce::shell
