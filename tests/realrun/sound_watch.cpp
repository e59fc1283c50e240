// Records the private sink's monitor and prints, as they happen, the wall-clock moments
// sound starts and stops: "on MS" and "off MS" (milliseconds since the epoch), one a line.
// Recording also keeps the null sink awake, so a sound is not held back by its idle blocks.
//
//   sound_watch [SOURCE]      (default alarm_test.monitor)
#include <pulse/simple.h>
#include <time.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr size_t kChunkFrames = 128;
constexpr float kLoud = 0.01f;
// The alarm tones beep with gaps of up to a quarter second: longer quiet means it stopped.
constexpr int64_t kQuietUs = 500000;

int64_t WallMicros() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

}  // namespace

int main(int argc, char** argv) {
  const char* source = argc > 1 ? argv[1] : "alarm_test.monitor";
  pa_sample_spec sampleSpec{PA_SAMPLE_FLOAT32NE, kRate, 2};
  pa_buffer_attr attr{static_cast<uint32_t>(-1), 0, 0, 0, static_cast<uint32_t>(kChunkFrames * 8)};
  int error = 0;
  pa_simple* stream =
      pa_simple_new(nullptr, "sound_watch", PA_STREAM_RECORD, source, "watch", &sampleSpec, nullptr, &attr, &error);
  if (!stream) {
    std::fprintf(stderr, "sound_watch: cannot record %s\n", source);
    return 1;
  }
  std::printf("ready %lld\n", static_cast<long long>(WallMicros() / 1000));
  std::fflush(stdout);
  std::vector<float> chunk(kChunkFrames * 2);
  bool sounding = false;
  int64_t lastLoudUs = 0;
  while (pa_simple_read(stream, chunk.data(), chunk.size() * sizeof(float), &error) >= 0) {
    const int64_t arrivedUs = WallMicros() - static_cast<int64_t>(pa_simple_get_latency(stream, &error));
    for (size_t i = 0; i < kChunkFrames; ++i) {
      if (std::fabs(chunk[2 * i]) <= kLoud && std::fabs(chunk[2 * i + 1]) <= kLoud) continue;
      // Frame i was heard (kChunkFrames - i) frames before the chunk's last one.
      const int64_t heardUs = arrivedUs - static_cast<int64_t>((kChunkFrames - i) * 1000000 / kRate);
      if (!sounding) {
        std::printf("on %lld\n", static_cast<long long>(heardUs / 1000));
        std::fflush(stdout);
        sounding = true;
      }
      lastLoudUs = heardUs;
    }
    if (sounding && arrivedUs - lastLoudUs > kQuietUs) {
      std::printf("off %lld\n", static_cast<long long>(lastLoudUs / 1000));
      std::fflush(stdout);
      sounding = false;
    }
  }
  pa_simple_free(stream);
  return 0;
}
