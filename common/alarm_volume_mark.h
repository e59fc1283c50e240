// The alarm's change of the volume, kept in the Status key while it is not undone, so that
// the start after a kill no handler saw puts the person's volume back.
#pragma once

#include "windows.h"

// The alarm changed the volume it will put back to `saved`: to `from` (one level), or in a
// fade from `from` up to `to`.
void NoteAlarmVolume(DWORD saved, DWORD from, DWORD to);
// The saved volume is back (or no longer to be put back).
void ForgetAlarmVolume();
// At start, before the options read the current volume: a volume an earlier run's alarm
// changed and never put back is restored, unless the sink no longer shows the alarm's
// volume (the person set another since). The note is dropped once the volume could be read.
void RestoreVolumeLeftByAlarm();
