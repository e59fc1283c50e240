// The sound types of the system folder's player: what libsndfile decodes that people keep
// as alarm sounds (wave, Ogg Vorbis and Opus, FLAC, MP3).
#include <algorithm>
#include <cctype>

#include "ce_device.h"

namespace ce {

const std::vector<std::string>& SystemPlayerSoundEndings() {
  static const std::vector<std::string> endings = {".wav", ".ogg", ".oga", ".opus", ".flac", ".mp3"};
  return endings;
}

bool IsSystemPlayerSound(const std::string& path) {
  std::string lower = path;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const std::string& ending : SystemPlayerSoundEndings())
    if (lower.size() > ending.size() && lower.compare(lower.size() - ending.size(), ending.size(), ending) == 0 &&
        lower[lower.size() - ending.size() - 1] != '/')
      return true;
  return false;
}

}  // namespace ce
