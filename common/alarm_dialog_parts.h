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

// Channel `c`'s snooze list, volume list and file field from the records.
void FillAlarmChannelRow(HWND dialog, const AlarmChannelControls& controls,
                         const AppSettings& settings, AlarmChannel c);
// Takes the usable entries of channel `c`'s snooze list, volume list and file field.
void ReadAlarmChannelRow(HWND dialog, const AlarmChannelControls& controls,
                         AppSettings& settings, AlarmChannel c);

// The parts where the Alarm dialogs differ.
struct AlarmDialogHandlers {
  AlarmChannelControls controls;
  LRESULT (*fill)(HWND dialog, const AppSettings& settings);  // every row from the records
  void (*accept)(HWND dialog);  // Ok: the entries into the records, then saved
};

// The dialog procedure body: WM_INITDIALOG (full screen, Ok/Cancel bar, fill), WM_ACTIVATE
// (the volume of a test put back), Ok, Cancel, Pick, Test and Get Now; everything else goes
// to DefWindowProcW. Ok and Cancel end the dialog with the test volume put back.
INT_PTR RunAlarmDialogMessage(const AlarmDialogHandlers& handlers, HWND dialog, UINT msg,
                              WPARAM wParam, LPARAM lParam);
