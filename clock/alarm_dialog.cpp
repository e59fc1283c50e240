// AlarmDialogProc with its fill and read routines: per channel the time of day, then the
// snooze interval, volume choice and file in the rows both programs' Alarm dialogs share.
// Entries that cannot be used are not reported: they leave the stored value in place.
#include "alarm_dialog.h"

#include "alarm_dialog_parts.h"
#include "clock_ids.h"
#include "list_items.h"
#include "next_alarm.h"

using namespace belvan;

namespace {

constexpr AlarmChannelControls kChannelControls{.snoozeList = kSnoozeList,
                                                .volumeList = kVolumeList,
                                                .fileEdit = kFileEdit,
                                                .pickButton = kPickButton,
                                                .testButton = kTestButton};

// The alarm times are status, the rest options: both are saved.
void AcceptAlarmDialog(HWND dialog) {
  ReadAlarmDialog(dialog, gAppSettings);
  SaveStatus(gAppSettings);
  SaveOptions(gAppSettings);
}

}  // namespace

LRESULT FillAlarmDialog(HWND dialog, const AppSettings& s) {
  auto counting = [](int i) { return i; };
  for (AlarmChannel c = 0; c < kChannelCount; ++c) {
    TimeOfDay time = AlarmTimeOfDay(s, c);
    FillNumberList(dialog, kHourList[c], 2, u"%02d", 24, counting, time.hour);
    FillNumberList(dialog, kMinuteList[c], 2, u"%02d", 60, counting, time.minute);
    FillAlarmChannelRow(dialog, kChannelControls, s, c);
  }
  return 0;
}

LRESULT ReadAlarmDialog(HWND dialog, AppSettings& s) {
  DateTime midnight = TodayMidnight();
  for (AlarmChannel c = 0; c < kChannelCount; ++c) {
    TimeOfDay stored = AlarmTimeOfDay(s, c);
    int hour = ReadListNumberOr(dialog, kHourList[c], 0, 23, stored.hour);
    int minute = ReadListNumberOr(dialog, kMinuteList[c], 0, 59, stored.minute);
    s.AlarmTime[c] = midnight + DateTimeSpan(0, hour, minute, 0);
    ReadAlarmChannelRow(dialog, kChannelControls, s, c);
  }
  return 0;
}

INT_PTR CALLBACK AlarmDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  static constexpr AlarmDialogHandlers kHandlers{kChannelControls, FillAlarmDialog,
                                                 AcceptAlarmDialog};
  return RunAlarmDialogMessage(kHandlers, dialog, msg, wParam, lParam);
}
