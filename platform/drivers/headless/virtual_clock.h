// Virtual time of the headless driver: a monotonic clock that only `wait` and Sleep move,
// and a wall clock kept as an offset from it, so `clock` jumps the wall without moving
// any timer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ce_calendar.h"

namespace ce::headless {

// Wall time is local wall ms, as the calendar counts it.
using ce::CivilFromWallMs;
using ce::CivilTime;
using ce::WallMsFromCivil;
using ce::WallMsFromSystemTime;

// "2026-12-22 07:29:43"
std::optional<int64_t> ParseClock(const std::string& text);
// "18s", "250ms", "5m", "2h"
std::optional<int64_t> ParseDuration(const std::string& text);

std::string FormatLogTime(int64_t wallMs);   // "07:29:40.000"
std::string FormatDateTime(int64_t wallMs);  // "2026-12-22 07:29:57"

struct VirtualClock {
  int64_t monotonicMs = 0;
  int64_t wallOffsetMs = 0;

  VirtualClock();  // wall starts at 2026-01-01 00:00:00
  int64_t Wall() const { return monotonicMs + wallOffsetMs; }
  void SetWall(int64_t wallMs) { wallOffsetMs = wallMs - monotonicMs; }
  // Where the monotonic clock will stand when the wall reaches `wallMs`.
  int64_t MonotonicAtWall(int64_t wallMs) const { return wallMs - wallOffsetMs; }
};

}  // namespace ce::headless
