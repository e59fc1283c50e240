// The program-wide record (status and options), its registry store and its lifetime.
#pragma once

#include "channels.h"
#include "datetime.h"
#include "program_description.h"
#include "windows.h"

// One channel's AlarmTime, in the form the program's channels use: a countdown's duration
// in seconds, or a daily alarm's time of day (hour, minute and second are used). The other
// form stays zero.
struct AlarmTimeValue {
  LONG seconds;
  DateTime timeOfDay;
};

// The status head of the record: the running state, stored under the Status key.
struct StatusSettings {
  LONG AlarmEnabled;                    // bit i: channel i runs (countdown) or is on (alarm)
  LONG AlarmNextCh;                     // channel of the next wake-up, 0..3
  LONG AlarmRepeat[ALARM_CHANNELS];     // times sounded in the current run
  DateTime AlarmNextDt[ALARM_CHANNELS]; // when the channel is next due, local; a countdown
                                        // keeps it for the store only
  AlarmTimeValue AlarmTime[ALARM_CHANNELS];
  DateTime AlarmNextUtc[ALARM_CHANNELS];// a countdown's instant in UTC: the one that counts
};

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
  LONG Clock24HR;                          // a program with the 12/24-hour choice only
  COLORREF ColorBack;
  WCHAR* ExternalPlayer;                   // MAX_PATH characters, "%1" = alarm file
  LONG UseFileAssociation;                 // 0/1, bit 0 of "ExternalPlayerOption"
  LONG VolumePersistent;                   // 0/1, bit 1
  LONG ForegroundBack;                     // 0/1, bit 2
  LONG LockAlarmEnable;                    // status: the panel lock
  LONG ClearTypeEnable;
  LOGFONTW* ClockDateFont;                 // a program with the date font only
  LOGFONTW* ClockTimeFont;
  LOGFONTW* ClockSecFont;
  LOGFONTW* ClockOtherFont;
  COLORREF ColorDate;                      // a program with the date colour only
  COLORREF ColorTime;
  COLORREF ColorSec;
  COLORREF ColorOther;
  LONG DisplayRefreshMs;
  WCHAR* ModulePath;                       // MAX_PATH characters, allocated by the panel
  HBRUSH BackBrush;                        // solid brush of ColorBack
};

// The whole record. Copying it member-wise (plain assignment or pass by value) is the
// record copy: the buffers, fonts and brush are shared, never duplicated or freed by it.
struct AppSettings : StatusSettings, OptionSettings {};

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

// The optional fields, or nullptr where the program has none (const for a const record).
inline LONG* Clock24HRField(AppSettings& s) { return Program().fields.clock24HR ? &s.Clock24HR : nullptr; }
inline const LONG* Clock24HRField(const AppSettings& s) { return Clock24HRField(const_cast<AppSettings&>(s)); }
inline COLORREF* ColorDateField(AppSettings& s) { return Program().fields.colorDate ? &s.ColorDate : nullptr; }
inline const COLORREF* ColorDateField(const AppSettings& s) { return ColorDateField(const_cast<AppSettings&>(s)); }
inline LOGFONTW* ClockDateFontField(const AppSettings& s) {
  return Program().fields.dateFont ? s.ClockDateFont : nullptr;
}

// The number of the program's display fonts: time, seconds, other, and the date font first
// where it has one.
inline int FontFieldCount() { return Program().fields.dateFont ? 4 : 3; }
// The pointer member of font `index` in that order, so that the owner can allocate and
// release it; nullptr past the last.
inline LOGFONTW** FontSlot(AppSettings& settings, int index) {
  if (Program().fields.dateFont) {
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
inline LOGFONTW* FontField(const AppSettings& settings, int index) {
  LOGFONTW** slot = FontSlot(const_cast<AppSettings&>(settings), index);
  return slot ? *slot : nullptr;
}
