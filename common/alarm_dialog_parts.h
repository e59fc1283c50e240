// What both Alarm dialogs do alike: the full-screen set-up with its Ok/Cancel bar, each
// channel's snooze list, volume list and file field, the channel buttons (Pick, Test) and
// Get Now, and the ending that puts the volume back after a test. Entries that cannot be
// used are not reported: they leave the stored value in place.
#pragma once

#include "settings.h"
#include "windows.h"

// Snooze intervals offered in the lists; others up to 999 can be typed.
inline constexpr int kSnoozeMinuteChoices[] = {0, 1, 2, 3, 5, 10, 15, 20, 30, 45, 60, 90, 120};

// The per-channel control ids of a program's Alarm dialog (ALARM_CHANNELS each).
struct AlarmChannelControls {
  const int* snoozeList;
  const int* volumeList;
  const int* fileEdit;
  const int* pickButton;
  const int* testButton;
};

// WM_INITDIALOG's frame: full screen with the Done button, and the Ok/Cancel bar.
void BeginAlarmDialog(HWND dialog);
// Channel `c`'s snooze list, volume list and file field from the records.
void FillAlarmChannelRow(HWND dialog, const AlarmChannelControls& controls,
                         const AppSettings& settings, AlarmChannel c);
// Takes the usable entries of channel `c`'s snooze list, volume list and file field.
void ReadAlarmChannelRow(HWND dialog, const AlarmChannelControls& controls,
                         AppSettings& settings, AlarmChannel c);
// WM_COMMAND of a Pick or Test button or of a volume list set to Get Now; false for
// anything else.
bool HandleAlarmChannelCommand(HWND dialog, WPARAM wParam, LPARAM lParam,
                               const AlarmChannelControls& controls);
// Restores the volume after a test, drops the menu bar and ends the dialog with `result`.
void FinishAlarmDialog(HWND dialog, INT_PTR result);
