// FillAudioServices: sound and volume on the desktop's sound server.
#include "audio_services.h"

#include "ce_modules.h"
#include "pulse_connection.h"

namespace ce {

void FillAudioServices(ServiceOps& services) {
  audio::FillSoundPlayer(services);
  audio::FillWaveVolume(services);
  services.prepare_sound = audio::ConnectAhead;
}

}  // namespace ce
