// Which way the system folder's player plays a file: itself, when libsndfile decodes it
// into something the sound server takes, or through the desktop's opener.
#pragma once

#include <sndfile.h>

#include <string>

namespace player {

struct Choice {
  bool decoded = false;  // played here; `file` and `info` are open and belong to the caller
  SNDFILE* file = nullptr;
  SF_INFO info{};
  std::string why;  // when not decoded: why this player cannot play it
};

// Opens `path` for playing. Never a FIFO or device (opening one could wait for good), never
// a sound without frames or with more channels or a higher rate than a server plays.
Choice ChoosePlayer(const std::string& path);

// Closes what a decoded choice holds.
void Release(Choice& choice);

}  // namespace player
