// The notice's line is changed on the user-interface thread only: the mainloop thread
// leaves the line it wants and wakes that thread through a pipe the core watches.
#include "sound_outage.h"

#include <errno.h>  // program_invocation_short_name
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "ce_driver.h"

namespace ce::audio {
namespace {

std::mutex g_mutex;
std::u16string g_wanted;  // the line as it should be shown; guarded by g_mutex
std::u16string g_shown;   // user-interface thread only
int g_pipe[2] = {-1, -1};

void ShowWantedNote() {
  std::u16string note;
  {
    std::lock_guard<std::mutex> hold(g_mutex);
    note = g_wanted;
  }
  if (note == g_shown) return;
  g_shown = note;
  SetAlarmNoticeNote(note);
}

void OnNotePipe() {
  char drained[64];
  while (read(g_pipe[0], drained, sizeof drained) > 0) {
  }
  ShowWantedNote();
}

void WantNote(const std::u16string& note) {
  {
    std::lock_guard<std::mutex> hold(g_mutex);
    g_wanted = note;
  }
  // A full pipe already holds a wake-up: a failed write loses nothing.
  const char wake = 1;
  if (g_pipe[1] >= 0) [[maybe_unused]] const ssize_t written = write(g_pipe[1], &wake, 1);
}

}  // namespace

void WatchSoundNotes() {
  if (g_pipe[0] >= 0) return;
  if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_pipe[0] = g_pipe[1] = -1;
    return;
  }
  WatchDescriptor(g_pipe[0], OnNotePipe);
}

void SayNotHeard(bool serverAnswers) {
  const char* why = serverAnswers ? "the sound server has no output" : "no sound server answers";
  std::fprintf(stderr, "%s: the alarm cannot be heard: %s\n", program_invocation_short_name, why);
  std::fflush(stderr);
  WantNote(serverAnswers ? u"It cannot be heard: the sound server has no output."
                         : u"It cannot be heard: no sound server answers.");
}

void SayHeardAgain() {
  std::fprintf(stderr, "%s: the alarm is heard again\n", program_invocation_short_name);
  std::fflush(stderr);
  WantNote(u"");
}

void ForgetNotHeard() {
  {
    std::lock_guard<std::mutex> hold(g_mutex);
    g_wanted.clear();
  }
  ShowWantedNote();
}

}  // namespace ce::audio
