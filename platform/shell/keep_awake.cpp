// The keep-awake key: a synthesized key event resets the desktop's idle timer, as any key
// did on the handheld. No key is ever delivered to a window.
#include <dbus/dbus.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "ce_instance.h"
#include "shell_services.h"
#include "x11_desktop.h"

namespace ce::shell {
namespace {

constexpr int kReplyTimeoutMs = 500;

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
std::string g_busAddress;

DBusConnection* SessionBus() {
  const std::string address = SessionBusAddress();
  if (g_bus && (address != g_busAddress || !dbus_connection_get_is_connected(g_bus))) {
    dbus_connection_close(g_bus);
    dbus_connection_unref(g_bus);
    g_bus = nullptr;
  }
  if (g_bus || address.empty()) return g_bus;
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* bus = dbus_connection_open_private(address.c_str(), &error);
  if (bus && !dbus_bus_register(bus, &error)) {
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    bus = nullptr;
  }
  dbus_error_free(&error);
  if (!bus) return nullptr;
  dbus_connection_set_exit_on_disconnect(bus, FALSE);
  g_bus = bus;
  g_busAddress = address;
  return g_bus;
}

bool SimulateUserActivity() {
  DBusConnection* bus = SessionBus();
  if (!bus) return false;
  DBusMessage* call = dbus_message_new_method_call("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                                   "org.freedesktop.ScreenSaver", "SimulateUserActivity");
  if (!call) return false;
  dbus_message_set_auto_start(call, FALSE);
  DBusError error;
  dbus_error_init(&error);
  DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus, call, kReplyTimeoutMs, &error);
  dbus_message_unref(call);
  dbus_error_free(&error);
  if (!reply) return false;
  dbus_message_unref(reply);
  return true;
}

void KeyEvent(BYTE vk, BYTE scan, DWORD flags, ULONG_PTR extra) {
  if (!SimulateUserActivity()) X11ResetScreenSaver();
}

}  // namespace

void FillKeepAwake(ServiceOps& services) { services.key_event = KeyEvent; }

}  // namespace ce::shell
