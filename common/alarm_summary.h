// The volume choice names and the two-character parts of a channel's summary on the panel.
#pragma once

#include "settings.h"
#include "windows.h"

// Names of the volume choices 0..4; choices 5..25 are the fixed levels 0..20. They also
// fill the Alarm dialogs' volume lists.
inline constexpr const WCHAR* kVolumeChoiceNames[] = {u"None", u"Minimum", u"Maximum",
                                                      u"Fade-in", u"Get Now"};

// At most two characters each, as the summary shows them: "5", "Fa", "mp".
struct SummaryParts {
  WCHAR interval[3] = {};  // the snooze minutes
  WCHAR volume[3] = {};    // the choice's name or level; empty for a choice outside the range
  WCHAR type[3] = {};      // after the file's last full stop; empty without one
};

// Channel `c`'s parts; choices above `highestShownChoice` (a damaged store) show no volume.
SummaryParts ChannelSummaryParts(const AppSettings& settings, AlarmChannel c,
                                 LONG highestShownChoice);
