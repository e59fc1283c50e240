// Writes the system folder's tones: alarm1.wav .. alarm4.wav (a few seconds each, clearly
// different) and default.wav (a short chime), as 16-bit mono PCM.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

// A tone of `seconds` with soft 5 ms edges so that it does not click.
void AddTone(Samples& out, double seconds, const std::function<double(double)>& hzAt, double amplitude,
             double decay = 0.0) {
  const int count = static_cast<int>(seconds * kRate);
  const int edge = kRate / 200;
  double phase = 0.0;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += 2.0 * kPi * hzAt(t) / kRate;
    double gain = amplitude * std::exp(-decay * t);
    if (i < edge) gain *= static_cast<double>(i) / edge;
    if (count - i < edge) gain *= static_cast<double>(count - i) / edge;
    out.push_back(gain * std::sin(phase));
  }
}

void AddSilence(Samples& out, double seconds) { out.insert(out.end(), static_cast<size_t>(seconds * kRate), 0.0); }

auto Fixed(double hz) {
  return [hz](double) { return hz; };
}

// Beep-beep-beep-beep, pause: the classic alarm.
Samples Alarm1() {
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
Samples Alarm2() {
  Samples s;
  for (int i = 0; i < 6; ++i) {
    AddTone(s, 0.25, Fixed(660), 0.5);
    AddTone(s, 0.25, Fixed(880), 0.5);
  }
  return s;
}

// Rising sweeps.
Samples Alarm3() {
  Samples s;
  for (int i = 0; i < 3; ++i) {
    AddTone(s, 0.9, [](double t) { return 400.0 + 1200.0 * t / 0.9; }, 0.5);
    AddSilence(s, 0.1);
  }
  return s;
}

// A fast warble of short high pips.
Samples Alarm4() {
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

void PutLe(std::FILE* f, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), f);
}

bool WriteWave(const std::string& path, const Samples& samples) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::fputs("RIFF", f);
  PutLe(f, 36 + dataBytes, 4);
  std::fputs("WAVEfmt ", f);
  PutLe(f, 16, 4);
  PutLe(f, 1, 2);  // PCM
  PutLe(f, 1, 2);  // mono
  PutLe(f, kRate, 4);
  PutLe(f, kRate * 2, 4);
  PutLe(f, 2, 2);
  PutLe(f, 16, 2);
  std::fputs("data", f);
  PutLe(f, dataBytes, 4);
  for (double v : samples) {
    const long q = std::lround(std::fmax(-1.0, std::fmin(1.0, v)) * 32767.0);
    PutLe(f, static_cast<uint32_t>(static_cast<int16_t>(q)) & 0xFFFF, 2);
  }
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
  } sounds[] = {{"alarm1.wav", Alarm1}, {"alarm2.wav", Alarm2}, {"alarm3.wav", Alarm3},
                {"alarm4.wav", Alarm4}, {"default.wav", Chime}};
  for (const auto& sound : sounds) {
    const std::string path = folder + "/" + sound.name;
    if (!WriteWave(path, sound.make())) {
      std::perror(path.c_str());
      return 1;
    }
  }
  return 0;
}
