// The layer's own alarm tones, as sample values in -1..1 at kToneRate: the system folder's
// files are written from them at build time, and the sound player falls back to the
// classic alarm when a system sound is missing.
#pragma once

#include <vector>

namespace ce::tones {

constexpr int kToneRate = 22050;
using Samples = std::vector<double>;

Samples ClassicAlarm();  // alarm1.wav: beep-beep-beep-beep, pause
Samples SirenAlarm();    // alarm2.wav: two tones alternating
Samples SweepAlarm();    // alarm3.wav: rising sweeps
Samples WarbleAlarm();   // alarm4.wav: a fast warble of short high pips
Samples Chime();         // default.wav: two bell strokes that fade away

}  // namespace ce::tones
