// The virtual clock's text forms: script clock settings, durations and log times.
#include "virtual_clock.h"

#include <cctype>
#include <cstdio>

namespace ce::headless {

// Converts between script or log text and wall milliseconds, and sets the clock's starting time.
// Parsing is strict and returns nullopt for text that does not match in full; formatting goes
// through CivilFromWallMs.
std::optional<int64_t> ParseClock(const std::string& text) {
  CivilTime t;
  // Stays -1 unless the scan gets as far as %n, so a partial match cannot equal the text's length.
  int consumed = -1;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &t.year, &t.month, &t.day, &t.hour,
                  &t.minute, &t.second, &consumed) != 6 ||
      consumed != static_cast<int>(text.size()))
    return std::nullopt;
  // sscanf skips blanks and takes signs; the form is digits only.
  static const char kShape[] = "dddd-dd-dd dd:dd:dd";
  if (text.size() != sizeof(kShape) - 1) return std::nullopt;
  for (size_t i = 0; i < text.size(); ++i)
    if (kShape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != kShape[i])
      return std::nullopt;
  return WallMsFromCivil(t);
}

std::optional<int64_t> ParseDuration(const std::string& text) {
  size_t digits = 0;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
  // Twelve digits keep the largest product in range: 999999999999 hours is about 3.6e18 ms, below
  // the int64_t limit of about 9.2e18.
  if (digits == 0 || digits > 12) return std::nullopt;
  const int64_t n = std::stoll(text.substr(0, digits));
  // The whole rest must be one unit, so "1h30m" leaves "h30m" and is refused.
  const std::string unit = text.substr(digits);
  if (unit == "ms") return n;
  if (unit == "s") return n * 1000;
  if (unit == "m") return n * 60000;
  if (unit == "h") return n * 3600000;
  return std::nullopt;
}

std::string FormatLogTime(int64_t wallMs) {
  const CivilTime t = CivilFromWallMs(wallMs);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", t.hour, t.minute, t.second, t.millisecond);
  return buf;
}

std::string FormatDateTime(int64_t wallMs) {
  const CivilTime t = CivilFromWallMs(wallMs);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return buf;
}

VirtualClock::VirtualClock() { SetWall(*WallMsFromCivil(CivilTime{2026, 1, 1})); }

}  // namespace ce::headless
