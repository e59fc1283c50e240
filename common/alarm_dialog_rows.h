// What both Alarm dialogs do alike with each channel's row: the snooze list, volume list
// and file field filled from and read into the records, the Pick and Test buttons and the
// Get Now choice; and the dialog's end, with the volume of a test put back. Entries that cannot be used are not reported: they leave the stored value in
// place.
#pragma once

#include "settings.h"
#include "windows.h"

// Snooze intervals offered in the lists; others up to 999 can be typed.
inline constexpr int kSnoozeMinuteChoices[] = {0, 1, 2, 3, 5, 10, 15, 20, 30, 45, 60, 90, 120};

// The per-channel control ids of a program's Alarm dialog rows.
struct AlarmChannelControls {
  const int (&snoozeList)[ALARM_CHANNELS];
  const int (&volumeList)[ALARM_CHANNELS];
  const int (&fileEdit)[ALARM_CHANNELS];
  const int (&pickButton)[ALARM_CHANNELS];
  const int (&testButton)[ALARM_CHANNELS];
};

// Channel `c`'s snooze list, volume list and file field from the records.
void FillAlarmChannelRow(HWND dialog, const AlarmChannelControls& controls,
                         const AppSettings& settings, AlarmChannel c);
// Takes the usable entries of channel `c`'s snooze list, volume list and file field.
void ReadAlarmChannelRow(HWND dialog, const AlarmChannelControls& controls,
                         AppSettings& settings, AlarmChannel c);

// WM_COMMAND of a row: Pick (a file chooser for the field), Test (the channel played as
// the row shows it, the button disabled meanwhile so that a queued click cannot start
// another) or a volume list set to Get Now (the system volume of this moment becomes the
// channel's). False for any other command.
bool AnswerAlarmRowCommand(HWND dialog, const AlarmChannelControls& controls, WPARAM wParam,
                           LPARAM lParam);

// Ok or Cancel: the volume of a test put back, the bar destroyed, the dialog ended.
void EndAlarmDialog(HWND dialog, INT_PTR result);

// The messages both Alarm dialogs answer alike: back from a player a test started, its
// volume goes; Cancel ends the dialog; a row's commands (AnswerAlarmRowCommand); anything
// else goes to DefWindowProcW. Each program answers WM_INITDIALOG and Ok itself.
INT_PTR DefAlarmDialogProc(HWND dialog, const AlarmChannelControls& controls, UINT msg,
                           WPARAM wParam, LPARAM lParam);
