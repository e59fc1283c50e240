// FillAudioServices: sound and volume on the desktop's sound server.
#include "audio_services.h"

#include "ce_modules.h"

namespace ce {

void FillAudioServices(ServiceOps& services) {
  audio::FillSoundPlayer(services);
  audio::FillWaveVolume(services);
}

}  // namespace ce
