// Ticora's constants for the code shared with Belvan (common/ is compiled once per program).
#pragma once

#include "windows.h"

namespace program {

inline constexpr const WCHAR* kProgramWord = u"Ticora";
inline constexpr bool kIsClock = false;

// Commands the frame and the panel share.
inline constexpr UINT kStopAllCommand = 40021;  // "Stop All", forwarded by the frame

}  // namespace program
