// A private connection to the system bus made on a thread of its own: libdbus waits up to
// 25 s for a bus that accepts the socket but does not answer (a stopped daemon), and no
// program's start, ring or service loop may wait with it.
#pragma once

#include <dbus/dbus.h>

#include <string>

namespace ce::shell {

// Begins the connection; the descriptor returned (-1 when none could be begun) becomes
// readable once the connection is made or has failed.
int BeginSystemBusConnection();
// Once that descriptor is readable: the connection (closed and unreferenced by its taker),
// or null with `why` set. The descriptor is closed either way; -1 is no connection.
DBusConnection* TakeSystemBusConnection(int fd, std::string& why);

}  // namespace ce::shell
