// Benchmark: time from sndPlaySoundW to the first sound on the sink's monitor, over
// repeated plays. Run on demand inside tests/fixtures/pulse-server.sh (see run.sh).
#include <pulse/simple.h>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "ce_modules.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = 44100;
// 128 frames at 44100 Hz are about 2.9 ms of sound.
constexpr size_t kChunkFrames = 128;

// Reads the monitor in small chunks and keeps the moment the latest loud sample was heard.
class MonitorListener {
 public:
  bool Start() {
    pa_sample_spec sampleSpec{PA_SAMPLE_FLOAT32NE, kRate, 2};
    // The last field is the fragment size in bytes: 128 frames of two 4-byte floats make 1024. The
    // -1 leaves the maximum length to the server.
    pa_buffer_attr attr{static_cast<uint32_t>(-1), 0, 0, 0, static_cast<uint32_t>(kChunkFrames * 8)};
    int error = 0;
    stream_ = pa_simple_new(nullptr, "sound_onset", PA_STREAM_RECORD, "alarm_test.monitor", "monitor", &sampleSpec, nullptr,
                            &attr, &error);
    if (!stream_) return false;
    thread_ = std::thread([this] { Run(); });
    return true;
  }
  // Needs a Start that returned true. The thread is joined before the stream is freed, since Run
  // may still be inside a read on it.
  void Stop() {
    running_ = false;
    thread_.join();
    pa_simple_free(stream_);
  }
  // The first loud moment at or after `since`, waiting up to `timeout`.
  std::optional<Clock::time_point> FirstSoundAfter(Clock::time_point since, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        // Moments are stored in order of arrival, so the first match is the onset. The lock is
        // dropped before the sleep, which lets Run add more.
        for (auto t : loud_)
          if (t >= since) return t;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
  }
  void Forget() {
    std::lock_guard<std::mutex> lock(mutex_);
    loud_.clear();
  }

 private:
  void Run() {
    std::vector<float> chunk(kChunkFrames * 2);
    while (running_) {
      // Blocks until a whole chunk is in. An error ends the thread, and later waits then run into
      // their timeout.
      if (pa_simple_read(stream_, chunk.data(), chunk.size() * sizeof(float), nullptr) < 0) break;
      const auto now = Clock::now();
      for (size_t i = 0; i < kChunkFrames; ++i) {
        // Only the left sample is tested; WriteTone puts the same value in both channels.
        if (std::fabs(chunk[2 * i]) > 0.01f) {
          // The sample was heard (kChunkFrames - i) frames before the chunk came in.
          const auto heard = now - std::chrono::microseconds((kChunkFrames - i) * 1000000 / kRate);
          std::lock_guard<std::mutex> lock(mutex_);
          loud_.push_back(heard);
          // One moment per chunk is enough: the first loud frame is the earliest.
          break;
        }
      }
    }
  }

  pa_simple* stream_ = nullptr;
  std::thread thread_;
  std::atomic<bool> running_{true};
  std::mutex mutex_;
  // Filled by the recording thread and read and cleared by the caller's, always under mutex_.
  std::vector<Clock::time_point> loud_;
};

bool WriteTone(const std::string& path) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) return false;
  // 22050 stereo frames, half a second. The sine starts at 0 and reaches about 0.031 at frame 1,
  // already over the listener's 0.01 threshold.
  std::vector<float> data(kRate / 2 * 2);
  for (size_t i = 0; i < data.size() / 2; ++i) data[2 * i] = data[2 * i + 1] = 0.5f * std::sin(2 * M_PI * 440 * i / kRate);
  sf_writef_float(f, data.data(), static_cast<sf_count_t>(data.size() / 2));
  return sf_close(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 20;
  char folder[] = "/tmp/sound-onset.XXXXXX";
  if (!mkdtemp(folder)) return 1;
  setenv("CE_ROOT", folder, 1);
  if (!WriteTone(std::string(folder) + "/tone.wav")) return 1;

  MonitorListener listener;
  if (!listener.Start()) {
    std::fprintf(stderr, "sound_onset: cannot record alarm_test.monitor (run inside pulse-server.sh)\n");
    return 1;
  }
  // An idle null sink works in 2-s blocks: let the recording wake it first.
  std::this_thread::sleep_for(std::chrono::seconds(2));

  ce::ServiceOps services;
  ce::FillAudioServices(services);
  std::vector<double> onsets;
  for (int i = 0; i < runs; ++i) {
    listener.Forget();
    // Taken before the call, so the time spent inside play_sound counts towards the onset.
    const auto start = Clock::now();
    if (!services.play_sound(u"\\tone.wav", SND_ASYNC | SND_LOOP)) {
      std::fprintf(stderr, "sound_onset: play failed\n");
      return 1;
    }
    auto heard = listener.FirstSoundAfter(start, std::chrono::milliseconds(3000));
    // The tone loops, so it has to be stopped before the next play.
    services.play_sound(nullptr, 0);
    if (heard) onsets.push_back(std::chrono::duration<double, std::milli>(*heard - start).count());
    // Lets the tail of this play fade from the monitor; heard after the next start, it would pass
    // for that play's onset.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  listener.Stop();
  std::filesystem::remove_all(folder);
  if (onsets.empty()) {
    std::fprintf(stderr, "sound_onset: no sound heard\n");
    return 1;
  }
  std::sort(onsets.begin(), onsets.end());
  std::printf("sound onset over %zu of %d plays: median %.1f ms, worst %.1f ms, best %.1f ms\n", onsets.size(), runs,
              onsets[onsets.size() / 2], onsets.back(), onsets.front());
  // A play not heard within 3 seconds adds no onset, so a single miss makes the exit code 1.
  return onsets.size() == static_cast<size_t>(runs) ? 0 : 1;
}
