/*
 * Both entry points open a blocking playback stream of native-endian floats, write to it and drain
 * it. Decoded files go through in blocks, while ready-made mono samples go in one write. The first
 * step that fails stores its reason and ends the playing.
 */
#include "player_output.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <memory>

namespace player {
namespace {

using Stream = std::unique_ptr<pa_simple, decltype(&pa_simple_free)>;

// The narrowing to uint8_t relies on the channel count having been limited beforehand, as
// ChoosePlayer does. On failure the returned stream is empty and its deleter is not run.
Stream Open(int rate, int channels, std::string& why) {
  const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(rate), static_cast<uint8_t>(channels)};
  pa_channel_map map;
  pa_channel_map_init_extend(&map, format.channels, PA_CHANNEL_MAP_WAVEEX);
  int error = 0;
  pa_simple* s = pa_simple_new(nullptr, "wmplayer", PA_STREAM_PLAYBACK, nullptr, "alarm", &format, &map, nullptr, &error);
  if (!s) why = std::string("no sound server: ") + pa_strerror(error);
  return Stream(s, pa_simple_free);
}

bool Write(pa_simple* s, const float* data, size_t bytes, std::string& why) {
  int error = 0;
  if (pa_simple_write(s, data, bytes, &error) < 0) {
    why = std::string("the sound server broke off: ") + pa_strerror(error);
    return false;
  }
  return true;
}

// Waits until the server has played what it buffered; freeing the stream straight after the last
// write could cut off the end.
bool Drain(pa_simple* s, std::string& why) {
  int error = 0;
  if (pa_simple_drain(s, &error) < 0) {
    why = std::string("the sound server broke off: ") + pa_strerror(error);
    return false;
  }
  return true;
}

}  // namespace

bool PlayDecoded(SNDFILE* file, const SF_INFO& info, std::string& why) {
  Stream s = Open(info.samplerate, info.channels, why);
  if (!s) return false;
  // Floats whatever the file holds: short reads of a float file give silence.
  std::vector<float> block(static_cast<size_t>(info.channels) * 4096);
  for (;;) {
    // Counts frames, not floats: a full stereo block is 4096 frames, 8192 floats, 32768 bytes.
    const sf_count_t got = sf_readf_float(file, block.data(), 4096);
    if (got <= 0) break;
    if (!Write(s.get(), block.data(), static_cast<size_t>(got) * info.channels * sizeof(float), why)) return false;
  }
  return Drain(s.get(), why);
}

bool PlaySamples(const std::vector<float>& mono, int rate, std::string& why) {
  Stream s = Open(rate, 1, why);
  return s && Write(s.get(), mono.data(), mono.size() * sizeof(float), why) && Drain(s.get(), why);
}

}  // namespace player
