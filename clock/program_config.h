// Belvan's constants for the code shared with Ticora (common/ is compiled once per program).
#pragma once

#include "windows.h"

namespace program {

inline constexpr const WCHAR* kProgramWord = u"Belvan";
inline constexpr bool kIsClock = true;

// Commands the frame and the panel share.
inline constexpr UINT kStopAllCommand = 40014;  // "Disable All", forwarded by the frame

}  // namespace program
