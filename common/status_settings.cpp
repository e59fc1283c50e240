// The Status key: the running state, saved after every change of it.
#include "settings.h"
#include "settings_registry.h"

namespace {

bool IsCountdown() { return Program().channels == ChannelKind::countdown; }

// AlarmTime is seconds in a countdown and a time of day (date-time text) in a daily alarm.
void ReadAlarmTime(HKEY key, LPCWSTR name, AlarmChannel ch, AlarmTimeValue& field) {
  if (IsCountdown())
    field.seconds = static_cast<LONG>(ReadDwordValue(key, name, static_cast<DWORD>(300 * (ch + 1))));
  else
    field.timeOfDay = ReadDateTimeValue(key, name);
}
void WriteAlarmTime(HKEY key, LPCWSTR name, const AlarmTimeValue& field) {
  if (IsCountdown())
    WriteDwordValue(key, name, static_cast<DWORD>(field.seconds));
  else
    WriteDateTimeValue(key, name, field.timeOfDay);
}

// A countdown's next instant is a real instant: the UTC value beside the local text counts;
// a store without it (older versions) has only the local text, read by the zone's rules.
void ReadNextInstant(HKEY key, AlarmChannel ch, StatusSettings& status) {
  if (!IsCountdown()) return;
  WCHAR name[32];
  ChannelValueName(name, u"AlarmNextUtc", ch);
  status.AlarmNextUtc[ch] = ReadDateTimeValue(key, name);
  if (!status.AlarmNextUtc[ch].IsValid()) status.AlarmNextUtc[ch] = UtcFromLocal(status.AlarmNextDt[ch]);
}

// A countdown still writes the local text, as the local time of the real instant now.
void WriteNextInstant(HKEY key, AlarmChannel ch, const StatusSettings& status) {
  WCHAR name[32];
  ChannelValueName(name, u"AlarmNextDt", ch);
  if (!IsCountdown()) {
    WriteDateTimeValue(key, name, status.AlarmNextDt[ch]);
    return;
  }
  WriteDateTimeValue(key, name, status.AlarmNextUtc[ch].IsValid() ? LocalFromUtc(status.AlarmNextUtc[ch])
                                                                  : status.AlarmNextDt[ch]);
  ChannelValueName(name, u"AlarmNextUtc", ch);
  WriteDateTimeValue(key, name, status.AlarmNextUtc[ch]);
}

}  // namespace

void LoadStatus(AppSettings& settings) {
  HKEY key = OpenSettingsKey(Program().statusKey);
  // A key that cannot be opened reads as empty: every value takes its default rather than
  // leaving zero countdown durations.
  settings.LockAlarmEnable = static_cast<LONG>(ReadDwordValue(key, u"LockAlarmEnable", 0));
  settings.AlarmNextCh = static_cast<LONG>(ReadDwordValue(key, u"AlarmNextCh", 0));
  settings.AlarmEnabled = static_cast<LONG>(ReadDwordValue(key, u"AlarmEnabled", 0));
  for (AlarmChannel ch = 0; ch < ALARM_CHANNELS; ++ch) {
    WCHAR name[32];
    ChannelValueName(name, u"AlarmTime", ch);
    ReadAlarmTime(key, name, ch, settings.AlarmTime[ch]);
    ChannelValueName(name, u"AlarmRepeat", ch);
    settings.AlarmRepeat[ch] = static_cast<LONG>(ReadDwordValue(key, name, 0));
    ChannelValueName(name, u"AlarmNextDt", ch);
    settings.AlarmNextDt[ch] = ReadDateTimeValue(key, name);
    ReadNextInstant(key, ch, settings);
  }
  if (key != nullptr) RegCloseKey(key);
}

void SaveStatus(AppSettings settings) {
  HKEY key = OpenSettingsKey(Program().statusKey);
  if (key == nullptr) return;
  WriteDwordValue(key, u"LockAlarmEnable", static_cast<DWORD>(settings.LockAlarmEnable));
  WriteDwordValue(key, u"AlarmNextCh", static_cast<DWORD>(settings.AlarmNextCh));
  WriteDwordValue(key, u"AlarmEnabled", static_cast<DWORD>(settings.AlarmEnabled));
  for (AlarmChannel ch = 0; ch < ALARM_CHANNELS; ++ch) {
    WCHAR name[32];
    ChannelValueName(name, u"AlarmRepeat", ch);
    WriteDwordValue(key, name, static_cast<DWORD>(settings.AlarmRepeat[ch]));
    ChannelValueName(name, u"AlarmTime", ch);
    WriteAlarmTime(key, name, settings.AlarmTime[ch]);
    WriteNextInstant(key, ch, settings);
  }
  RegCloseKey(key);
}
