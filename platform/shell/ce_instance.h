// One running instance per program across processes: the running program listens on a
// socket named after its class and title; a second start finds it there, asks it to come
// forward and forwards messages to it. A lock file per class and title, held for the
// life of the instance, decides which of two simultaneous starts runs.
#pragma once

#include <cstdint>
#include <string>

namespace ce {
struct ServiceOps;
}

namespace ce::instance {

// The two halves of the instance services: finding and talking to a running instance,
// and being the running instance.
void FillInstanceClient(ServiceOps& services);
void FillInstanceServer(ServiceOps& services);

// The fixed-size records of the protocol (a SOCK_SEQPACKET socket keeps them whole).
constexpr uint32_t kRecordMagic = 0x514c4e31;  // "QLN1"
enum RequestKind : uint32_t { kForeground = 1, kMessage = 2 };

struct Request {
  uint32_t magic = kRecordMagic;
  uint32_t kind = 0;
  uint32_t msg = 0;
  uint32_t reserved = 0;
  uint64_t wParam = 0;
  int64_t lParam = 0;
};
struct Reply {
  uint32_t magic = kRecordMagic;
  uint32_t handled = 0;  // 0: refused (unknown kind, message outside the private range)
  int64_t result = 0;
};
static_assert(sizeof(Request) == 32 && sizeof(Reply) == 16);

// The rule for a folder that holds sockets and locks: ours, mode 0700 exactly, and not a
// symbolic link (anyone else who can write there could catch our sockets or hold our locks).
bool IsPrivateFolderOfOurs(const std::string& path);
// Where the sockets and locks live: $XDG_RUNTIME_DIR when it keeps the rule, else
// /tmp/quorlane-<uid> (made 0700 when missing), else, when someone took that first,
// quorlane/instances in the state folder beside the run-at-time entries. Empty when none
// can be used safely; NoInstanceFolderReason then says why, for the person.
std::string InstanceFolder();
std::string NoInstanceFolderReason();
// "quorlane-<class>-<title>" with every byte outside [A-Za-z0-9._] %-escaped, so a
// title can neither leave the folder nor meet another class's name.
std::string InstanceBaseName(const std::string& className, const std::string& title);
// The socket path, shortened to a hash of the base name when the whole path would not
// fit an AF_UNIX address (107 bytes).
std::string InstanceSocketPath(const std::string& folder, const std::string& baseName);
std::string InstanceLockPath(const std::string& folder, const std::string& baseName);

// The instance lock of a class and title. Once taken it is kept until released, so the
// instance that took it at its start still holds it when it publishes its window.
enum class LockState { Ours, HeldElsewhere, Unavailable };
LockState ClaimInstanceLock(const std::string& lockPath);
void ReleaseInstanceLock(const std::string& lockPath);

// True when the peer of a connected AF_UNIX socket runs as our user.
bool PeerIsOurUser(int fd);

// A connection to the instance listening on `socketPath`, or -1 when none listens there
// or its peer is not our user.
int ConnectToInstance(const std::string& socketPath);
// One attempt that never waits (the socket it gives is non-blocking): QueueFull when an
// instance listens there but takes no more connections now.
enum class ConnectOutcome { Connected, QueueFull, NoListener };
ConnectOutcome TryConnectToInstance(const std::string& socketPath, int& fd);
// The two halves of an exchange, for a caller that waits for the answer itself: the
// request sent whole, and the answer taken when one arrived (Pending: nothing yet).
bool SendRequest(int fd, const Request& request);
enum class ReplyState { Received, Pending, Broken };
ReplyState TakeReply(int fd, Reply& reply);
// Sends one request and waits up to `patienceMs` for its answer.
enum class ExchangeOutcome { Answered, NotSent, NoAnswer };
ExchangeOutcome ExchangeWithInstance(int fd, const Request& request, Reply& reply, int patienceMs);

// The socket this process's instance answers on (empty while it answers on none), so a
// run-at-time request can name where its wake-up may be delivered.
void SetOwnInstanceSocket(const std::string& socketPath);
const std::string& OwnInstanceSocket();

}  // namespace ce::instance
