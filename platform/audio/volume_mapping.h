// The wave-out volume word (0..0xFFFF per channel) against the sound server's volume
// (PA_VOLUME_NORM, 65536, is 100 %). Rounded both ways, every value reads back exactly.
#pragma once

#include <pulse/volume.h>

#include <cstdint>

namespace ce::audio {

inline pa_volume_t ToServerVolume(uint16_t level) {
  return static_cast<pa_volume_t>((uint64_t{level} * PA_VOLUME_NORM + 0xFFFF / 2) / 0xFFFF);
}

inline uint16_t FromServerVolume(pa_volume_t volume) {
  if (volume >= PA_VOLUME_NORM) return 0xFFFF;
  return static_cast<uint16_t>((uint64_t{volume} * 0xFFFF + PA_VOLUME_NORM / 2) / PA_VOLUME_NORM);
}

}  // namespace ce::audio
