// What both Alarm dialogs do alike.
#include "alarm_dialog_parts.h"

#include "alarm_sound.h"
#include "alarm_summary.h"
#include "cestring.h"
#include "file_choosers.h"
#include "list_items.h"
#include "menu_bar.h"
#include "volume_fade.h"

#include <iterator>

namespace {

HWND DialogMenuBar = nullptr;

constexpr int kFileEditLimit = MAX_PATH - 1;
constexpr int kMaxSnoozeMinutes = 999;

int ChannelOf(const int* table, int id) {
  for (int c = 0; c < ALARM_CHANNELS; ++c)
    if (table[c] == id) return c;
  return -1;
}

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

// Full screen with the Done button, and the Ok/Cancel bar.
void BeginAlarmDialog(HWND dialog) {
  DialogMenuBar = CreateDialogMenuBar(dialog);
  InitFullScreenDialog(dialog);
}

// WM_COMMAND of a Pick or Test button or of a volume list set to Get Now; false for
// anything else.
bool HandleAlarmChannelCommand(HWND dialog, WPARAM wParam, LPARAM lParam,
                               const AlarmChannelControls& controls) {
  int id = LOWORD(wParam);
  int code = HIWORD(wParam);
  if (code == BN_CLICKED) {
    if (int c = ChannelOf(controls.pickButton, id); c >= 0) {
      ChooseAlarmFile(dialog, c);
      return true;
    }
    if (int c = ChannelOf(controls.testButton, id); c >= 0) {
      HWND button = lParam ? reinterpret_cast<HWND>(lParam) : GetDlgItem(dialog, id);
      EnableWindow(button, FALSE);
      TestAlarm(dialog, c, gAppSettings);
      EnableWindow(button, TRUE);
      return true;
    }
  }
  if (code == CBN_SELCHANGE) {
    int c = ChannelOf(controls.volumeList, id);
    if (c >= 0 && SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0) == ALARM_VOLUME_GETNOW) {
      waveOutGetVolume(nullptr, &gAppSettings.AlarmCurrentVolume[c]);
      return true;
    }
  }
  return false;
}

// Restores the volume after a test, drops the menu bar and ends the dialog with `result`.
void FinishAlarmDialog(HWND dialog, INT_PTR result) {
  RestoreAlarmVolume(dialog);
  DestroyWindow(DialogMenuBar);
  DialogMenuBar = nullptr;
  EndDialog(dialog, result);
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

  LRESULT choice = SendDlgItemMessageW(dialog, controls.volumeList[c], CB_GETCURSEL, 0, 0);
  if (choice != CB_ERR) s.AlarmVolume[c] = static_cast<LONG>(choice);

  WCHAR file[MAX_PATH] = {};
  GetDlgItemTextW(dialog, controls.fileEdit[c], file, MAX_PATH);
  if (s.AlarmFile[c] && GetFileAttributesW(file) != INVALID_FILE_ATTRIBUTES)
    wcscpy(s.AlarmFile[c], file);
}

INT_PTR RunAlarmDialogMessage(const AlarmDialogHandlers& h, HWND dialog, UINT msg,
                              WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      BeginAlarmDialog(dialog);
      h.fill(dialog, gAppSettings);
      return TRUE;

    case WM_ACTIVATE:
      // Back from a player a test started: its volume goes.
      if (LOWORD(wParam) != WA_INACTIVE) RestoreAlarmVolume(dialog);
      return 0;

    case WM_COMMAND: {
      int id = LOWORD(wParam);
      if (id == IDOK) {
        h.accept(dialog);
        FinishAlarmDialog(dialog, IDOK);
        return 0;
      }
      if (id == IDCANCEL) {
        FinishAlarmDialog(dialog, IDCANCEL);
        return 0;
      }
      if (HandleAlarmChannelCommand(dialog, wParam, lParam, h.controls)) return 0;
      break;
    }
  }
  return DefWindowProcW(dialog, msg, wParam, lParam);
}
