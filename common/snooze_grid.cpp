// Stepping a snooze sequence along its grid.
#include "snooze_grid.h"

#include <cstdint>

bool StepSnoozeGrid(LONG& repeat, DateTime& due, LONG intervalMin, LONG maxRepeat, const DateTime& now) {
  if (intervalMin <= 0) return false;
  const int64_t step = static_cast<int64_t>(intervalMin) * 60;
  const int64_t late = (now - due).GetTotalSeconds();
  // On time (the 3-s wake-up window included) this is the next instant; late, every
  // instant up to now is skipped.
  const int64_t steps = late < step ? 1 : late / step + 1;
  if (static_cast<int64_t>(repeat) + steps >= maxRepeat) {
    // Used up: the repeats left all passed, so this sounding stands for the last of them.
    DateTime last = LastGridInstant(due, repeat, intervalMin, maxRepeat);
    if (last.IsValid()) due = last;
    return false;
  }
  repeat += static_cast<LONG>(steps);
  due += DateTimeSpan::FromSeconds(steps * step);
  return true;
}

DateTime LastGridInstant(const DateTime& due, LONG repeat, LONG intervalMin, LONG maxRepeat) {
  const int64_t following = int64_t{maxRepeat} - 1 - repeat;
  if (intervalMin <= 0 || following <= 0) return due;
  // A damaged store may hold any count and interval: a span past 64 bits is no instant.
  int64_t seconds = 0;
  if (__builtin_mul_overflow(following, int64_t{intervalMin} * 60, &seconds)) return DateTime::Invalid();
  return due + DateTimeSpan::FromSeconds(seconds);
}
