// ShellExecuteEx with the verb "open": a program is started directly with its parameters as
// arguments; any other file opens with the desktop's association (xdg-open).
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

BOOL Finish(SHELLEXECUTEINFOW* info, bool ok, uintptr_t code) {
  info->hInstApp = reinterpret_cast<HINSTANCE>(code);
  info->hProcess = nullptr;
  return ok ? TRUE : FALSE;
}

BOOL ShellExecute(SHELLEXECUTEINFOW* info) {
  if (!info || !info->lpFile || !*info->lpFile) return FALSE;
  if (!IsOpenVerb(info->lpVerb)) return Finish(info, false, kNoAssociation);
  const std::string host = ResolveDevicePath(info->lpFile);
  if (host.empty()) return Finish(info, false, kFileNotFound);
  bool started;
  if (IsProgram(host)) {
    const std::u16string parameters = info->lpParameters ? info->lpParameters : u"";
    started = SpawnDetached(host, ProgramArguments(parameters), false);
  } else {
    started = SpawnDetached("xdg-open", {host}, true);
  }
  return Finish(info, started, started ? kLaunched : kNoAssociation);
}

}  // namespace

void FillShellExecute(ServiceOps& services) { services.shell_execute = ShellExecute; }

}  // namespace ce::shell
