// The channel rows both Alarm dialogs share.
#include "alarm_dialog_rows.h"

#include "alarm_sound.h"
#include "alarm_summary.h"
#include "cestring.h"
#include "dialog_controls.h"
#include "file_choosers.h"
#include "list_items.h"
#include "menu_bar.h"
#include "volume_fade.h"

#include <iterator>

namespace {

// MAX_PATH counts the terminating null, so the longest entry, 259 characters, fits the buffer in
// ReadAlarmChannelRow.
constexpr int kFileEditLimit = MAX_PATH - 1;
constexpr int kMaxSnoozeMinutes = 999;

// The position in the list is the stored choice itself: the five names take 0 to 4 and the levels
// follow from 5, so level 7 sits at index 12. Reordering the items would change what saved records
// mean.
void FillVolumeList(HWND dialog, int id, LONG choice) {
  for (const WCHAR* name : kVolumeChoiceNames) AppendListItem(dialog, id, name);
  WCHAR text[16];
  for (int level = 0; level <= ALARM_VOLUME_LEVEL20 - ALARM_VOLUME_LEVEL0; ++level) {
    wsprintfW(text, u"%d", level);
    AppendListItem(dialog, id, text);
  }
  // A stored choice that was never valid shows, and is kept on OK, as "None".
  if (choice < ALARM_VOLUME_NONE || choice > ALARM_VOLUME_LEVEL20) choice = ALARM_VOLUME_NONE;
  SendDlgItemMessageW(dialog, id, CB_SETCURSEL, choice, 0);
}

}  // namespace

void FillAlarmChannelRow(HWND dialog, const AlarmChannelControls& controls,
                         const AppSettings& s, AlarmChannel c) {
  // A value that is no choice, say 7, shows as typed text.
  FillNumberList(dialog, controls.snoozeList[c], 3, u"%d",
                 static_cast<int>(std::size(kSnoozeMinuteChoices)),
                 [](int i) { return kSnoozeMinuteChoices[i]; }, s.AlarmIntervalMin[c]);
  FillVolumeList(dialog, controls.volumeList[c], s.AlarmVolume[c]);
  SendDlgItemMessageW(dialog, controls.fileEdit[c], EM_LIMITTEXT, kFileEditLimit, 0);
  SetDlgItemTextW(dialog, controls.fileEdit[c], s.AlarmFile[c] ? s.AlarmFile[c] : u"");
}

void ReadAlarmChannelRow(HWND dialog, const AlarmChannelControls& controls, AppSettings& s,
                         AlarmChannel c) {
  s.AlarmIntervalMin[c] = ReadListNumberOr(dialog, controls.snoozeList[c], 0, kMaxSnoozeMinutes,
                                           s.AlarmIntervalMin[c]);

  // The index is stored unconverted, relying on the order FillVolumeList gives. With nothing
  // selected the answer is CB_ERR and the old choice stays.
  LRESULT choice = SendDlgItemMessageW(dialog, controls.volumeList[c], CB_GETCURSEL, 0, 0);
  if (choice != CB_ERR) s.AlarmVolume[c] = static_cast<LONG>(choice);

  WCHAR file[MAX_PATH] = {};
  GetDlgItemTextW(dialog, controls.fileEdit[c], file, MAX_PATH);
  // The path is copied into the record's own buffer, so a channel without one is skipped.
  if (s.AlarmFile[c] && GetFileAttributesW(file) != INVALID_FILE_ATTRIBUTES)
    wcscpy(s.AlarmFile[c], file);
}

bool AnswerAlarmRowCommand(HWND dialog, const AlarmChannelControls& controls, WPARAM wParam,
                           LPARAM lParam) {
  int id = LOWORD(wParam);
  int code = HIWORD(wParam);
  if (code == BN_CLICKED) {
    if (AlarmChannel c = ChannelOf(controls.pickButton, id); c >= 0) {
      ChooseAlarmFile(dialog, c);
      return true;
    }
    if (AlarmChannel c = ChannelOf(controls.testButton, id); c >= 0) {
      HWND button = CommandControl(dialog, wParam, lParam);
      EnableWindow(button, FALSE);
      // TestAlarm borrows the live records for the entries shown and puts them back before it
      // returns, so testing does not accept the entries. A wave plays synchronously, which keeps
      // the button disabled until it ends.
      TestAlarm(dialog, c, gAppSettings);
      EnableWindow(button, TRUE);
      return true;
    }
  }
  if (code == CBN_SELCHANGE) {
    AlarmChannel c = ChannelOf(controls.volumeList, id);
    if (c >= 0 && SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0) == ALARM_VOLUME_GETNOW) {
      // The level is taken at the moment of selection; the choice itself waits for
      // ReadAlarmChannelRow.
      waveOutGetVolume(nullptr, &gAppSettings.AlarmCurrentVolume[c]);
      return true;
    }
  }
  return false;
}

// A test that started a player returns with the volume still changed, so closing the dialog has to
// undo it, while the window passed along still exists.
void EndAlarmDialog(HWND dialog, INT_PTR result) {
  RestoreAlarmVolume(dialog);
  EndDialogWithBar(dialog, result);
}

INT_PTR DefAlarmDialogProc(HWND dialog, const AlarmChannelControls& controls, UINT msg,
                           WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ACTIVATE:
      // Losing activation is ignored because a player coming to the front causes it, and the test
      // volume must last while that plays.
      if (LOWORD(wParam) != WA_INACTIVE) RestoreAlarmVolume(dialog);
      return 0;
    case WM_COMMAND:
      // The bar's Cancel and Esc come with any notification code.
      if (LOWORD(wParam) == IDCANCEL) {
        EndAlarmDialog(dialog, IDCANCEL);
        return 0;
      }
      if (AnswerAlarmRowCommand(dialog, controls, wParam, lParam)) return 0;
      break;
  }
  return DefWindowProcW(dialog, msg, wParam, lParam);
}
