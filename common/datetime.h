// Local calendar instants and signed durations, exact on whole seconds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "windows.h"

// A signed duration in whole seconds, with a status (arithmetic on an invalid DateTime gives
// an invalid span).
class DateTimeSpan {
 public:
  enum Status { valid = 0, invalid = 1 };

  DateTimeSpan() = default;  // zero, valid
  // Each part may be negative; the parts are simply summed.
  DateTimeSpan(LONG days, int hours, int minutes, int seconds);
  static DateTimeSpan FromSeconds(int64_t seconds);
  static DateTimeSpan Invalid();

  bool IsValid() const { return status_ == valid; }
  Status GetStatus() const { return status_; }

  // -1, 0 or 1.
  int GetSign() const;
  // Parts of the magnitude: whole days, hours 0..23, minutes 0..59, seconds 0..59.
  LONG GetDays() const;
  int GetHours() const;
  int GetMinutes() const;
  int GetSeconds() const;
  // Signed total of whole seconds.
  int64_t GetTotalSeconds() const { return seconds_; }

  DateTimeSpan operator+(const DateTimeSpan& other) const;
  DateTimeSpan operator-(const DateTimeSpan& other) const;
  DateTimeSpan operator-() const;
  bool operator==(const DateTimeSpan& other) const = default;

 private:
  int64_t seconds_ = 0;
  Status status_ = valid;
};

// A local calendar instant (no time zone) with a status. The default value is the zero
// instant, 1899-12-30 00:00:00, valid; a zero-filled DateTime is the same value.
class DateTime {
 public:
  enum Status { valid = 0, invalid = 1 };

  DateTime() = default;
  // Invalid when the fields are no calendar date in years 1..9999 or no time of day.
  DateTime(int year, int month, int day, int hour, int minute, int second);
  explicit DateTime(const SYSTEMTIME& st);  // milliseconds are dropped

  static DateTime Now();      // GetLocalTime, whole seconds
  static DateTime UtcNow();   // GetSystemTime, whole seconds: the real instant, in UTC
  static DateTime Invalid();  // the value set from all-zero fields

  // Sets from fields; returns whether the result is valid.
  bool SetDateTime(int year, int month, int day, int hour, int minute, int second);

  bool IsValid() const { return status_ == valid; }
  Status GetStatus() const { return status_; }

  // Fields of a valid value; each gives -1 for an invalid one.
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 = Sunday .. 7 = Saturday
  int GetDayOfYear() const;  // 1 = January 1st

  // False (and `st` untouched) for an invalid value.
  bool GetAsSystemTime(SYSTEMTIME& st) const;

  // Seconds since the zero instant (meaningful only when valid).
  int64_t GetSecondsSinceZero() const { return seconds_; }

  DateTime operator+(const DateTimeSpan& span) const;
  DateTime operator-(const DateTimeSpan& span) const;
  DateTimeSpan operator-(const DateTime& other) const;
  DateTime& operator+=(const DateTimeSpan& span) { return *this = *this + span; }
  DateTime& operator-=(const DateTimeSpan& span) { return *this = *this - span; }
  bool operator==(const DateTime& other) const = default;
  // Order of instants; invalid values compare as "not later".
  bool operator>(const DateTime& other) const;
  bool operator<(const DateTime& other) const { return other > *this; }
  bool operator>=(const DateTime& other) const { return *this > other || *this == other; }
  bool operator<=(const DateTime& other) const { return other >= *this; }

  // The stored text form "YYYY-MM-DD HH:MM:SS" (local time). Writes the text with its
  // terminator into `out` of `capacity` characters; returns the length, or 0 (and an empty
  // text when capacity allows) for an invalid value or a too small buffer.
  int Format(WCHAR* out, size_t capacity) const;
  // Reads exactly the stored text form; anything else leaves *this invalid and returns false.
  bool ParseDateTime(const WCHAR* text);

 private:
  int64_t seconds_ = 0;
  Status status_ = valid;
};

// A UTC instant as the local clock shows it, and a local time as the instant it names, by
// the zone's rules for that date: an hour that repeats means its first occurrence, a
// skipped hour the first valid time after it. Invalid in, invalid out.
DateTime LocalFromUtc(const DateTime& utc);
DateTime UtcFromLocal(const DateTime& local);

// Longest stored text, terminator included.
inline constexpr size_t kDateTimeTextChars = 20;
