// libpulse and libsndfile, loaded at run time instead of linked: a program's start then
// maps neither them nor the codec libraries libsndfile brings, and the first frame does not
// wait for them. Every call into them goes through the pointers below (lib::pa_..., lib::sf_...),
// which are set once the load succeeded; the headers are used for their types only.
#pragma once

#include <pulse/pulseaudio.h>
#include <sndfile.h>

namespace ce::audio {

// Loads both libraries the first time they are asked for; a caller that comes while the
// load is under way on another thread waits for it, so they are never loaded twice. False
// when either could not be loaded or lacks a call (said once on standard error): every
// sound and volume call then fails as it does with no sound server.
bool SoundLibrariesLoaded();

#define CE_PULSE_CALLS(X)                                                                                    \
  X(pa_channel_map_init_extend) X(pa_context_connect) X(pa_context_disconnect) X(pa_context_get_sink_info_by_name) \
  X(pa_context_get_state) X(pa_context_new) X(pa_context_set_sink_volume_by_name) X(pa_context_set_state_callback) \
  X(pa_context_unref) X(pa_gettimeofday) X(pa_operation_cancel) X(pa_operation_get_state) X(pa_operation_unref)   \
  X(pa_stream_begin_write) X(pa_stream_cancel_write) X(pa_stream_connect_playback) X(pa_stream_disconnect)        \
  X(pa_stream_drain) X(pa_stream_get_state) X(pa_stream_new) X(pa_stream_set_state_callback)                     \
  X(pa_stream_set_write_callback) X(pa_stream_trigger) X(pa_stream_unref) X(pa_stream_write)                     \
  X(pa_threaded_mainloop_free) X(pa_threaded_mainloop_get_api) X(pa_threaded_mainloop_lock)                      \
  X(pa_threaded_mainloop_new) X(pa_threaded_mainloop_signal) X(pa_threaded_mainloop_start)                       \
  X(pa_threaded_mainloop_unlock) X(pa_timeval_add) X(pa_usec_to_bytes)

#define CE_SNDFILE_CALLS(X) X(sf_close) X(sf_open_fd) X(sf_open_virtual) X(sf_readf_float) X(sf_seek) X(sf_strerror)

namespace lib {
#define CE_DECLARE_SOUND_CALL(name) extern decltype(&::name) name;
CE_PULSE_CALLS(CE_DECLARE_SOUND_CALL)
CE_SNDFILE_CALLS(CE_DECLARE_SOUND_CALL)
#undef CE_DECLARE_SOUND_CALL
}  // namespace lib

}  // namespace ce::audio
