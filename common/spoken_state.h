// A channel's state in words, for the description of the panel's short labels: the
// summary "5,No wa" reads "Snooze 5 min · volume unchanged · sound alarm1.wav", the
// counter "3/25" reads "Next: 3 of 25 rings".
#pragma once

#include <cstddef>

#include "settings.h"
#include "windows.h"

// The channel's snooze interval, volume choice and sound file, into `out` (`size` characters).
void SpokenChannelSummary(const AppSettings& settings, AlarmChannel c, WCHAR* out, size_t size);

// The channel's rings: off, the next of them, or all rung.
void SpokenRepeats(const AppSettings& settings, AlarmChannel c, WCHAR* out, size_t size);
