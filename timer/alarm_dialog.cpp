// AlarmDialogProc with its fill and read routines. Entries that cannot be used are not
// reported: they leave the stored value in place.
#include "alarm_dialog.h"

#include "alarm_sound.h"
#include "cestring.h"
#include "channel_controls.h"
#include "file_choosers.h"
#include "list_items.h"
#include "menu_bar.h"
#include "timer_ids.h"
#include "volume_fade.h"

using namespace ticora;

namespace {

constexpr int kFileEditLimit = MAX_PATH - 1;
constexpr LONG kMaxSnoozeMinutes = 999;

HWND DialogMenuBar = nullptr;

void FillSnoozeList(HWND dialog, int id, LONG minutes) {
  SendDlgItemMessageW(dialog, id, CB_LIMITTEXT, 3, 0);
  WCHAR text[16];
  for (int choice : kSnoozeMinuteChoices) {
    wsprintfW(text, u"%d", choice);
    AppendListItem(dialog, id, text);
  }
  // A value that is no choice, say 7, shows as typed text.
  wsprintfW(text, u"%d", minutes);
  SelectOrTypeListItem(dialog, id, text);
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

// Restores the volume after a test, drops the menu bar and ends the dialog with `result`.
void FinishAlarmDialog(HWND dialog, INT_PTR result) {
  RestoreAlarmVolume(dialog);
  DestroyWindow(DialogMenuBar);
  DialogMenuBar = nullptr;
  EndDialog(dialog, result);
}

}  // namespace

LRESULT FillAlarmDialog(HWND dialog, const AppSettings& s) {
  SHINITDLGINFO init{};
  init.dwMask = SHIDIM_FLAGS;
  init.hDlg = dialog;
  init.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;
  SHInitDialog(&init);
  for (int c = 0; c < kChannelCount; ++c) {
    FillSnoozeList(dialog, kSnoozeList[c], s.AlarmIntervalMin[c]);
    FillVolumeList(dialog, kVolumeList[c], s.AlarmVolume[c]);
    SendDlgItemMessageW(dialog, kFileEdit[c], EM_LIMITTEXT, kFileEditLimit, 0);
    SetDlgItemTextW(dialog, kFileEdit[c], s.AlarmFile[c] ? s.AlarmFile[c] : u"");
  }
  return 0;
}

LRESULT ReadAlarmDialog(HWND dialog, AppSettings& s) {
  for (int c = 0; c < kChannelCount; ++c) {
    WCHAR text[MAX_PATH] = {};
    GetDlgItemTextW(dialog, kSnoozeList[c], text, MAX_PATH);
    int minutes = 0;
    if (swscanf(text, u"%d", &minutes) == 1 && minutes >= 0 && minutes <= kMaxSnoozeMinutes)
      s.AlarmIntervalMin[c] = minutes;

    LRESULT choice = SendDlgItemMessageW(dialog, kVolumeList[c], CB_GETCURSEL, 0, 0);
    if (choice != CB_ERR) s.AlarmVolume[c] = static_cast<LONG>(choice);

    WCHAR file[MAX_PATH] = {};
    GetDlgItemTextW(dialog, kFileEdit[c], file, MAX_PATH);
    if (s.AlarmFile[c] && GetFileAttributesW(file) != INVALID_FILE_ATTRIBUTES)
      wcscpy(s.AlarmFile[c], file);
  }
  return 0;
}

INT_PTR CALLBACK AlarmDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      DialogMenuBar = CreateDialogMenuBar(dialog);
      FillAlarmDialog(dialog, gAppSettings);
      return TRUE;

    case WM_ACTIVATE:
      // Back from a player a test started: its volume goes.
      if (LOWORD(wParam) != WA_INACTIVE) RestoreAlarmVolume(dialog);
      return 0;

    case WM_COMMAND: {
      int id = LOWORD(wParam);
      int code = HIWORD(wParam);
      if (id == IDOK) {
        ReadAlarmDialog(dialog, gAppSettings);
        SaveOptions(gAppSettings);
        FinishAlarmDialog(dialog, IDOK);
        return 0;
      }
      if (id == IDCANCEL) {
        FinishAlarmDialog(dialog, IDCANCEL);
        return 0;
      }
      if (code == BN_CLICKED) {
        if (int c = ChannelOf(kPickButton, id); c >= 0) {
          ChooseAlarmFile(dialog, c);
          return 0;
        }
        if (int c = ChannelOf(kTestButton, id); c >= 0) {
          HWND button = lParam ? reinterpret_cast<HWND>(lParam) : GetDlgItem(dialog, id);
          EnableWindow(button, FALSE);
          TestAlarm(dialog, c, gAppSettings);
          EnableWindow(button, TRUE);
          return 0;
        }
      }
      if (code == CBN_SELCHANGE) {
        int c = ChannelOf(kVolumeList, id);
        if (c >= 0 && SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0) == ALARM_VOLUME_GETNOW) {
          waveOutGetVolume(nullptr, &gAppSettings.AlarmCurrentVolume[c]);
          return 0;
        }
      }
      break;
    }
  }
  return DefWindowProcW(dialog, msg, wParam, lParam);
}
