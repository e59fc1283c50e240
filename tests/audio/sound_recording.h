// Sound fixtures: tone files in any wave encoding, and recordings of the private server's
// null sink monitor (parecord), analysed for where sound is, how loud, at what pitch.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace test {

// A sine of `hz` at peak `amplitude` on every channel.
inline bool WriteTone(const std::string& path, int format, double seconds, double hz, double amplitude,
                      int channels = 2, int rate = 44100) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  const sf_count_t frames = static_cast<sf_count_t>(seconds * rate);
  std::vector<float> data(static_cast<size_t>(frames * channels));
  for (sf_count_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      data[static_cast<size_t>(i * channels + c)] = static_cast<float>(amplitude * std::sin(2 * M_PI * hz * i / rate));
  sf_writef_float(file, data.data(), frames);
  return sf_close(file) == 0;
}

inline pid_t Spawn(const std::vector<std::string>& args, bool quiet) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

inline void Stop(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGINT);
  int status;
  waitpid(pid, &status, 0);
}

// Stereo samples recorded from the sink's monitor.
struct Recording {
  std::vector<float> samples;  // interleaved left, right
  int rate = 0;

  size_t Frames() const { return samples.size() / 2; }
  double Seconds(size_t frame) const { return static_cast<double>(frame) / rate; }

  // First and last frame louder than `threshold`; {0, 0} when silent.
  std::pair<size_t, size_t> SoundSpan(float threshold = 0.01f) const {
    size_t first = Frames(), last = 0;
    for (size_t i = 0; i < Frames(); ++i) {
      if (std::fabs(samples[2 * i]) > threshold || std::fabs(samples[2 * i + 1]) > threshold) {
        if (first == Frames()) first = i;
        last = i;
      }
    }
    return first == Frames() ? std::pair<size_t, size_t>{0, 0} : std::pair<size_t, size_t>{first, last};
  }
  double SoundSeconds() const {
    auto [first, last] = SoundSpan();
    return last > first ? Seconds(last - first) : 0.0;
  }
  // RMS of one channel over the sound, without its first and last 50 ms.
  double Rms(int channel) const {
    auto [first, last] = SoundSpan();
    const size_t edge = static_cast<size_t>(rate / 20);
    if (last < first + 3 * edge) return 0.0;
    double sum = 0;
    size_t n = 0;
    for (size_t i = first + edge; i < last - edge; ++i, ++n) sum += double(samples[2 * i + channel]) * samples[2 * i + channel];
    return std::sqrt(sum / static_cast<double>(n));
  }
  // Pitch of the left channel from its zero crossings over [from, to) seconds.
  double Hz(double from, double to) const {
    const size_t a = static_cast<size_t>(from * rate), b = std::min(Frames(), static_cast<size_t>(to * rate));
    int crossings = 0;
    for (size_t i = a + 1; i < b; ++i)
      if ((samples[2 * (i - 1)] < 0) != (samples[2 * i] < 0)) ++crossings;
    return b > a ? crossings / 2.0 / Seconds(b - a) : 0.0;
  }
};

// Records the monitor of "alarm_test" while `during` runs.
template <typename F>
Recording RecordMonitor(const std::string& folder, F&& during) {
  const std::string path = folder + "/monitor.wav";
  pid_t recorder = Spawn({"parecord", "-d", "alarm_test.monitor", "--latency-msec=20", "--file-format=wav",
                          "--channels=2", "--format=float32le", path},
                         false);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  during();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Stop(recorder);
  Recording recording;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file || info.channels != 2) return recording;
  recording.rate = info.samplerate;
  recording.samples.resize(static_cast<size_t>(info.frames * 2));
  recording.samples.resize(static_cast<size_t>(sf_readf_float(file, recording.samples.data(), info.frames) * 2));
  sf_close(file);
  return recording;
}

}  // namespace test
