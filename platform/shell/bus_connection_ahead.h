// A private connection to a bus made on a thread of its own: libdbus waits up to 25 s for
// a bus that accepts the socket but does not answer (a stopped daemon), and no program's
// start, ring or service loop may wait with it.
#pragma once

#include <dbus/dbus.h>

#include <string>

namespace ce::shell {

// The system bus: DBUS_SYSTEM_BUS_ADDRESS, or the standard socket.
std::string SystemBusAddress();
// Begins the connection to the bus at `address`; the descriptor returned (-1 when none
// could be begun) becomes readable once the connection is made or has failed.
int BeginBusConnection(const std::string& address);
// Once that descriptor is readable: the connection (closed and unreferenced by its taker),
// or null with `why` set. The descriptor is closed either way; -1 is no connection.
DBusConnection* TakeBusConnection(int fd, std::string& why);

}  // namespace ce::shell
