// The sound libraries' load: by soname, as the linker would have found them, once.
#include "sound_libraries.h"

#include <dlfcn.h>
#include <errno.h>  // program_invocation_short_name

#include <cstdio>

namespace ce::audio {

namespace lib {
#define CE_DEFINE_SOUND_CALL(name) decltype(&::name) name = nullptr;
CE_PULSE_CALLS(CE_DEFINE_SOUND_CALL)
CE_SNDFILE_CALLS(CE_DEFINE_SOUND_CALL)
#undef CE_DEFINE_SOUND_CALL
}  // namespace lib

namespace {

// dlerror's text names the library (and the call it lacks).
bool SayNotLoaded() {
  const char* why = dlerror();
  std::fprintf(stderr, "%s: no sound and no volume: %s\n", program_invocation_short_name,
               why ? why : "a sound library cannot be loaded");
  std::fflush(stderr);
  return false;
}

template <typename Call>
bool Resolve(void* library, const char* name, Call& call) {
  call = reinterpret_cast<Call>(dlsym(library, name));
  return call != nullptr;
}

#define CE_RESOLVE_SOUND_CALL(name) \
  if (!Resolve(library, #name, lib::name)) return SayNotLoaded();

// Never unloaded: the mainloop thread and the open files live as long as the process.
// libsndfile first: libpulse's own common library needs it too, so without it neither the
// sound nor the volume can work, and the line names libsndfile rather than libpulse.
bool LoadBoth() {
  void* library = dlopen("libsndfile.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!library) return SayNotLoaded();
  CE_SNDFILE_CALLS(CE_RESOLVE_SOUND_CALL)
  library = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!library) return SayNotLoaded();
  CE_PULSE_CALLS(CE_RESOLVE_SOUND_CALL)
  return true;
}

#undef CE_RESOLVE_SOUND_CALL

}  // namespace

// A function-local static: its first caller loads, any other thread waits for that.
bool SoundLibrariesLoaded() {
  static const bool loaded = LoadBoth();
  return loaded;
}

}  // namespace ce::audio
