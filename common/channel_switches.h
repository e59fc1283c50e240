// What a person's switches on the panel change in both programs: a channel's check box,
// the commands for all channels and the lock. These change the records and the check
// boxes only: arming the channel, scheduling, saving and redrawing stay with each panel,
// in its own order.
#pragma once

#include "settings.h"
#include "windows.h"

// The check box of channel `c` was clicked: false while the panel is locked (nothing
// changes); else the channel's AlarmEnabled bit flips and a sounding alarm stops.
bool ToggleChannelAndStopAlarm(HWND panel, AlarmChannel c);
// Enable All / Start All for channel `c`: false when it is on already (counting, snoozing
// or used up, it is left alone); else it is turned on and `checkBox` checked.
bool TurnChannelOn(HWND panel, AlarmChannel c, int checkBox);
// Disable All / Stop All for channel `c`: turned off and `checkBox` unchecked.
void TurnChannelOff(HWND panel, AlarmChannel c, int checkBox);
// The channel whose "Turn off" command `id` is (shell_ids::kCmdTurnOffChannel + c), or -1.
AlarmChannel TurnOffCommandChannel(UINT id);
// "Turn off" from the notification: channel `c` is turned off as unticking it does, also
// while the panel is locked (the lock guards the panel, not the desktop's notification),
// and never turned on: false when it is off already (nothing changes). Else its bit is
// cleared, `checkBox` unchecked and a sounding alarm stops.
bool TurnChannelOffAndStopAlarm(HWND panel, AlarmChannel c, int checkBox);
// Lock: LockAlarmEnable flips and the menu bar shows it.
void ToggleLock();
