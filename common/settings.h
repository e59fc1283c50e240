// The program-wide record (status and options), its registry store and its lifetime.
#pragma once

#include <type_traits>

#include "channels.h"
#include "datetime.h"
#include "program_config.h"
#include "windows.h"

// Stands in for a field this program does not have (Clock24HR, ColorDate and
// ClockDateFont exist in the clock only). Reach such fields through the accessors below.
struct AbsentField {};
template <class T>
using ClockOnlyField = std::conditional_t<program::kIsClock, T, AbsentField>;

// Status of the countdown timer: AlarmTime is the countdown duration in seconds.
struct TimerStatus {
  LONG AlarmEnabled;                    // bit i: channel i runs
  LONG AlarmNextCh;                     // channel of the next wake-up, 0..3
  LONG AlarmRepeat[ALARM_CHANNELS];     // times sounded in the current run
  DateTime AlarmNextDt[ALARM_CHANNELS]; // when the channel is next due, local: kept for the store
  LONG AlarmTime[ALARM_CHANNELS];       // countdown duration, seconds
  DateTime AlarmNextUtc[ALARM_CHANNELS];// the same instant in UTC: the one that counts
};

// Status of the clock: AlarmTime is the alarm's time of day.
struct ClockStatus {
  LONG AlarmEnabled;                    // bit i: alarm i is on
  LONG AlarmNextCh;
  LONG AlarmRepeat[ALARM_CHANNELS];
  DateTime AlarmNextDt[ALARM_CHANNELS];
  DateTime AlarmTime[ALARM_CHANNELS];   // hour, minute and second are used
};

using ProgramStatus = std::conditional_t<program::kIsClock, ClockStatus, TimerStatus>;

// Everything after the status head, in declared order; LockAlarmEnable is status but
// stands among the options. Pointers are owned by the global record and shared by copies.
struct OptionSettings {
  LONG AlarmIntervalMin[ALARM_CHANNELS];   // snooze interval, minutes
  LONG AlarmVolume[ALARM_CHANNELS];        // volume mode 0..25
  WCHAR* AlarmFile[ALARM_CHANNELS];        // MAX_PATH characters each
  DWORD AlarmCurrentVolume[ALARM_CHANNELS];
  DWORD AlarmMaxVolume;
  DWORD AlarmMinVolume;
  LONG AlarmLengthSec;
  LONG AlarmMaxRepeat;
  LONG AlarmFadeinSec;
  [[no_unique_address]] ClockOnlyField<LONG> Clock24HR;
  COLORREF ColorBack;
  WCHAR* ExternalPlayer;                   // MAX_PATH characters, "%1" = alarm file
  LONG UseFileAssociation;                 // 0/1, bit 0 of "ExternalPlayerOption"
  LONG VolumePersistent;                   // 0/1, bit 1
  LONG ForegroundBack;                     // 0/1, bit 2
  LONG LockAlarmEnable;                    // status: the panel lock
  LONG ClearTypeEnable;
  [[no_unique_address]] ClockOnlyField<LOGFONTW*> ClockDateFont;
  LOGFONTW* ClockTimeFont;
  LOGFONTW* ClockSecFont;
  LOGFONTW* ClockOtherFont;
  [[no_unique_address]] ClockOnlyField<COLORREF> ColorDate;
  COLORREF ColorTime;
  COLORREF ColorSec;
  COLORREF ColorOther;
  LONG DisplayRefreshMs;
  WCHAR* ModulePath;                       // MAX_PATH characters, allocated by the panel
  HBRUSH BackBrush;                        // solid brush of ColorBack
};

// The whole record. Copying it member-wise (plain assignment or pass by value) is the
// record copy: the buffers, fonts and brush are shared, never duplicated or freed by it.
struct AppSettings : ProgramStatus, OptionSettings {};

// The program's one record. At load its date-time members hold the zero instant and
// everything else is zero.
extern AppSettings gAppSettings;

// Zero-fills a record (the panel does this before loading); owned buffers are not freed.
void ClearSettings(AppSettings& settings);

// Font description defaults: DEFAULT_CHARSET, precisions, quality and pitch 0, "Tahoma".
void SetDefaultFont(LOGFONTW* font);

// Allocates the buffers and fonts, reads the Option key, creates BackBrush.
void LoadOptions(AppSettings& settings);
// Writes the option part of the copy to the Option key.
void SaveOptions(AppSettings settings);
// Reads the status fields from the Status key.
void LoadStatus(AppSettings& settings);
// Writes the status fields of the copy to the Status key.
void SaveStatus(AppSettings settings);
// Releases the heap members of gAppSettings and deletes BackBrush; a second call does nothing.
void FreeSettings();

// The clock-only fields, or nullptr in the countdown timer (const for a const record).
template <class Record = AppSettings>
auto Clock24HRField(Record& settings) {
  using Result = std::conditional_t<std::is_const_v<Record>, const LONG*, LONG*>;
  if constexpr (program::kIsClock) return Result(&settings.Clock24HR);
  else return Result(nullptr);
}
template <class Record = AppSettings>
auto ColorDateField(Record& settings) {
  using Result = std::conditional_t<std::is_const_v<Record>, const COLORREF*, COLORREF*>;
  if constexpr (program::kIsClock) return Result(&settings.ColorDate);
  else return Result(nullptr);
}
template <class Record = AppSettings>
LOGFONTW* ClockDateFontField(const Record& settings) {
  if constexpr (program::kIsClock) return settings.ClockDateFont;
  else return nullptr;
}

// The program's display fonts in field order (the clock's date font first): the pointer
// members themselves, so that the owner can allocate and release them.
inline constexpr int kFontFieldCount = program::kIsClock ? 4 : 3;
template <class Record = AppSettings>
LOGFONTW** FontSlot(Record& settings, int index) {
  if constexpr (program::kIsClock) {
    if (index == 0) return &settings.ClockDateFont;
    --index;
  }
  switch (index) {
    case 0: return &settings.ClockTimeFont;
    case 1: return &settings.ClockSecFont;
    case 2: return &settings.ClockOtherFont;
    default: return nullptr;
  }
}
// The font description `index` (same order), or nullptr.
template <class Record = AppSettings>
LOGFONTW* FontField(const Record& settings, int index) {
  LOGFONTW** slot = FontSlot(const_cast<Record&>(settings), index);
  return slot ? *slot : nullptr;
}
