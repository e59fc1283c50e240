// The two-character parts of a channel's summary.
#include "alarm_summary.h"

#include "cestring.h"
#include "volume_fade.h"

namespace {

// The first `count` characters of `text` into `out` (count + 1 characters).
void CopyHead(WCHAR* out, const WCHAR* text, size_t count) {
  size_t n = 0;
  for (; text && text[n] && n < count; ++n) out[n] = text[n];
  out[n] = 0;
}

}  // namespace

SummaryParts ChannelSummaryParts(const AppSettings& s, AlarmChannel c, LONG highestShownChoice) {
  SummaryParts parts;
  WCHAR number[16];
  wsprintfW(number, u"%d", s.AlarmIntervalMin[c]);
  CopyHead(parts.interval, number, 2);

  // A choice below 0 (damaged store) shows nothing rather than indexing the names.
  LONG choice = s.AlarmVolume[c];
  if (choice >= ALARM_VOLUME_NONE && choice < ALARM_VOLUME_LEVEL0) {
    CopyHead(parts.volume, kVolumeChoiceNames[choice], 2);
  } else if (choice >= ALARM_VOLUME_LEVEL0 && choice <= highestShownChoice) {
    wsprintfW(number, u"%d", choice - ALARM_VOLUME_LEVEL0);
    CopyHead(parts.volume, number, 2);
  }

  const WCHAR* dot = s.AlarmFile[c] ? wcsrchr(s.AlarmFile[c], u'.') : nullptr;
  if (dot) CopyHead(parts.type, dot + 1, 2);
  return parts;
}
