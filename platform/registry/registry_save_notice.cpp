// Failed saves told to the person: noted by whichever thread wrote the file, told on the
// user-interface thread.
#include "registry_save_notice.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <mutex>

#include "ce_driver.h"
#include "ce_registry.h"
#include "cestring.h"
#include "winuser.h"

namespace ce::registry {
namespace {

struct SaveNotice {
  std::mutex mutex;
  bool untold = false;  // a save failed and the box has not said so since
  bool told = false;    // the box was shown since the last save that landed
  bool toldLatest = false;  // ... and since the latest failed save
  bool behind = false;  // the last save did not land: the disk lacks the latest changes
  std::string why;      // the latest failure's reason
  int wakeFd = -1;      // readable when a failure was noted: the core's wait wakes
};

// Never destroyed: the writer thread may note an outcome while the process ends.
SaveNotice& TheNotice() {
  static SaveNotice* notice = new SaveNotice;
  return *notice;
}

void ShowBox(const std::string& why) {
  // A signal ends the program: its end is bounded, so no box; the next start says it.
  if (EndRequested()) {
    NoteUnsavedAtEnd(why);
    return;
  }
  const std::u16string text = u"Settings cannot be kept: " + ce_utf8_to_utf16(why) + u".";
  MessageBoxW(nullptr, text.c_str(), u"Settings", MB_OK | MB_ICONEXCLAMATION);
}

void DrainAndTell(int fd) {
  uint64_t count = 0;
  (void)!read(fd, &count, sizeof count);
  TellUntoldFailure();
}

}  // namespace

void NoteSaveOutcome(bool landed, const std::string& why) {
  SaveNotice& n = TheNotice();
  std::lock_guard<std::mutex> lock(n.mutex);
  n.behind = !landed;
  if (landed) {
    // A failure noted before still waits to be told: what it did not write stays lost.
    n.told = false;
    return;
  }
  n.why = why;
  n.toldLatest = false;
  if (n.told) return;
  n.untold = true;
  if (n.wakeFd >= 0) {
    const uint64_t one = 1;
    (void)!write(n.wakeFd, &one, sizeof one);
  }
}

void WatchFailuresFromOtherThreads() {
  SaveNotice& n = TheNotice();
  int fd;
  {
    std::lock_guard<std::mutex> lock(n.mutex);
    if (n.wakeFd >= 0) return;
    n.wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    fd = n.wakeFd;
    // One noted before the watch began is told at the first wait.
    if (fd >= 0 && n.untold) {
      const uint64_t one = 1;
      (void)!write(fd, &one, sizeof one);
    }
  }
  if (fd >= 0) WatchDescriptor(fd, [fd] { DrainAndTell(fd); });
}

void StopWatchingFailuresFromOtherThreads() {
  SaveNotice& n = TheNotice();
  int fd;
  {
    std::lock_guard<std::mutex> lock(n.mutex);
    fd = n.wakeFd;
    n.wakeFd = -1;
  }
  if (fd < 0) return;
  UnwatchDescriptor(fd);
  close(fd);
}

void TellUntoldFailure() {
  SaveNotice& n = TheNotice();
  std::string why;
  {
    std::lock_guard<std::mutex> lock(n.mutex);
    if (!n.untold) return;
    // Marked before the box: its message loop may bring this call again.
    n.untold = false;
    n.told = n.toldLatest = true;
    why = n.why;
  }
  ShowBox(why);
}

bool TellLostChangesAtEnd() {
  SaveNotice& n = TheNotice();
  std::string why;
  bool tell;
  {
    std::lock_guard<std::mutex> lock(n.mutex);
    if (!n.behind) return true;
    // The box just said it (the last save failed as the program ended): not twice.
    tell = !n.toldLatest;
    n.untold = false;
    n.told = n.toldLatest = true;
    why = n.why;
  }
  std::fprintf(stderr, "registry: the last changes of settings were not saved: %s\n", why.c_str());
  std::fflush(stderr);
  if (tell) ShowBox(why);
  return false;
}

}  // namespace ce::registry
