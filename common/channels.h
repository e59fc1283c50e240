// The four alarm channels both programs have: their count, their index, and finding a
// control in a per-channel table of ids.
#pragma once

typedef int AlarmChannel;  // 0..3
#define ALARM_CHANNELS 4

// Index of `id` in a per-channel table of control ids, or -1.
inline AlarmChannel ChannelOf(const int (&table)[ALARM_CHANNELS], int id) {
  for (AlarmChannel c = 0; c < ALARM_CHANNELS; ++c)
    if (table[c] == id) return c;
  return -1;
}
