// What the volume needs to know of the sound player.
#pragma once

namespace ce::audio {

// A looped sound (an alarm) is playing or waiting for a server to play on; lock held.
bool LoopSounding();

}  // namespace ce::audio
