// The Status key's note of a volume the alarm changed and has not put back yet.
#include "alarm_volume_mark.h"

#include <algorithm>

#include "settings.h"
#include "settings_registry.h"
#include "volume_fade.h"

namespace {

constexpr const WCHAR* kSavedName = u"SavedVolume";
constexpr const WCHAR* kFromName = u"AlarmVolumeFrom";
constexpr const WCHAR* kToName = u"AlarmVolumeTo";

bool ReadNoted(HKEY key, LPCWSTR name, DWORD* value) {
  DWORD size = sizeof(*value);
  return RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) ==
             ERROR_SUCCESS &&
         size == sizeof(*value);
}

// Whether `now` is a volume the noted alarm set: its one level, or any level of its fade.
bool SetByAlarm(DWORD now, DWORD from, DWORD to) {
  if (from == to) return now == from;
  DWORD levels[FADE_LEVEL_COUNT];
  BuildFadeLevels(from, to, levels);
  return std::find(std::begin(levels), std::end(levels), now) != std::end(levels);
}

}  // namespace

void NoteAlarmVolume(DWORD saved, DWORD from, DWORD to) {
  HKEY key = OpenSettingsKey(Program().statusKey);
  if (key == nullptr) return;
  WriteDwordValue(key, kSavedName, saved);
  WriteDwordValue(key, kFromName, from);
  WriteDwordValue(key, kToName, to);
  RegCloseKey(key);
}

void ForgetAlarmVolume() {
  HKEY key = OpenSettingsKey(Program().statusKey);
  if (key == nullptr) return;
  DWORD saved = 0;
  // Most alarms leave no note behind: no write for them.
  if (ReadNoted(key, kSavedName, &saved)) {
    RegDeleteValueW(key, kSavedName);
    RegDeleteValueW(key, kFromName);
    RegDeleteValueW(key, kToName);
  }
  RegCloseKey(key);
}

void RestoreVolumeLeftByAlarm() {
  HKEY key = OpenSettingsKey(Program().statusKey);
  if (key == nullptr) return;
  DWORD saved = 0, from = 0, to = 0, now = 0;
  const bool noted = ReadNoted(key, kSavedName, &saved);
  const bool whole = noted && ReadNoted(key, kFromName, &from) && ReadNoted(key, kToName, &to);
  RegCloseKey(key);
  if (!noted) return;
  // No sound server now: the note waits for a start that can read the volume.
  if (waveOutGetVolume(nullptr, &now) != MMSYSERR_NOERROR) return;
  if (whole && SetByAlarm(now, from, to)) waveOutSetVolume(nullptr, saved);
  ForgetAlarmVolume();
}
