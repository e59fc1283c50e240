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
  if (static_cast<int64_t>(repeat) + steps >= maxRepeat) return false;
  repeat += static_cast<LONG>(steps);
  due += DateTimeSpan::FromSeconds(steps * step);
  return true;
}
