// The alarm tones: short sine tones with soft edges, in patterns that tell them apart.
#include "alarm_tones.h"

#include <cmath>
#include <functional>

namespace ce::tones {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A tone of `seconds` with soft 5 ms edges so that it does not click.
void AddTone(Samples& out, double seconds, const std::function<double(double)>& hzAt, double amplitude,
             double decay = 0.0) {
  const int count = static_cast<int>(seconds * kToneRate);
  const int edge = kToneRate / 200;
  double phase = 0.0;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kToneRate;
    phase += 2.0 * kPi * hzAt(t) / kToneRate;
    double gain = amplitude * std::exp(-decay * t);
    if (i < edge) gain *= static_cast<double>(i) / edge;
    if (count - i < edge) gain *= static_cast<double>(count - i) / edge;
    out.push_back(gain * std::sin(phase));
  }
}

void AddSilence(Samples& out, double seconds) { out.insert(out.end(), static_cast<size_t>(seconds * kToneRate), 0.0); }

auto Fixed(double hz) {
  return [hz](double) { return hz; };
}

}  // namespace

// Beep-beep-beep-beep, pause: the classic alarm.
Samples ClassicAlarm() {
  Samples s;
  for (int group = 0; group < 3; ++group) {
    for (int beep = 0; beep < 4; ++beep) {
      AddTone(s, 0.12, Fixed(1000), 0.5);
      AddSilence(s, 0.08);
    }
    AddSilence(s, 0.2);
  }
  return s;
}

// Two tones alternating, like a siren of old.
Samples SirenAlarm() {
  Samples s;
  for (int i = 0; i < 6; ++i) {
    AddTone(s, 0.25, Fixed(660), 0.5);
    AddTone(s, 0.25, Fixed(880), 0.5);
  }
  return s;
}

// Rising sweeps.
Samples SweepAlarm() {
  Samples s;
  for (int i = 0; i < 3; ++i) {
    AddTone(s, 0.9, [](double t) { return 400.0 + 1200.0 * t / 0.9; }, 0.5);
    AddSilence(s, 0.1);
  }
  return s;
}

// A fast warble of short high pips.
Samples WarbleAlarm() {
  Samples s;
  for (int group = 0; group < 4; ++group) {
    for (int pip = 0; pip < 3; ++pip) {
      AddTone(s, 0.05, Fixed(1500), 0.5);
      AddTone(s, 0.05, Fixed(1900), 0.5);
    }
    AddSilence(s, 0.45);
  }
  return s;
}

// Two bell strokes that fade away.
Samples Chime() {
  Samples s;
  AddTone(s, 0.35, Fixed(1318.5), 0.5, 6.0);
  AddTone(s, 0.55, Fixed(1046.5), 0.5, 5.0);
  return s;
}

}  // namespace ce::tones
