// sndPlaySoundW: a wave file decoded with libsndfile and played on the sound server.
// One sound at a time: a new one replaces the one playing. Data is read from the file on
// the mainloop thread as the server asks for it, so a long file costs no memory and the
// caller never waits except for a synchronous play. A looped sound that the server drops
// (restarted, or its sink removed) is played again as soon as a server and sink take it,
// at the volume the program set; after 5 s without one that is said.
#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "alarm_tones.h"
#include "audio_services.h"
#include "ce_device.h"
#include "cestring.h"
#include "private_files.h"
#include "pulse_connection.h"
#include "sound_libraries.h"
#include "sound_outage.h"
#include "sound_player.h"
#include "wave_volume.h"

namespace ce::audio {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStreamStartTimeoutMs = 3000;
// How often a lost loop tries the server again, and how long it may go unheard unsaid.
constexpr int kResumeRetryMs = 250;
constexpr auto kUnheardSaidAfter = std::chrono::seconds(5);
// Extra time a synchronous play may take beyond the sound's length before it gives up.
constexpr int kSyncSlackMs = 5000;

// The built-in tone, read by libsndfile as a raw float file in memory.
struct MemoryReader {
  const float* samples = nullptr;
  sf_count_t bytes = 0;
  sf_count_t position = 0;
};

struct Playback {
  MemoryReader memory;  // the built-in tone's reader; unused for a file
  SNDFILE* file = nullptr;
  SF_INFO info{};
  bool loop = false;
  pa_stream* stream = nullptr;
  pa_operation* drain = nullptr;
  bool reachedEnd = false;
  bool finished = false;
  bool failed = false;
  // A loop whose stream the server dropped: since when it is unheard, whether that was
  // said, and the step under way towards a new stream (a sink query or a stream
  // starting), given up at `pendingUntil`.
  bool lost = false;
  Clock::time_point lostAt;
  bool told = false;
  unsigned query = 0;
  Clock::time_point pendingUntil;
};

Playback* g_current = nullptr;  // guarded by the mainloop lock
bool g_resumeArmed = false;
unsigned g_lastQuery = 0;

void ResumeTick();

void ResumeSoon() {
  if (g_resumeArmed) return;
  g_resumeArmed = true;
  RunAfter(kResumeRetryMs, ResumeTick);
}

size_t FrameBytes(const Playback& p) { return sizeof(float) * static_cast<size_t>(p.info.channels); }

// Fills `out` with up to `frames` frames, starting again at the top when looping; fewer
// frames only at the end of a sound that does not loop (or of an empty file).
size_t ReadFrames(Playback& p, float* out, size_t frames) {
  size_t filled = 0;
  bool rewound = false;
  while (filled < frames) {
    sf_count_t got = lib::sf_readf_float(p.file, out + filled * p.info.channels, static_cast<sf_count_t>(frames - filled));
    if (got > 0) {
      filled += static_cast<size_t>(got);
      rewound = false;
      continue;
    }
    // Nothing read right after a rewind: the file holds no frames, so stop looping.
    if (!p.loop || rewound || lib::sf_seek(p.file, 0, SEEK_SET) < 0) break;
    rewound = true;
  }
  return filled;
}

void OnDrained(pa_stream*, int success, void* userdata) {
  auto* p = static_cast<Playback*>(userdata);
  p->finished = true;
  SignalWaiters();
}

void OnWritable(pa_stream* stream, size_t bytes, void* userdata) {
  auto* p = static_cast<Playback*>(userdata);
  const size_t frameBytes = FrameBytes(*p);
  while (bytes >= frameBytes && !p->reachedEnd) {
    void* data = nullptr;
    size_t size = bytes;
    if (lib::pa_stream_begin_write(stream, &data, &size) < 0 || !data) return;
    size_t frames = std::min(size, bytes) / frameBytes;
    if (frames == 0) {
      lib::pa_stream_cancel_write(stream);
      return;
    }
    size_t filled = ReadFrames(*p, static_cast<float*>(data), frames);
    if (filled > 0)
      lib::pa_stream_write(stream, data, filled * frameBytes, nullptr, 0, PA_SEEK_RELATIVE);
    else
      lib::pa_stream_cancel_write(stream);
    bytes -= std::min(bytes, frames * frameBytes);
    if (filled < frames) {
      p->reachedEnd = true;
      // A sound shorter than the start-up buffer would otherwise wait for more data.
      if (pa_operation* op = lib::pa_stream_trigger(stream, nullptr, nullptr)) lib::pa_operation_unref(op);
      p->drain = lib::pa_stream_drain(stream, OnDrained, p);
      if (!p->drain) p->finished = true;
    }
  }
}

void OnStreamState(pa_stream* stream, void* userdata) {
  auto* p = static_cast<Playback*>(userdata);
  pa_stream_state_t state = lib::pa_stream_get_state(stream);
  if (state == PA_STREAM_READY && p->lost) {
    p->lost = p->failed = false;
    if (p->told) {
      p->told = false;
      SayHeardAgain();
    }
  } else if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) {
    p->failed = true;
    p->pendingUntil = {};
    if (p == g_current && p->loop) {
      if (!p->lost) p->lostAt = Clock::now();
      p->lost = true;
      ResumeSoon();
    }
  }
  SignalWaiters();
}

