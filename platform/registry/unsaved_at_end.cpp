// Saves that failed while the program ended on a signal: no box then (the end is bounded);
// standard error has said it, and a small file keeps it for the next start.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "ce_driver.h"
#include "ce_registry.h"
#include "private_files.h"

namespace ce::registry {
namespace {

std::string NotePath() { return LayerStateFolder() + "/" + program_invocation_short_name + ".unsaved"; }

}  // namespace

void NoteUnsavedAtEnd(const std::string& why) {
  const char* name = sigabbrev_np(EndSignal());
  const std::string text = std::string("the last changes were not saved when the program ended on SIG") +
                           (name ? name : "?") + ": " + why;
  const std::string state = LayerStateFolder();
  // The folder's parent (~/.local/state) may be missing on a fresh account.
  mkdir(state.substr(0, state.rfind('/')).c_str(), 0700);
  if (!EnsurePrivateFolder(state)) return;
  const int fd = OpenRegularFile(NotePath(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return;
  (void)!write(fd, text.data(), text.size());
  close(fd);
}

std::string TakeUnsavedAtEnd() {
  const std::string path = NotePath();
  const int fd = OpenRegularFile(path, O_RDONLY);
  if (fd < 0) return {};
  char buffer[1024];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  close(fd);
  unlink(path.c_str());
  return n > 0 ? std::string(buffer, size_t(n)) : std::string();
}

}  // namespace ce::registry
