// Single settings values in the registry.
#include "settings_registry.h"

#include <string>

namespace {

// This limit counts bytes, the next one characters: 128 bytes hold 64 WCHARs, so a text of at most
// 63 characters and its terminator can be read.
constexpr DWORD kDateTimeReadBytes = 128;
constexpr DWORD kDateTimeWriteChars = 128;

// Gives `limit` itself when no terminator stands within it, which is how ReadTerminatedText
// recognises an unterminated text.
size_t BoundedLength(LPCWSTR text, size_t limit) {
  size_t n = 0;
  while (n < limit && text[n] != 0) ++n;
  return n;
}

// `chars` must be at least 1, as `chars - 1` would wrap at 0. A longer text is cut, and the rest
// of the buffer is zeroed, so nothing of a failed read stays behind a fallback.
void CopyText(WCHAR* out, size_t chars, LPCWSTR text) {
  const size_t n = BoundedLength(text, chars - 1);
  std::char_traits<WCHAR>::copy(out, text, n);
  std::char_traits<WCHAR>::assign(out + n, chars - n, 0);
}

// Reads up to `chars` characters; false when missing, too large or unterminated.
bool ReadTerminatedText(HKEY key, LPCWSTR name, WCHAR* buffer, DWORD chars) {
  // Zeroed first, so a shorter value stored without its terminator still ends in one.
  std::char_traits<WCHAR>::assign(buffer, chars, 0);
  DWORD size = chars * sizeof(WCHAR);
  DWORD type = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
      ERROR_SUCCESS) {
    return false;
  }
  // A text that fills the whole buffer without its terminator would be read past its end.
  return BoundedLength(buffer, chars) < chars;
}

}  // namespace

HKEY OpenSettingsKey(LPCWSTR path) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, 0, nullptr,
                      &key, &disposition) != ERROR_SUCCESS) {
    return nullptr;
  }
  // The caller owns this handle and has to close it.
  return key;
}

// The lowest byte comes first, as WriteDwordValue stores it: 10 27 00 00 gives 0x2710, which is
// 10000.
bool TryReadDwordValue(HKEY key, LPCWSTR name, DWORD* word) {
  BYTE bytes[4] = {};
  DWORD size = sizeof bytes;
  DWORD type = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, bytes, &size) != ERROR_SUCCESS) return false;
  *word = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<DWORD>(bytes[3]) << 24);
  return true;
}

DWORD ReadDwordValue(HKEY key, LPCWSTR name, DWORD fallback) {
  DWORD word = fallback;
  TryReadDwordValue(key, name, &word);
  return word;
}

void ReadTextValue(HKEY key, LPCWSTR name, WCHAR* buffer, DWORD chars, LPCWSTR fallback) {
  if (!ReadTerminatedText(key, name, buffer, chars)) CopyText(buffer, chars, fallback);
}

DateTime ReadDateTimeValue(HKEY key, LPCWSTR name) {
  WCHAR text[kDateTimeReadBytes / sizeof(WCHAR)];
  DateTime value = DateTime::Invalid();
  if (ReadTerminatedText(key, name, text, kDateTimeReadBytes / sizeof(WCHAR))) {
    value.ParseDateTime(text);
  }
  return value;
}

void WriteDwordValue(HKEY key, LPCWSTR name, DWORD value) {
  const BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                         static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
  RegSetValueExW(key, name, 0, REG_DWORD, bytes, sizeof bytes);
}

void WriteTextValue(HKEY key, LPCWSTR name, LPCWSTR text, DWORD chars) {
  // Never past the buffer, even if a caller left it unterminated.
  std::u16string copy(text ? text : u"", text ? BoundedLength(text, chars - 1) : 0);
  // The size includes the terminator: "abc" goes out as 4 characters, 8 bytes.
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(copy.c_str()),
                 static_cast<DWORD>((copy.size() + 1) * sizeof(WCHAR)));
}

void WriteDateTimeValue(HKEY key, LPCWSTR name, const DateTime& value) {
  WCHAR text[kDateTimeWriteChars] = {};
  value.Format(text, kDateTimeWriteChars);
  WriteTextValue(key, name, text, kDateTimeWriteChars);
}

// The limit of 31 cuts the stem to 30 characters, so the digit and the terminator still fit at 30
// and 31. "AlarmFile" with channel 2 has n = 9 and becomes "AlarmFile2".
void ChannelValueName(WCHAR (&out)[32], LPCWSTR stem, int channel) {
  CopyText(out, 31, stem);
  const size_t n = BoundedLength(out, 30);
  out[n] = static_cast<WCHAR>(u'0' + channel % 10);
  out[n + 1] = 0;
}

void JoinValueName(WCHAR (&out)[32], LPCWSTR stem, LPCWSTR suffix) {
  CopyText(out, 32, stem);
  // "ClockTime" gives n = 9 and leaves 23 places for the suffix and its terminator.
  const size_t n = BoundedLength(out, 31);
  CopyText(out + n, 32 - n, suffix);
}
