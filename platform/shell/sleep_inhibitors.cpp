// The system's sleep through logind on the system bus: a "block" lock on sleep and idle
// while an alarm rings, and a "delay" lock so that a suspend waits until the program has
// stopped a ringing alarm. A lock is a descriptor logind hands out and holds until every
// copy of it is closed: each is closed the moment it is no longer wanted, and none passes
// to a launched player (close-on-exec). Nothing here waits for the bus or logind: the
// connection is made on a thread of its own (a frozen bus holds it up to libdbus's 25 s),
// locks wanted meanwhile are asked for once it is made, and every request is answered in
// the core's wait, through the bus's watched descriptor.
#include <dbus/dbus.h>
#include <errno.h>  // program_invocation_short_name
#include <fcntl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "shell_services.h"
#include "bus_connection_ahead.h"

namespace ce::shell {
namespace {

constexpr char kLogin[] = "org.freedesktop.login1";
constexpr char kLoginPath[] = "/org/freedesktop/login1";
constexpr char kManager[] = "org.freedesktop.login1.Manager";
constexpr char kSleepMatch[] =
    "type='signal',sender='org.freedesktop.login1',path='/org/freedesktop/login1',"
    "interface='org.freedesktop.login1.Manager',member='PrepareForSleep'";

struct Inhibitor {
  const char* what;
  const char* mode;
  const char* why;
  bool wanted = false;
  int fd = -1;                          // the lock, once logind answered
  DBusPendingCall* pending = nullptr;  // the request on its way
};

Inhibitor g_ringing{"sleep:idle", "block", "An alarm is ringing"};
Inhibitor g_beforeSleep{"sleep", "delay", "A ringing alarm stops before the system sleeps"};

DBusConnection* g_bus = nullptr;
int g_busFd = -1;
// Readable while the bus has answers or signals read in but not yet handled: a flush reads
// too, and what it read would otherwise wait for the next bytes on the socket.
int g_queued = -1;
bool g_busTried = false;
// The connecting thread's answer comes through this descriptor; -1 once it came.
int g_connected = -1;
bool g_watching = false;
std::vector<bool> g_sleepSignals;  // PrepareForSleep's arguments, in the order they came
// Why no lock can be had (no bus, no logind, a lock refused), kept until an alarm rings:
// only then does it matter to the person.
std::string g_noLocks;

void SayOnce(const std::string& why) {
  static bool said = false;
  if (said) return;
  said = true;
  std::fprintf(stderr, "%s: the system may sleep while an alarm rings: %s\n", program_invocation_short_name,
               why.c_str());
}

void NoLocks(const std::string& why) {
  if (g_noLocks.empty()) g_noLocks = why;
  if (g_ringing.wanted) SayOnce(g_noLocks);
}

DBusHandlerResult OnMessage(DBusConnection*, DBusMessage* message, void*) {
  // The bus hands over only what the match names: this signal from logind's own name.
  if (dbus_message_is_signal(message, kManager, "PrepareForSleep") &&
      dbus_message_has_path(message, kLoginPath)) {
    dbus_bool_t starting = FALSE;
    if (dbus_message_get_args(message, nullptr, DBUS_TYPE_BOOLEAN, &starting, DBUS_TYPE_INVALID))
      g_sleepSignals.push_back(starting);
  }
  return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

void OnBusReadable();

void NoteQueuedMessages() {
  if (!g_bus || g_queued < 0) return;
  if (dbus_connection_get_dispatch_status(g_bus) != DBUS_DISPATCH_DATA_REMAINS) return;
  const uint64_t one = 1;
  if (write(g_queued, &one, sizeof one) < 0) {
    // Already readable (the counter is full): nothing more to say.
  }
}

void OnQueuedMessages() {
  uint64_t count = 0;
  if (read(g_queued, &count, sizeof count) < 0) {
    // Drained by an earlier turn.
  }
  OnBusReadable();
}

void Ask(Inhibitor& lock);

void OnConnected() {
  UnwatchDescriptor(g_connected);
  std::string why;
  DBusConnection* bus = TakeBusConnection(std::exchange(g_connected, -1), why);
  if (!bus) {
    NoLocks("no system bus (" + why + ")");
    return;
  }
  dbus_connection_add_filter(bus, OnMessage, nullptr, nullptr);
  dbus_bus_add_match(bus, kSleepMatch, nullptr);  // without an error: not waited for
  dbus_connection_flush(bus);
  g_bus = bus;
  if (dbus_connection_get_unix_fd(bus, &g_busFd)) WatchDescriptor(g_busFd, OnBusReadable);
  g_queued = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (g_queued >= 0) WatchDescriptor(g_queued, OnQueuedMessages);
  NoteQueuedMessages();
  // The locks wanted while the connection was on its way.
  for (Inhibitor* lock : {&g_beforeSleep, &g_ringing})
    if (lock->wanted) Ask(*lock);
}

// The system bus, once connected; the first call begins the connection on its own thread
// and answers none until it is made. The locks already held stay held without the bus:
// closing them still releases them.
DBusConnection* SystemBus() {
  if (g_bus || g_busTried) return g_bus;
  g_busTried = true;
  g_connected = BeginBusConnection(SystemBusAddress());
  if (g_connected < 0) {
    NoLocks(std::string("no system bus (") + std::strerror(errno) + ")");
    return nullptr;
  }
  WatchDescriptor(g_connected, OnConnected);
  return nullptr;
}

void DropBus() {
  if (g_busFd >= 0) UnwatchDescriptor(g_busFd);
  g_busFd = -1;
  if (g_queued >= 0) {
    UnwatchDescriptor(g_queued);
    close(g_queued);
  }
  g_queued = -1;
  dbus_connection_close(g_bus);
  dbus_connection_unref(g_bus);
  g_bus = nullptr;
}

void OnInhibitAnswer(DBusPendingCall* pending, void* data) {
  Inhibitor& lock = *static_cast<Inhibitor*>(data);
  DBusMessage* reply = dbus_pending_call_steal_reply(pending);
  dbus_pending_call_unref(pending);
  lock.pending = nullptr;
  if (!reply) return;
  if (dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_ERROR) {
    const char* name = dbus_message_get_error_name(reply);
    const char* text = nullptr;
    dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID);
    if (name && (std::strcmp(name, DBUS_ERROR_SERVICE_UNKNOWN) == 0 || std::strcmp(name, DBUS_ERROR_NAME_HAS_NO_OWNER) == 0))
      NoLocks("logind is not on the system bus");
    else
      NoLocks(std::string("logind refused the lock on ") + lock.what + " (" + (text ? text : name ? name : "") + ")");
  } else {
    int fd = -1;
    if (dbus_message_get_args(reply, nullptr, DBUS_TYPE_UNIX_FD, &fd, DBUS_TYPE_INVALID) && fd >= 0) {
      fcntl(fd, F_SETFD, FD_CLOEXEC);
      g_noLocks.clear();  // logind came after all
      // Let go while the answer was on its way: the lock is closed as it comes.
      if (lock.wanted && lock.fd < 0) lock.fd = fd;
      else close(fd);
    }
  }
  dbus_message_unref(reply);
}

void Ask(Inhibitor& lock) {
  if (lock.fd >= 0 || lock.pending) return;
  DBusConnection* bus = SystemBus();
  if (!bus) return;
  DBusMessage* call = dbus_message_new_method_call(kLogin, kLoginPath, kManager, "Inhibit");
  if (!call) return;
  const char* who = program_invocation_short_name;
  dbus_message_append_args(call, DBUS_TYPE_STRING, &lock.what, DBUS_TYPE_STRING, &who, DBUS_TYPE_STRING,
                           &lock.why, DBUS_TYPE_STRING, &lock.mode, DBUS_TYPE_INVALID);
  DBusPendingCall* pending = nullptr;
  if (dbus_connection_send_with_reply(bus, call, &pending, DBUS_TIMEOUT_USE_DEFAULT) && pending) {
    dbus_pending_call_set_notify(pending, OnInhibitAnswer, &lock, nullptr);
    lock.pending = pending;
  }
  dbus_message_unref(call);
  dbus_connection_flush(bus);
  NoteQueuedMessages();
}

void Want(Inhibitor& lock, bool wanted) {
  lock.wanted = wanted;
  if (wanted) {
    Ask(lock);
  } else if (lock.fd >= 0) {
    close(lock.fd);
    lock.fd = -1;
  }
}

// Before a suspend the programs act first (a ringing alarm stops, which lets go of the
// block lock), then the delay lock goes and the suspend may proceed; after the resume the
// delay lock is asked for again and the programs look at their instants.
void OnSleepSignal(bool starting) {
  if (!g_watching) return;
  if (starting) {
    SystemSuspending();
    Want(g_beforeSleep, false);
  } else {
    Want(g_beforeSleep, true);
    SystemResumed();
  }
}

void OnBusReadable() {
  if (!g_bus) return;
  dbus_connection_read_write(g_bus, 0);
  while (dbus_connection_dispatch(g_bus) == DBUS_DISPATCH_DATA_REMAINS) {
  }
  std::vector<bool> signals;
  signals.swap(g_sleepSignals);
  for (bool starting : signals) OnSleepSignal(starting);
  if (g_bus && !dbus_connection_get_is_connected(g_bus)) DropBus();
  NoteQueuedMessages();
}

void KeepSystemAwake(bool hold) {
  Want(g_ringing, hold);
  if (hold && !g_noLocks.empty()) SayOnce(g_noLocks);
}

void WatchSystemSleep(bool watch) {
  g_watching = watch;
  Want(g_beforeSleep, watch);
}

}  // namespace

void FillSleepInhibitors(ServiceOps& services) {
  services.keep_system_awake = KeepSystemAwake;
  services.watch_system_sleep = WatchSystemSleep;
}

}  // namespace ce::shell
