// Calendar arithmetic of the handheld's clock: proleptic Gregorian, local time only.
// Local wall time is counted in ms since 1970-01-01 00:00 local, as if local were UTC.
// Header-only so that drivers can use it without linking the window manager.
#pragma once

#include <cstdint>
#include <optional>

#include "windef.h"

namespace ce {

inline constexpr int64_t kMsPerDay = 86400000;

struct CivilTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

constexpr bool IsLeapYear(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

constexpr int DaysInMonth(int64_t y, int m) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 of a civil date (era-based, exact for every year).
constexpr int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

constexpr void CivilFromDays(int64_t z, int* year, int* month, int* day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *year = static_cast<int>(yoe + era * 400 + (m <= 2));
  *month = m;
  *day = d;
}

// 0 = Sunday, as SYSTEMTIME counts; 1970-01-01 was a Thursday.
constexpr int DayOfWeekFromDays(int64_t days) { return static_cast<int>(((days % 7) + 7 + 4) % 7); }

// nullopt outside the years a SYSTEMTIME holds (1601-30827) or for an impossible field.
inline std::optional<int64_t> WallMsFromCivil(const CivilTime& t) {
  if (t.year < 1601 || t.year > 30827 || t.month < 1 || t.month > 12) return std::nullopt;
  if (t.day < 1 || t.day > DaysInMonth(t.year, t.month)) return std::nullopt;
  if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 ||
      t.second > 59 || t.millisecond < 0 || t.millisecond > 999)
    return std::nullopt;
  const int64_t days = DaysFromCivil(t.year, t.month, t.day);
  return days * kMsPerDay + ((t.hour * 60 + t.minute) * 60 + t.second) * 1000LL + t.millisecond;
}

// Splits wall ms into the day (floored, also before 1970) and the ms into it.
constexpr int64_t DaysOfWallMs(int64_t wallMs) {
  return wallMs / kMsPerDay - (wallMs % kMsPerDay < 0 ? 1 : 0);
}

inline CivilTime CivilFromWallMs(int64_t wallMs) {
  const int64_t days = DaysOfWallMs(wallMs);
  const int64_t inDay = wallMs - days * kMsPerDay;
  CivilTime t;
  CivilFromDays(days, &t.year, &t.month, &t.day);
  t.millisecond = static_cast<int>(inDay % 1000);
  t.second = static_cast<int>(inDay / 1000 % 60);
  t.minute = static_cast<int>(inDay / 60000 % 60);
  t.hour = static_cast<int>(inDay / 3600000);
  return t;
}

inline std::optional<int64_t> WallMsFromSystemTime(const SYSTEMTIME& st) {
  return WallMsFromCivil(
      CivilTime{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds});
}

inline SYSTEMTIME SystemTimeFromWallMs(int64_t wallMs) {
  const CivilTime t = CivilFromWallMs(wallMs);
  SYSTEMTIME st{};
  st.wYear = WORD(t.year);
  st.wMonth = WORD(t.month);
  st.wDayOfWeek = WORD(DayOfWeekFromDays(DaysOfWallMs(wallMs)));
  st.wDay = WORD(t.day);
  st.wHour = WORD(t.hour);
  st.wMinute = WORD(t.minute);
  st.wSecond = WORD(t.second);
  st.wMilliseconds = WORD(t.millisecond);
  return st;
}

}  // namespace ce
