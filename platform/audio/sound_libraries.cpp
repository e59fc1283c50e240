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

// dlerror's text names the library (and the missing call); `lost` says what goes with it.
bool SayNotLoaded(const char* lost) {
  const char* why = dlerror();
  std::fprintf(stderr, "%s: %s: %s\n", program_invocation_short_name, lost, why ? why : "cannot be loaded");
  std::fflush(stderr);
  return false;
}

template <typename Call>
bool Resolve(void* library, const char* name, Call& call) {
  call = reinterpret_cast<Call>(dlsym(library, name));
  return call != nullptr;
}

// Never unloaded: the mainloop thread and the open files live as long as the process.
#define CE_RESOLVE_SOUND_CALL(name) \
  if (!Resolve(library, #name, lib::name)) return SayNotLoaded(lost);

bool LoadPulse() {
  const char* lost = "no sound and no volume";
  void* library = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!library) return SayNotLoaded(lost);
  CE_PULSE_CALLS(CE_RESOLVE_SOUND_CALL)
  return true;
}

bool LoadSndfile() {
  const char* lost = "no sound";
  void* library = dlopen("libsndfile.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!library) return SayNotLoaded(lost);
  CE_SNDFILE_CALLS(CE_RESOLVE_SOUND_CALL)
  return true;
}

#undef CE_RESOLVE_SOUND_CALL

struct Loaded {
  bool pulse;
  bool sndfile;
};

// A function-local static: its first caller loads, any other thread waits for that.
const Loaded& Load() {
  static const Loaded loaded{LoadPulse(), LoadSndfile()};
  return loaded;
}

}  // namespace

bool PulseLoaded() { return Load().pulse; }

bool SndfileLoaded() { return Load().sndfile; }

}  // namespace ce::audio
