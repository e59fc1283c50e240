// The handheld's media player: plays the file it is given. What libsndfile decodes (wave,
// Ogg Vorbis and Opus, FLAC, MP3, ...) it plays itself on the sound server, once, to the
// end; anything else goes to the desktop's opener. When neither can play the file it plays
// the alarm tone instead and says why in one line, so an alarm never stays silent.
//
// The player took its whole command line as the file name, so the arguments are joined
// again with blanks and trimmed; the name is handed on as one argument, never through a
// shell.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "alarm_tones.h"
#include "player_choice.h"
#include "player_output.h"

extern char** environ;

namespace {

std::string FileFromArguments(int argc, char** argv) {
  std::string file;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) file += ' ';
    file += argv[i];
  }
  const size_t first = file.find_first_not_of(" \t");
  const size_t last = file.find_last_not_of(" \t");
  file = first == std::string::npos ? std::string() : file.substr(first, last - first + 1);
  if (file.size() >= 2 && file.front() == '"' && file.back() == '"') file = file.substr(1, file.size() - 2);
  return file;
}

// Runs the desktop's opener on `file` and waits for it. Its own messages (many lines when
// it finds nothing) are not passed on: the one line of ours says what happened. Empty when
// it opened the file, else what went wrong.
std::string OpenOnDesktop(const std::string& file) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(file.c_str()), nullptr};
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return std::string("the desktop has no opener (xdg-open: ") + std::strerror(error) + ")";
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  if (WIFEXITED(status))
    return "the desktop has no program for it (xdg-open ended with " + std::to_string(WEXITSTATUS(status)) + ")";
  return "the desktop's opener was ended by signal " + std::to_string(WTERMSIG(status));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string file = FileFromArguments(argc, argv);
  if (file.empty()) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  std::string why;
  player::Choice choice = player::ChoosePlayer(file);
  if (choice.decoded) {
    const bool played = player::PlayDecoded(choice.file, choice.info, why);
    player::Release(choice);
    if (played) return 0;
    std::fprintf(stderr, "wmplayer: cannot play \"%s\": %s\n", file.c_str(), why.c_str());
    return 1;
  }
  const std::string desktop = OpenOnDesktop(file);
  if (desktop.empty()) return 0;
  std::fprintf(stderr, "wmplayer: cannot play \"%s\" (%s), and %s; playing the alarm tone instead\n", file.c_str(),
               choice.why.c_str(), desktop.c_str());
  const ce::tones::Samples tone = ce::tones::ClassicAlarm();
  if (player::PlaySamples(std::vector<float>(tone.begin(), tone.end()), ce::tones::kToneRate, why)) return 1;
  std::fprintf(stderr, "wmplayer: %s\n", why.c_str());
  return 1;
}
