// Reading and writing single settings values: the buffer-size and fallback rules shared by
// the Option and Status keys.
#pragma once

#include "datetime.h"
#include "windows.h"

// The key at `path` under HKEY_CURRENT_USER, created when missing; nullptr on failure.
HKEY OpenSettingsKey(LPCWSTR path);

// A 4-byte read straight into a zeroed word whatever the stored type; `fallback` when the
// value is missing or larger than 4 bytes.
DWORD ReadDwordValue(HKEY key, LPCWSTR name, DWORD fallback);
// The same read; false (and `*word` untouched) where ReadDwordValue gives its fallback, for
// a fallback that is costly to find.
bool TryReadDwordValue(HKEY key, LPCWSTR name, DWORD* word);
// A text into `buffer` of `chars` characters; `fallback` when the value is missing, larger
// than the buffer or fills it without a terminator.
void ReadTextValue(HKEY key, LPCWSTR name, WCHAR* buffer, DWORD chars, LPCWSTR fallback);
// A date-time text read into 128 bytes; the invalid DateTime on any failure.
DateTime ReadDateTimeValue(HKEY key, LPCWSTR name);

// Writes; results are ignored by design (the next save tries again).
void WriteDwordValue(HKEY key, LPCWSTR name, DWORD value);
void WriteTextValue(HKEY key, LPCWSTR name, LPCWSTR text, DWORD chars);
void WriteDateTimeValue(HKEY key, LPCWSTR name, const DateTime& value);

// "<stem><channel>", the per-channel value names ("AlarmFile0".."AlarmFile3").
void ChannelValueName(WCHAR (&out)[32], LPCWSTR stem, int channel);
// "<stem><suffix>", the font value names ("ClockTime" + "Hight").
void JoinValueName(WCHAR (&out)[32], LPCWSTR stem, LPCWSTR suffix);
