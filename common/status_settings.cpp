// The Status key: the running state, saved after every change of it.
#include "settings.h"
#include "settings_registry.h"

namespace {

// AlarmTime is seconds in the countdown timer and a time of day (date-time text) in the
// clock; overloads pick the stored form for the program's field type.
[[maybe_unused]] void ReadAlarmTime(HKEY key, LPCWSTR name, AlarmChannel ch, LONG& field) {
  field = static_cast<LONG>(ReadDwordValue(key, name, static_cast<DWORD>(300 * (ch + 1))));
}
[[maybe_unused]] void ReadAlarmTime(HKEY key, LPCWSTR name, AlarmChannel, DateTime& field) {
  field = ReadDateTimeValue(key, name);
}
[[maybe_unused]] void WriteAlarmTime(HKEY key, LPCWSTR name, LONG field) {
  WriteDwordValue(key, name, static_cast<DWORD>(field));
}
[[maybe_unused]] void WriteAlarmTime(HKEY key, LPCWSTR name, const DateTime& field) {
  WriteDateTimeValue(key, name, field);
}

// A countdown's next instant is a real instant: the UTC value beside the local text counts;
// a store without it (older versions) has only the local text, read by the zone's rules.
[[maybe_unused]] void ReadNextInstant(HKEY key, AlarmChannel ch, TimerStatus& status) {
  WCHAR name[32];
  ChannelValueName(name, u"AlarmNextUtc", ch);
  status.AlarmNextUtc[ch] = ReadDateTimeValue(key, name);
  if (!status.AlarmNextUtc[ch].IsValid()) status.AlarmNextUtc[ch] = UtcFromLocal(status.AlarmNextDt[ch]);
}
[[maybe_unused]] void ReadNextInstant(HKEY, AlarmChannel, ClockStatus&) {}

// The local text is still written, as the local time of the real instant now.
[[maybe_unused]] void WriteNextInstant(HKEY key, AlarmChannel ch, const TimerStatus& status) {
  WCHAR name[32];
  ChannelValueName(name, u"AlarmNextDt", ch);
  WriteDateTimeValue(key, name, status.AlarmNextUtc[ch].IsValid() ? LocalFromUtc(status.AlarmNextUtc[ch])
                                                                  : status.AlarmNextDt[ch]);
  ChannelValueName(name, u"AlarmNextUtc", ch);
  WriteDateTimeValue(key, name, status.AlarmNextUtc[ch]);
}
[[maybe_unused]] void WriteNextInstant(HKEY key, AlarmChannel ch, const ClockStatus& status) {
  WCHAR name[32];
  ChannelValueName(name, u"AlarmNextDt", ch);
  WriteDateTimeValue(key, name, status.AlarmNextDt[ch]);
}

}  // namespace

void LoadStatus(AppSettings& settings) {
  HKEY key = OpenSettingsKey(program::kStatusKey);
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
    ReadNextInstant(key, ch, static_cast<ProgramStatus&>(settings));
  }
  if (key != nullptr) RegCloseKey(key);
}

void SaveStatus(AppSettings settings) {
  HKEY key = OpenSettingsKey(program::kStatusKey);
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
    WriteNextInstant(key, ch, static_cast<const ProgramStatus&>(settings));
  }
  RegCloseKey(key);
}