void DropStream(Playback* p) {
  if (!p->stream) return;
  if (p->drain) {
    lib::pa_operation_cancel(p->drain);
    lib::pa_operation_unref(p->drain);
    p->drain = nullptr;
  }
  lib::pa_stream_set_write_callback(p->stream, nullptr, nullptr);
  lib::pa_stream_set_state_callback(p->stream, nullptr, nullptr);
  lib::pa_stream_disconnect(p->stream);
  lib::pa_stream_unref(p->stream);
  p->stream = nullptr;
}

void Release(Playback* p) {
  DropStream(p);
  if (p->file) lib::sf_close(p->file);
  delete p;
}

void StopCurrentLocked() {
  if (!g_current) return;
  if (g_current->told) ForgetNotHeard();
  Release(g_current);
  g_current = nullptr;
}

// Says once per file that it cannot be played, so a person learns why an alarm rang
// with another sound.
void ReportUnplayable(LPCWSTR devicePath, const std::string& host, const char* why) {
  static std::set<std::string> reported;
  if (!reported.insert(host).second) return;
  std::fprintf(stderr, "sound: cannot play \"%s\" (%s): %s\n", ce_utf16_to_utf8(devicePath).c_str(),
               host.c_str(), why);
}

// Opens the wave behind a device path; null when it is missing or not a sound libsndfile
// can decode (said on standard error when it is there).
Playback* OpenSound(LPCWSTR devicePath) {
  const std::string host = ResolveDevicePath(devicePath);
  if (host.empty()) return nullptr;
  // Never a FIFO or device: opening one would hold the caller (the UI thread) for good.
  const int fd = OpenRegularFile(host, O_RDONLY);
  if (fd < 0) {
    ReportUnplayable(devicePath, host, errno == ENXIO ? "not a regular file" : std::strerror(errno));
    return nullptr;
  }
  auto* p = new Playback;
  p->file = lib::sf_open_fd(fd, SFM_READ, &p->info, SF_TRUE);
  if (!p->file) {
    ReportUnplayable(devicePath, host, lib::sf_strerror(nullptr));
    Release(p);
    return nullptr;
  }
  if (p->info.channels < 1 || p->info.channels > static_cast<int>(PA_CHANNELS_MAX) || p->info.samplerate < 1 ||
      static_cast<uint32_t>(p->info.samplerate) > PA_RATE_MAX) {
    ReportUnplayable(devicePath, host, "channels or rate beyond what can be played");
    Release(p);
    return nullptr;
  }
  return p;
}

