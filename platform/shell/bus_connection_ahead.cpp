// A bus connection begun on a detached thread, its answer handed over through a socket
// that the caller's own wait watches.
#include "bus_connection_ahead.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace ce::shell {
namespace {

// What the thread hands over, by value: nothing is left to free when nobody takes it.
struct Made {
  DBusConnection* bus = nullptr;
  char why[200] = "";
};

constexpr char kSystemBusSocket[] = "unix:path=/run/dbus/system_bus_socket";

// The connection and the bus's Hello, as libdbus's own bus connection makes them but
// without its registration, which holds a lock of the whole library until the bus
// answers: every other bus connection of the process (the system bus's sleep locks, the
// session bus's keep-awake call, the desktop notices) would wait with this one.
DBusConnection* OpenAndGreet(const std::string& address, DBusError& error) {
  // Private: its taker owns the connection alone and closes it itself.
  DBusConnection* bus = dbus_connection_open_private(address.c_str(), &error);
  if (!bus) return nullptr;
  dbus_connection_set_exit_on_disconnect(bus, FALSE);
  DBusMessage* hello = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello");
  DBusMessage* reply =
      hello ? dbus_connection_send_with_reply_and_block(bus, hello, DBUS_TIMEOUT_USE_DEFAULT, &error) : nullptr;
  if (hello) dbus_message_unref(hello);
  if (reply) {
    dbus_message_unref(reply);
    return bus;
  }
  dbus_connection_close(bus);
  dbus_connection_unref(bus);
  return nullptr;
}

}  // namespace

std::string SystemBusAddress() {
  const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
  return address && *address ? address : kSystemBusSocket;
}

int BeginBusConnection(const std::string& address) {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0) return -1;
  dbus_threads_init_default();  // the connection is made on one thread and used on another
  const int answer = fds[1];
  std::thread([answer, address] {
    Made made;
    DBusError error;
    dbus_error_init(&error);
    made.bus = OpenAndGreet(address, error);
    if (!made.bus) std::snprintf(made.why, sizeof made.why, "%s", error.message ? error.message : "no answer");
    dbus_error_free(&error);
    // No SIGPIPE when the taker has gone: the connection is then closed here.
    if (send(answer, &made, sizeof made, MSG_NOSIGNAL) != sizeof made && made.bus) {
      dbus_connection_close(made.bus);
      dbus_connection_unref(made.bus);
    }
    close(answer);
  }).detach();
  return fds[0];
}

DBusConnection* TakeBusConnection(int fd, std::string& why) {
  if (fd < 0) {
    why = "no thread for its connection";
    return nullptr;
  }
  Made made;
  const bool taken = recv(fd, &made, sizeof made, 0) == sizeof made;
  close(fd);
  if (!taken) {
    why = "no answer";
    return nullptr;
  }
  if (!made.bus) why = made.why;
  return made.bus;
}

}  // namespace ce::shell
