// Plays timedated on a private bus: owns org.freedesktop.timedate1 and announces that its
// Timezone property changed, as timedated does after a new zone is set.
//   timedate_signal BUS-ADDRESS
#include <dbus/dbus.h>

#include <cstdio>

// Exits with 2 on wrong usage, 1 when the bus refuses a step, and 0 once the signal has been sent.
int main(int argc, char** argv) {
  if (argc != 2) return 2;
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* bus = dbus_connection_open_private(argv[1], &error);
  // A connection opened by address is not yet known to the bus; it must register before it can own
  // a name.
  if (!bus || !dbus_bus_register(bus, &error)) {
    std::fprintf(stderr, "timedate_signal: %s\n", error.message);
    return 1;
  }
  // Without queueing, a name that is already taken fails at once instead of leaving this process
  // waiting as second owner.
  if (dbus_bus_request_name(bus, "org.freedesktop.timedate1", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) !=
      DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER)
    return 1;
  DBusMessage* signal = dbus_message_new_signal("/org/freedesktop/timedate1", DBUS_INTERFACE_PROPERTIES,
                                                "PropertiesChanged");
  const char* interface = "org.freedesktop.timedate1";
  DBusMessageIter args, changed, invalidated;
  dbus_message_iter_init_append(signal, &args);
  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &interface);
  // The body is the interface, a dictionary of new values and a list of invalidated names. The
  // dictionary stays empty, so the receiver learns that Timezone changed but not its new value.
  dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &changed);
  dbus_message_iter_close_container(&args, &changed);
  dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &invalidated);
  const char* property = "Timezone";
  dbus_message_iter_append_basic(&invalidated, DBUS_TYPE_STRING, &property);
  dbus_message_iter_close_container(&args, &invalidated);
  bool sent = dbus_connection_send(bus, signal, nullptr);
  // Sending only queues the message; it must be written out before the connection closes.
  dbus_connection_flush(bus);
  dbus_message_unref(signal);
  dbus_connection_close(bus);
  dbus_connection_unref(bus);
  return sent ? 0 : 1;
}
