// The zone's files through inotify on their folders (the file is usually replaced, not
// written), and timedated's PropertiesChanged through libdbus where a system bus runs.
#include "zone_watch.h"

#include <dbus/dbus.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "bus_connection_ahead.h"
#include "zone_rules.h"

namespace ce::runat {
namespace {

constexpr const char kTimedateMatch[] =
    "type='signal',sender='org.freedesktop.timedate1',path='/org/freedesktop/timedate1',"
    "interface='org.freedesktop.DBus.Properties',member='PropertiesChanged'";

// Needs a path with a slash, which the constructor ensures by taking absolute paths only. For a
// file directly under the root the slash is at 0, and "/" is returned in place of an empty string.
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The match is sent without waiting for its answer: the bus may not answer for long.
void WatchTimedate(DBusConnection* bus) {
  dbus_bus_add_match(bus, kTimedateMatch, nullptr);
  dbus_connection_flush(bus);
}

}  // namespace

ZoneWatch::ZoneWatch() {
  files_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  std::set<std::string> folders;
  for (std::string path : {std::string("/etc/localtime"), std::string(TimeZoneFilePath())}) {
    if (path.empty() || path[0] != '/') continue;
    names_.insert(NameOf(path));
    folders.insert(FolderOf(path));
  }
  if (files_ >= 0) {
    for (const std::string& folder : folders) {
      inotify_add_watch(files_, folder.c_str(),
                        IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_ATTRIB);
    }
  }
  // Made on a thread of its own: a frozen system bus must not hold back the entries.
  connecting_ = shell::BeginBusConnection(shell::SystemBusAddress());
}

ZoneWatch::~ZoneWatch() {
  if (files_ >= 0) close(files_);
  if (connecting_ >= 0) close(connecting_);
  if (auto* bus = static_cast<DBusConnection*>(bus_)) {
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
  }
}

std::vector<int> ZoneWatch::Descriptors() const {
  std::vector<int> fds;
  if (files_ >= 0) fds.push_back(files_);
  if (connecting_ >= 0) fds.push_back(connecting_);
  int busFd = -1;
  if (bus_ && dbus_connection_get_unix_fd(static_cast<DBusConnection*>(bus_), &busFd)) fds.push_back(busFd);
  return fds;
}

bool ZoneWatch::TakeZoneChange() {
  bool changed = false;
  alignas(inotify_event) char buffer[4096];
  ssize_t n;
  while (files_ >= 0 && (n = read(files_, buffer, sizeof buffer)) > 0) {
    for (char* at = buffer; at < buffer + n;) {
      auto* event = reinterpret_cast<inotify_event*>(at);
      if (event->len > 0 && names_.count(event->name)) changed = true;
      at += sizeof(inotify_event) + event->len;
    }
  }
  pollfd answer{connecting_, POLLIN, 0};
  if (connecting_ >= 0 && poll(&answer, 1, 0) == 1) {
    std::string why;  // no system bus: the zone's files are watched all the same
    DBusConnection* bus = shell::TakeBusConnection(std::exchange(connecting_, -1), why);
    if (bus) WatchTimedate(bus);
    bus_ = bus;
  }
  if (auto* bus = static_cast<DBusConnection*>(bus_)) {
    dbus_connection_read_write(bus, 0);
    while (DBusMessage* message = dbus_connection_pop_message(bus)) {
      if (dbus_message_is_signal(message, DBUS_INTERFACE_PROPERTIES, "PropertiesChanged")) changed = true;
      dbus_message_unref(message);
    }
    if (!dbus_connection_get_is_connected(bus)) {
      dbus_connection_close(bus);
      dbus_connection_unref(bus);
      bus_ = nullptr;
    }
  }
  if (changed) ReloadTimeZone();
  return changed;
}

}  // namespace ce::runat