const std::vector<float>& BuiltInToneSamples() {
  static const std::vector<float> samples = [] {
    const tones::Samples tone = tones::ClassicAlarm();
    return std::vector<float>(tone.begin(), tone.end());
  }();
  return samples;
}

sf_count_t MemoryLength(void* user) { return static_cast<MemoryReader*>(user)->bytes; }

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
  auto* m = static_cast<MemoryReader*>(user);
  const sf_count_t base = whence == SEEK_CUR ? m->position : whence == SEEK_END ? m->bytes : 0;
  m->position = std::clamp<sf_count_t>(base + offset, 0, m->bytes);
  return m->position;
}

sf_count_t MemoryRead(void* out, sf_count_t count, void* user) {
  auto* m = static_cast<MemoryReader*>(user);
  const sf_count_t n = std::clamp<sf_count_t>(m->bytes - m->position, 0, count);
  std::memcpy(out, reinterpret_cast<const char*>(m->samples) + m->position, static_cast<size_t>(n));
  m->position += n;
  return n;
}

sf_count_t MemoryWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t MemoryTell(void* user) { return static_cast<MemoryReader*>(user)->position; }

// The classic alarm made here, for a system sound that is not there (an install without
// its system folder): an alarm must never be silent. Said once on stderr.
Playback* OpenBuiltInTone(LPCWSTR devicePath) {
  static bool told = false;
  if (!told) {
    told = true;
    std::fprintf(stderr, "%s: %s is missing from the system folder; playing the built-in alarm tone\n",
                 program_invocation_short_name, ce_utf16_to_utf8(devicePath).c_str());
  }
  const std::vector<float>& samples = BuiltInToneSamples();
  auto* p = new Playback;
  p->memory.samples = samples.data();
  p->memory.bytes = static_cast<sf_count_t>(samples.size() * sizeof(float));
  p->info.format = SF_FORMAT_RAW | SF_FORMAT_FLOAT | SF_ENDIAN_CPU;
  p->info.channels = 1;
  p->info.samplerate = tones::kToneRate;
  static SF_VIRTUAL_IO io = {MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
  p->file = lib::sf_open_virtual(&io, SFM_READ, &p->info, &p->memory);
  if (!p->file) {
    Release(p);
    return nullptr;
  }
  return p;
}

// Creates the sound's stream and asks the server for it; does not wait.
bool ConnectStream(pa_context* context, Playback* p) {
  pa_sample_spec sampleSpec{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(p->info.samplerate),
                      static_cast<uint8_t>(p->info.channels)};
  pa_channel_map map;
  if (!lib::pa_channel_map_init_extend(&map, sampleSpec.channels, PA_CHANNEL_MAP_WAVEEX)) return false;
  p->stream = lib::pa_stream_new(context, "alarm", &sampleSpec, &map);
  if (!p->stream) return false;
  lib::pa_stream_set_state_callback(p->stream, OnStreamState, p);
  lib::pa_stream_set_write_callback(p->stream, OnWritable, p);
  // A short buffer: a stop or a replacement is heard at once.
  pa_buffer_attr attr;
  attr.maxlength = static_cast<uint32_t>(-1);
  attr.tlength = static_cast<uint32_t>(lib::pa_usec_to_bytes(100 * 1000, &sampleSpec));
  attr.prebuf = static_cast<uint32_t>(-1);
  attr.minreq = static_cast<uint32_t>(-1);
  attr.fragsize = static_cast<uint32_t>(-1);
  return lib::pa_stream_connect_playback(p->stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) >= 0;
}

bool StartStream(PulseLock& lock, pa_context* context, Playback* p) {
  if (!ConnectStream(context, p)) return false;
  auto started = [p] {
    pa_stream_state_t state = lib::pa_stream_get_state(p->stream);
    return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
  };
  return lock.WaitFor(started, kStreamStartTimeoutMs) && lib::pa_stream_get_state(p->stream) == PA_STREAM_READY;
}

// The default sink's answer to a lost loop's query: the program's volume is set on it,
// then the new stream asked for (the server takes them in that order, so the sound never
// starts at the new sink's own volume).
void OnResumeSink(pa_context* context, const pa_sink_info* info, int eol, void* userdata) {
  Playback* p = g_current;
  if (!p || p->query != static_cast<unsigned>(reinterpret_cast<uintptr_t>(userdata))) return;
  p->query = 0;
  p->pendingUntil = {};
  if (!info || eol) return;  // no default sink yet: tried again at the next tick
  ApplyProgramVolume(context, *info);
  DropStream(p);
  p->failed = false;
  if (ConnectStream(context, p))
    p->pendingUntil = Clock::now() + std::chrono::milliseconds(kStreamStartTimeoutMs);
  else
    DropStream(p);
}

// Runs on the mainloop thread while the current loop is lost: says so once it has been
// unheard long enough, connects again, and asks for a new stream once a server answers.
void ResumeTick() {
  g_resumeArmed = false;
  Playback* p = g_current;
  if (!p || !p->lost) return;
  const Clock::time_point now = Clock::now();
  pa_context* context = ReadyContext();
  if (!p->told && now - p->lostAt >= kUnheardSaidAfter) {
    p->told = true;
    SayNotHeard(context != nullptr);
  }
  ResumeSoon();
  if (now < p->pendingUntil) return;
  // A step that did not finish in time is given up: its late answer is not taken.
  p->query = 0;
  if (p->stream && lib::pa_stream_get_state(p->stream) != PA_STREAM_READY) DropStream(p);
  if (!context) {
    ConnectInBackground();
    return;
  }
  p->query = ++g_lastQuery;
  pa_operation* op = lib::pa_context_get_sink_info_by_name(context, "@DEFAULT_SINK@", OnResumeSink,
                                                      reinterpret_cast<void*>(static_cast<uintptr_t>(p->query)));
  if (!op) {
    p->query = 0;
    return;
  }
  lib::pa_operation_unref(op);
  p->pendingUntil = now + std::chrono::milliseconds(kStreamStartTimeoutMs);
}

BOOL PlaySound(LPCWSTR file, UINT flags) {
  if (flags & SND_MEMORY) return FALSE;  // the programs only play files
  if (!file || !*file) {
    PulseLock lock;
    StopCurrentLocked();
    return TRUE;
  }
  // Without the libraries no sound can be heard: nothing is opened or said about the file.
  if (!SoundLibrariesLoaded()) return FALSE;
  // The file is opened before taking the lock: the mainloop keeps feeding the current
  // sound meanwhile.
  Playback* p = OpenSound(file);
  if (!p && IsSystemFilePath(file)) p = OpenBuiltInTone(file);
  PulseLock lock;
  if ((flags & SND_NOSTOP) && g_current && !g_current->reachedEnd && !g_current->failed) {
    if (p) Release(p);
    return FALSE;
  }
  StopCurrentLocked();
  if (!p) return FALSE;
  // A loop never ends by itself, so it is always played without waiting.
  p->loop = (flags & SND_LOOP) != 0;
  if (p->loop) WatchSoundNotes();
  const bool wait = !(flags & SND_ASYNC) && !p->loop;
  pa_context* context = lock.Context();
  if (!context || !StartStream(lock, context, p)) {
    Release(p);
    return FALSE;
  }
  g_current = p;
  if (!wait) return TRUE;
  const int lengthMs = static_cast<int>(std::min<sf_count_t>(p->info.frames * 1000 / p->info.samplerate, 3600 * 1000));
  const bool ended = lock.WaitFor([p] { return p->finished || p->failed; }, lengthMs + kSyncSlackMs);
  const bool played = ended && p->finished;
  if (g_current == p) StopCurrentLocked();
  return played ? TRUE : FALSE;
}

}  // namespace

bool LoopSounding() { return g_current && g_current->loop; }

void FillSoundPlayer(ServiceOps& services) { services.play_sound = PlaySound; }

}  // namespace ce::audio
