// SpokenChannelSummary and SpokenRepeats.
#include "spoken_state.h"

#include <string>

#include "cestring.h"
#include "volume_fade.h"

namespace {

// Words a channel's settings for reading aloud or display. Small helpers phrase the number, volume
// and file name, and the two public functions join the phrases. Put then copies the result into
// the caller's buffer, cut to fit.
std::u16string Number(LONG n) {
  // The longest LONG, -2147483648, needs 12 characters with its terminator.
  WCHAR text[16];
  wsprintfW(text, u"%d", n);
  return text;
}

std::u16string VolumeWords(LONG choice) {
  switch (choice) {
    case ALARM_VOLUME_NONE: return u"volume unchanged";
    case ALARM_VOLUME_MINIMUM: return u"minimum volume";
    case ALARM_VOLUME_MAXIMUM: return u"maximum volume";
    case ALARM_VOLUME_FADEIN: return u"fading in";
    case ALARM_VOLUME_GETNOW: return u"the volume kept when chosen";
  }
  // Choice 12 gives "volume 7 of 20"; a negative choice or one above 25 falls through to unknown.
  if (choice > ALARM_VOLUME_GETNOW && choice <= ALARM_VOLUME_LEVEL20)
    return u"volume " + Number(choice - ALARM_VOLUME_LEVEL0) + u" of 20";
  return u"volume unknown";
}

// The file's own name, without its folders.
std::u16string FileName(const WCHAR* path) {
  if (!path || !path[0]) return u"no sound file";
  const WCHAR* name = path;
  for (const WCHAR* p = path; *p; ++p)
    if (*p == u'\\' || *p == u'/') name = p + 1;
  return u"sound " + std::u16string(name);
}

void Put(const std::u16string& text, WCHAR* out, size_t size) {
  // With size 0, the unsigned size - 1 below would wrap to a huge limit.
  if (size == 0) return;
  const size_t n = text.size() < size - 1 ? text.size() : size - 1;
  text.copy(out, n);
  out[n] = 0;
}

}  // namespace

void SpokenChannelSummary(const AppSettings& s, AlarmChannel c, WCHAR* out, size_t size) {
  const std::u16string snooze =
      s.AlarmIntervalMin[c] > 0 ? u"Snooze " + Number(s.AlarmIntervalMin[c]) + u" min" : u"Rings once";
  Put(snooze + u" · " + VolumeWords(s.AlarmVolume[c]) + u" · " + FileName(s.AlarmFile[c]), out, size);
}

void SpokenRepeats(const AppSettings& s, AlarmChannel c, WCHAR* out, size_t size) {
  const std::u16string most = Number(s.AlarmMaxRepeat);
  // The enabled bit is tested first, so a disabled channel reads "Off" whatever its count.
  // AlarmRepeat is 0-based: with 25 rings, 24 reads "Next: 25 of 25" and 25 reads "All 25 rings
  // done".
  if (!(s.AlarmEnabled & (1 << c)))
    Put(u"Off · up to " + most + u" rings", out, size);
  else if (s.AlarmRepeat[c] >= s.AlarmMaxRepeat)
    Put(u"All " + most + u" rings done", out, size);
  else
    Put(u"Next: " + Number(s.AlarmRepeat[c] + 1) + u" of " + most + u" rings", out, size);
}
