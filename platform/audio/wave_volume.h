// The volume the program asked for, for a sound played again on a new server or sink.
#pragma once

#include <pulse/pulseaudio.h>

namespace ce::audio {

// Sets `sink` to the last volume the program set through waveOutSetVolume, unless that was
// the volume read before a loop sounded, put back (the alarm's change was undone), or
// none was set.
// On the mainloop thread or with the lock held; does not wait.
void ApplyProgramVolume(pa_context* context, const pa_sink_info& sink);

}  // namespace ce::audio
