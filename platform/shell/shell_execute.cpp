// ShellExecuteEx with the verb "open": a program is started directly with its parameters as
// arguments; a sound of the system folder's player's types opens with that player (which
// plays it itself, or hands it on); any other file opens with the desktop's association
// (xdg-open). SEE_MASK_NOCLOSEPROCESS keeps the start as a handle in hProcess.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "ce_device.h"
#include "cestring.h"
#include "command_line.h"
#include "process_launch.h"
#include "shell_services.h"

namespace ce::shell {
namespace {

// Results in hInstApp: above 32 is success.
constexpr uintptr_t kLaunched = 33;
constexpr uintptr_t kFileNotFound = 2;
constexpr uintptr_t kNoAssociation = 31;

// An executable file the system can run itself (a binary or a script with #!), not a
// document that merely carries the executable bit.
bool IsProgram(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(path.c_str(), X_OK) != 0) return false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char head[4] = {};
  const ssize_t got = ::read(fd, head, sizeof head);
  ::close(fd);
  return (got == 4 && std::memcmp(head, "\x7f" "ELF", 4) == 0) || (got >= 2 && head[0] == '#' && head[1] == '!');
}

bool IsOpenVerb(LPCWSTR verb) { return !verb || !*verb || _wcsicmp(verb, u"open") == 0; }

BOOL Finish(SHELLEXECUTEINFOW* info, bool ok, uintptr_t code, HANDLE process = nullptr) {
  info->hInstApp = reinterpret_cast<HINSTANCE>(code);
  info->hProcess = process;
  return ok ? TRUE : FALSE;
}

// The system folder's player, when it is there and runs.
std::string SystemPlayer() {
  std::string player = ResolveDevicePath(kSystemPlayer);
  return !player.empty() && IsProgram(player) ? player : std::string();
}

BOOL ShellExecute(SHELLEXECUTEINFOW* info) {
  if (!info || !info->lpFile || !*info->lpFile) return FALSE;
  if (!IsOpenVerb(info->lpVerb)) return Finish(info, false, kNoAssociation);
  const std::string host = ResolveDevicePath(info->lpFile);
  if (host.empty()) return Finish(info, false, kFileNotFound);
  HANDLE process = nullptr;
  HANDLE* keep = (info->fMask & SEE_MASK_NOCLOSEPROCESS) ? &process : nullptr;
  bool started;
  if (IsProgram(host)) {
    const std::u16string parameters = info->lpParameters ? info->lpParameters : u"";
    started = SpawnDetached(host, ProgramArguments(parameters), false, keep);
  } else if (const std::string player = IsSystemPlayerSound(host) ? SystemPlayer() : std::string(); !player.empty()) {
    started = SpawnDetached(player, {host}, false, keep);
  } else {
    started = SpawnDetached("xdg-open", {host}, true, keep);
  }
  return Finish(info, started, started ? kLaunched : kNoAssociation, process);
}

}  // namespace

void FillShellExecute(ServiceOps& services) { services.shell_execute = ShellExecute; }

}  // namespace ce::shell
