// Sounding and stopping an alarm, the test play of the alarm dialogs, the external
// player's command line, and switching the display on.
#pragma once

#include "settings.h"
#include "windows.h"

// Sounds the alarm of channel AlarmNextCh of the copy `settings` from the panel `hwnd`.
void StartAlarm(HWND hwnd, AppSettings settings);
// Stops whatever alarm sounds (a looped wave, the player started for it) and puts the
// saved volume back; safe when nothing sounds.
void StopAlarm(HWND hwnd);
// IDT_ALARM_LENGTH's routine: the alarm has sounded for AlarmLengthSec.
void CALLBACK AlarmLengthTimerProc(HWND hwnd, UINT msg, UINT_PTR id, DWORD time);
// Plays channel `channel` once with the file and volume choice shown in the alarm dialog
// `dialog`; `settings` is changed only for the duration of the call.
void TestAlarm(HWND dialog, int channel, AppSettings& settings);
// Fills `program` and `parameters` (zero-filled, MAX_PATH characters each) from the
// ExternalPlayer template and the AlarmFile of channel AlarmNextCh. Leaves `program`
// empty when the template names no program.
void BuildPlayerCommand(LPWSTR program, LPWSTR parameters, AppSettings settings);
// Switches the display on when the display driver offers power management.
void PowerOnDisplay();
// IDT_FOREGROUND's routine: brings the program window back after a player started.
void CALLBACK ForegroundTimerProc(HWND hwnd, UINT msg, UINT_PTR id, DWORD time);
