// AlarmDialogProc with its fill and read routines: per channel the snooze interval, volume
// choice and file, in the rows both programs' Alarm dialogs share.
#include "alarm_dialog.h"

#include "alarm_dialog_parts.h"
#include "timer_ids.h"

using namespace ticora;

namespace {

constexpr AlarmChannelControls kChannelControls{.snoozeList = kSnoozeList,
                                                .volumeList = kVolumeList,
                                                .fileEdit = kFileEdit,
                                                .pickButton = kPickButton,
                                                .testButton = kTestButton};

void AcceptAlarmDialog(HWND dialog) {
  ReadAlarmDialog(dialog, gAppSettings);
  SaveOptions(gAppSettings);
}

}  // namespace

LRESULT FillAlarmDialog(HWND dialog, const AppSettings& s) {
  for (int c = 0; c < kChannelCount; ++c) FillAlarmChannelRow(dialog, kChannelControls, s, c);
  return 0;
}

LRESULT ReadAlarmDialog(HWND dialog, AppSettings& s) {
  for (int c = 0; c < kChannelCount; ++c) ReadAlarmChannelRow(dialog, kChannelControls, s, c);
  return 0;
}

INT_PTR CALLBACK AlarmDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  static constexpr AlarmDialogHandlers kHandlers{kChannelControls, FillAlarmDialog,
                                                 AcceptAlarmDialog};
  return RunAlarmDialogMessage(kHandlers, dialog, msg, wParam, lParam);
}
