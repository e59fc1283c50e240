// AlarmDialogProc with its fill and read routines: per channel the snooze interval, volume
// choice and file, in the rows both programs' Alarm dialogs share.
#include "alarm_dialog.h"

#include "alarm_dialog_rows.h"
#include "control_help.h"
#include "menu_bar.h"
#include "timer_ids.h"
#include "volume_fade.h"

namespace ticora {

namespace {

constexpr AlarmChannelControls kChannelControls{kSnoozeList, kVolumeList, kFileEdit,
                                                kPickButton, kTestButton};

}  // namespace

LRESULT FillAlarmDialog(HWND dialog, const AppSettings& s) {
  for (AlarmChannel c = 0; c < ALARM_CHANNELS; ++c)
    FillAlarmChannelRow(dialog, kChannelControls, s, c);
  return 0;
}

LRESULT ReadAlarmDialog(HWND dialog, AppSettings& s) {
  for (AlarmChannel c = 0; c < ALARM_CHANNELS; ++c)
    ReadAlarmChannelRow(dialog, kChannelControls, s, c);
  return 0;
}

INT_PTR CALLBACK AlarmDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      BeginDialogWithBar(dialog);
      FillAlarmDialog(dialog, gAppSettings);
      ExplainWindow(dialog, HelpWindow::alarm);
      return TRUE;

    case WM_COMMAND:
      // The bar's Ok, the Done button and Enter come with any notification code.
      if (LOWORD(wParam) == IDOK) {
        ReadAlarmDialog(dialog, gAppSettings);
        SaveOptions(gAppSettings);
        EndAlarmDialog(dialog, IDOK);
        return 0;
      }
      break;
  }
  return DefAlarmDialogProc(dialog, kChannelControls, msg, wParam, lParam);
}

}  // namespace ticora
