// The audio module's parts, each filling its entries of the service table.
#pragma once

#include "ce_driver.h"

namespace ce::audio {

void FillSoundPlayer(ServiceOps& services);  // play_sound
void FillWaveVolume(ServiceOps& services);   // get_volume, set_volume

}  // namespace ce::audio
