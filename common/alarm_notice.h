// The desktop's notification of a sounding alarm: it names the program and the channel,
// and its action is the panel's stop button ("Stop Alarm", "Snooze").
#pragma once

#include "settings.h"
#include "windows.h"

// Shows the notification for channel AlarmNextCh of `settings`, sounding from `panel`.
void NotifyChannelRinging(HWND panel, const AppSettings& settings);
// Withdraws it; nothing when none is up.
void WithdrawRingingNotice(HWND panel);
