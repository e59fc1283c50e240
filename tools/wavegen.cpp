// Writes the system folder's tones: alarm1.wav .. alarm4.wav (a few seconds each, clearly
// different) and default.wav (a short chime), as 16-bit mono PCM.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "alarm_tones.h"

namespace {

using ce::tones::kToneRate;
using ce::tones::Samples;

// Shifting out the low byte first gives little-endian output whatever the host's byte order: 16 in
// 4 bytes becomes 10 00 00 00 in hex.
void PutLe(std::FILE* f, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), f);
}

bool WriteWave(const std::string& path, const Samples& samples) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::fputs("RIFF", f);
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36.
  PutLe(f, 36 + dataBytes, 4);
  std::fputs("WAVEfmt ", f);
  PutLe(f, 16, 4);
  PutLe(f, 1, 2);  // PCM
  PutLe(f, 1, 2);  // mono
  PutLe(f, kToneRate, 4);
  PutLe(f, kToneRate * 2, 4);
  PutLe(f, 2, 2);
  PutLe(f, 16, 2);
  std::fputs("data", f);
  PutLe(f, dataBytes, 4);
  for (double v : samples) {
    // Clamping comes before scaling so the result fits 16 bits: 1.5 becomes 32767 and -1.5 becomes
    // -32767.
    const long q = std::lround(std::fmax(-1.0, std::fmin(1.0, v)) * 32767.0);
    PutLe(f, static_cast<uint32_t>(static_cast<int16_t>(q)) & 0xFFFF, 2);
  }
  // Closing flushes what is still buffered, so a failure here also counts as a failed write.
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const struct {
    const char* name;
    Samples (*make)();
  } sounds[] = {{"alarm1.wav", ce::tones::ClassicAlarm}, {"alarm2.wav", ce::tones::SirenAlarm},
                {"alarm3.wav", ce::tones::SweepAlarm},   {"alarm4.wav", ce::tones::WarbleAlarm},
                {"default.wav", ce::tones::Chime}};
  // The folder must already exist, as fopen creates none; the first failure ends the run and
  // leaves earlier files in place.
  for (const auto& sound : sounds) {
    const std::string path = folder + "/" + sound.name;
    if (!WriteWave(path, sound.make())) {
      std::perror(path.c_str());
      return 1;
    }
  }
  return 0;
}
