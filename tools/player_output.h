// Playing on the sound server (the default sink), to the end, then draining.
#pragma once

#include <sndfile.h>

#include <string>
#include <vector>

namespace player {

// False with `why` set when no server took the sound or it broke off.
bool PlayDecoded(SNDFILE* file, const SF_INFO& info, std::string& why);
bool PlaySamples(const std::vector<float>& mono, int rate, std::string& why);

}  // namespace player
