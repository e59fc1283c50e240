// AlarmDialogProc with its fill and read routines: per channel the time of day, then the
// snooze interval, volume choice and file in the rows both programs' Alarm dialogs share.
// Entries that cannot be used are not reported: they leave the stored value in place.
#include "alarm_dialog.h"

#include "alarm_dialog_rows.h"
#include "clock_ids.h"
#include "control_help.h"
#include "list_items.h"
#include "menu_bar.h"
#include "next_alarm.h"
#include "volume_fade.h"

namespace belvan {

namespace {

constexpr AlarmChannelControls kChannelControls{kSnoozeList, kVolumeList, kFileEdit,
                                                kPickButton, kTestButton};

}  // namespace

LRESULT FillAlarmDialog(HWND dialog, const AppSettings& s) {
  auto counting = [](int i) { return i; };
  for (AlarmChannel c = 0; c < ALARM_CHANNELS; ++c) {
    TimeOfDay time = AlarmTimeOfDay(s, c);
    FillNumberList(dialog, kHourList[c], 2, u"%02d", 24, counting, time.hour);
    FillNumberList(dialog, kMinuteList[c], 2, u"%02d", 60, counting, time.minute);
    FillAlarmChannelRow(dialog, kChannelControls, s, c);
  }
  return 0;
}

LRESULT ReadAlarmDialog(HWND dialog, AppSettings& s) {
  DateTime midnight = TodayMidnight();
  for (AlarmChannel c = 0; c < ALARM_CHANNELS; ++c) {
    TimeOfDay stored = AlarmTimeOfDay(s, c);
    int hour = ReadListNumberOr(dialog, kHourList[c], 0, 23, stored.hour);
    int minute = ReadListNumberOr(dialog, kMinuteList[c], 0, 59, stored.minute);
    s.AlarmTime[c].timeOfDay = midnight + DateTimeSpan(0, hour, minute, 0);
    ReadAlarmChannelRow(dialog, kChannelControls, s, c);
  }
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
        // The alarm times are status, the rest options: both are saved.
        ReadAlarmDialog(dialog, gAppSettings);
        SaveStatus(gAppSettings);
        SaveOptions(gAppSettings);
        EndAlarmDialog(dialog, IDOK);
        return 0;
      }
      break;
  }
  return DefAlarmDialogProc(dialog, kChannelControls, msg, wParam, lParam);
}

}  // namespace belvan
