// The timers on the panel window, with the same ids in both programs.
#pragma once

#include "windows.h"

inline constexpr UINT_PTR IDT_REFRESH = 256;       // the display refresh
inline constexpr UINT_PTR IDT_ALARM_LENGTH = 257;  // ends a sounding alarm
inline constexpr UINT_PTR IDT_FADE_STEP = 258;     // the next fade-in level
inline constexpr UINT_PTR IDT_FOREGROUND = 259;    // the window back after a player started
inline constexpr UINT_PTR IDT_WAKE_BACKUP = 260;   // the alarm when the wake-up never came
inline constexpr UINT_PTR IDT_WAKE = 512;          // + channel: the alarm start after a wake-up
