/*
 * Decides by opening: the path becomes a descriptor, the descriptor is checked and handed to
 * libsndfile, and the format it reports is held against the sound server's limits. A refusal at
 * any stage returns a choice with its reason and no open sound.
 */
#include "player_choice.h"

#include <fcntl.h>
#include <pulse/sample.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace player {

Choice ChoosePlayer(const std::string& path) {
  Choice choice;
  // O_NONBLOCK: a FIFO opened for reading would wait for a writer before we can look.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    choice.why = std::strerror(errno);
    return choice;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    choice.why = "not a regular file";
    return choice;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // SF_TRUE passes the descriptor to libsndfile, so the later sf_close closes it too.
  choice.file = sf_open_fd(fd, SFM_READ, &choice.info, SF_TRUE);
  if (!choice.file) {
    // No handle exists after a failed open, so the null argument asks for the library's last open
    // error.
    choice.why = sf_strerror(nullptr);
    while (!choice.why.empty() && (choice.why.back() == '.' || choice.why.back() == ' ')) choice.why.pop_back();
    return choice;
  }
  if (choice.info.frames <= 0) {
    choice.why = "the sound holds no frames";
  } else if (choice.info.channels < 1 || choice.info.channels > static_cast<int>(PA_CHANNELS_MAX) ||
             choice.info.samplerate < 1 || static_cast<uint32_t>(choice.info.samplerate) > PA_RATE_MAX) {
    choice.why = "channels or rate beyond what the sound server plays";
  } else {
    choice.decoded = true;
    return choice;
  }
  // Leaves the reason just set in place.
  Release(choice);
  return choice;
}

void Release(Choice& choice) {
  if (choice.file) sf_close(choice.file);
  choice.file = nullptr;
  choice.decoded = false;
}

}  // namespace player
