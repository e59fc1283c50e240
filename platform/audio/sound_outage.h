// Saying that a sounding alarm cannot be heard (no sound server, or one without an
// output), on stderr and in the alarm notice's text, and taking it back.
#pragma once

namespace ce::audio {

// On the user-interface thread, before the first sound: lets the notice be changed there.
void WatchSoundNotes();
// From any thread: says it once on stderr and puts the line in the notices.
void SayNotHeard(bool serverAnswers);
void SayHeardAgain();
// On the user-interface thread, when the sound is stopped: the line leaves the notices.
void ForgetNotHeard();

}  // namespace ce::audio
