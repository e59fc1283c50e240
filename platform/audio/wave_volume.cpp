// waveOutGetVolume / waveOutSetVolume on the default sink: the low word is the left
// channels' volume, the high word the right channels'.
#include "wave_volume.h"

#include "audio_services.h"
#include "pulse_connection.h"
#include "sound_libraries.h"
#include "sound_player.h"
#include "volume_mapping.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <string>

namespace ce::audio {
namespace {

constexpr int kVolumeTimeoutMs = 2000;

enum class Side { Left, Right, Both };

Side SideOf(pa_channel_position_t position) {
  switch (position) {
    case PA_CHANNEL_POSITION_FRONT_LEFT:
    case PA_CHANNEL_POSITION_REAR_LEFT:
    case PA_CHANNEL_POSITION_FRONT_LEFT_OF_CENTER:
    case PA_CHANNEL_POSITION_SIDE_LEFT:
    case PA_CHANNEL_POSITION_TOP_FRONT_LEFT:
    case PA_CHANNEL_POSITION_TOP_REAR_LEFT:
      return Side::Left;
    case PA_CHANNEL_POSITION_FRONT_RIGHT:
    case PA_CHANNEL_POSITION_REAR_RIGHT:
    case PA_CHANNEL_POSITION_FRONT_RIGHT_OF_CENTER:
    case PA_CHANNEL_POSITION_SIDE_RIGHT:
    case PA_CHANNEL_POSITION_TOP_FRONT_RIGHT:
    case PA_CHANNEL_POSITION_TOP_REAR_RIGHT:
      return Side::Right;
    default:
      return Side::Both;
  }
}

struct SinkVolume {
  bool found = false;
  std::string name;
  pa_cvolume volume{};
  pa_channel_map map{};
};

void OnSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* userdata) {
  auto* sink = static_cast<SinkVolume*>(userdata);
  if (info && !sink->found) {
    sink->found = true;
    sink->name = info->name;
    sink->volume = info->volume;
    sink->map = info->channel_map;
  }
  SignalWaiters();
}

void OnSuccess(pa_context*, int, void*) { SignalWaiters(); }

MMRESULT ReadDefaultSink(PulseLock& lock, SinkVolume& sink) {
  pa_context* context = lock.Context();
  if (!context) return MMSYSERR_NODRIVER;
  if (!lock.Finish(lib::pa_context_get_sink_info_by_name(context, "@DEFAULT_SINK@", OnSinkInfo, &sink), kVolumeTimeoutMs) ||
      !sink.found || sink.volume.channels == 0)
    return MMSYSERR_ERROR;
  return MMSYSERR_NOERROR;
}

// The server has 65537 steps to our 65536, and a side reads its loudest channel, so a word
// read does not name the server's volume exactly. Setting a word just read puts back the
// very volume it was read from (a saved volume restored after an alarm must not creep).
struct VolumeRead {
  std::string sink;
  DWORD word = 0;
  pa_cvolume volume{};
};

std::deque<VolumeRead>& RecentReads() {
  static std::deque<VolumeRead> reads;
  return reads;
}

void RememberRead(const SinkVolume& sink, DWORD word) {
  std::deque<VolumeRead>& reads = RecentReads();
  std::erase_if(reads, [&](const VolumeRead& r) { return r.sink == sink.name && r.word == word; });
  reads.push_front(VolumeRead{sink.name, word, sink.volume});
  if (reads.size() > 8) reads.pop_back();
}

const pa_cvolume* VolumeReadAs(const SinkVolume& sink, DWORD word) {
  for (const VolumeRead& r : RecentReads())
    if (r.sink == sink.name && r.word == word && r.volume.channels == sink.volume.channels) return &r.volume;
  return nullptr;
}

// The volume the program last asked for, also while no server took it (a fade goes on
// stepping); none once it put back the volume read while no loop sounded (the one an
// alarm saves before it changes it). Guarded by the mainloop lock.
std::optional<DWORD> g_programVolume;
std::optional<DWORD> g_volumeBeforeSounding;

// The word on the sink's channels: the left word on the left side, the right on the
// right, their mean on channels of neither side; a word just read puts back what it was
// read from.
pa_cvolume VolumeFor(const SinkVolume& sink, DWORD volume) {
  if (const pa_cvolume* read = VolumeReadAs(sink, volume)) return *read;
  const uint16_t leftLevel = volume & 0xFFFF, rightLevel = volume >> 16;
  const pa_volume_t left = ToServerVolume(leftLevel), right = ToServerVolume(rightLevel);
  const pa_volume_t middle = ToServerVolume(static_cast<uint16_t>((leftLevel + rightLevel + 1) / 2));
  pa_cvolume wanted = sink.volume;
  for (unsigned i = 0; i < wanted.channels; ++i) {
    switch (SideOf(sink.map.map[i])) {
      case Side::Left: wanted.values[i] = left; break;
      case Side::Right: wanted.values[i] = right; break;
      case Side::Both: wanted.values[i] = middle; break;
    }
  }
  return wanted;
}

MMRESULT GetVolume(DWORD* volume) {
  if (!volume) return MMSYSERR_INVALPARAM;
  PulseLock lock;
  SinkVolume sink;
  if (MMRESULT result = ReadDefaultSink(lock, sink); result != MMSYSERR_NOERROR) return result;
  // Each side reads its loudest channel; channels on neither side (mono, centre) count for
  // both sides when the sink has no sided channel.
  pa_volume_t left = 0, right = 0, middle = 0;
  bool sided = false;
  for (unsigned i = 0; i < sink.volume.channels; ++i) {
    pa_volume_t v = sink.volume.values[i];
    switch (SideOf(sink.map.map[i])) {
      case Side::Left: left = std::max(left, v), sided = true; break;
      case Side::Right: right = std::max(right, v), sided = true; break;
      case Side::Both: middle = std::max(middle, v); break;
    }
  }
  if (!sided) left = right = middle;
  *volume = FromServerVolume(left) | (DWORD{FromServerVolume(right)} << 16);
  RememberRead(sink, *volume);
  if (!LoopSounding()) g_volumeBeforeSounding = *volume;
  return MMSYSERR_NOERROR;
}

MMRESULT SetVolume(DWORD volume) {
  PulseLock lock;
  if (volume == g_volumeBeforeSounding) g_programVolume.reset();
  else g_programVolume = volume;
  SinkVolume sink;
  if (MMRESULT result = ReadDefaultSink(lock, sink); result != MMSYSERR_NOERROR) return result;
  pa_cvolume wanted = VolumeFor(sink, volume);
  pa_context* context = lock.Context();
  if (!context) return MMSYSERR_NODRIVER;
  // A refused request gives no operation at all; Finish reports it as a failure.
  if (!lock.Finish(lib::pa_context_set_sink_volume_by_name(context, sink.name.c_str(), &wanted, OnSuccess, nullptr),
                   kVolumeTimeoutMs))
    return MMSYSERR_ERROR;
  return MMSYSERR_NOERROR;
}

}  // namespace

void ApplyProgramVolume(pa_context* context, const pa_sink_info& info) {
  if (!g_programVolume || info.volume.channels == 0) return;
  SinkVolume sink{true, info.name, info.volume, info.channel_map};
  pa_cvolume wanted = VolumeFor(sink, *g_programVolume);
  if (pa_operation* op = lib::pa_context_set_sink_volume_by_name(context, info.name, &wanted, nullptr, nullptr))
    lib::pa_operation_unref(op);
}

void FillWaveVolume(ServiceOps& services) {
  services.get_volume = GetVolume;
  services.set_volume = SetVolume;
}

}  // namespace ce::audio
