// The countdown display: time left (then time since zero) of every channel.
#pragma once

#include "windows.h"

namespace ticora {

// IDT_REFRESH's procedure, also called directly: `forceMask` bit c redraws channel c in
// full (the timer passes its id, 256, which forces nothing). Never starts an alarm.
void CALLBACK CountdownTick(HWND panel, UINT msg, UINT_PTR forceMask, DWORD tickCount);

// Every channel in full, as after the panel's start or a change of all channels.
inline constexpr UINT_PTR kForceAllChannels = static_cast<UINT_PTR>(-1);
inline UINT_PTR ForceChannel(int channel) { return static_cast<UINT_PTR>(1) << channel; }

}  // namespace ticora
