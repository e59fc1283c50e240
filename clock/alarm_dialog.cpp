// AlarmDialogProc with its fill and read routines. Entries that cannot be used are not
// reported: they leave the stored value in place.
#include "alarm_dialog.h"

#include "alarm_sound.h"
#include "cestring.h"
#include "clock_ids.h"
#include "clock_tick.h"
#include "file_choosers.h"
#include "menu_bar.h"
#include "next_alarm.h"
#include "volume_fade.h"

#include <iterator>

using namespace belvan;

namespace {

constexpr int kFileEditLimit = MAX_PATH - 1;
constexpr int kMaxSnoozeMinutes = 999;

HWND DialogMenuBar = nullptr;

void AppendListItem(HWND dialog, int id, const WCHAR* text) {
  SendDlgItemMessageW(dialog, id, CB_INSERTSTRING, static_cast<WPARAM>(-1),
                      reinterpret_cast<LPARAM>(text));
}

// Limits the field, appends `count` items numbered by `item(i)` in `format`, then selects
// `value` in the same format or, when no item matches (say 7 in the snooze list), types it.
template <class Item>
void FillNumberList(HWND dialog, int id, int textLimit, const WCHAR* format, int count, Item item,
                    int value) {
  SendDlgItemMessageW(dialog, id, CB_LIMITTEXT, textLimit, 0);
  WCHAR text[16];
  for (int i = 0; i < count; ++i) {
    wsprintfW(text, format, item(i));
    AppendListItem(dialog, id, text);
  }
  wsprintfW(text, format, value);
  LRESULT found = SendDlgItemMessageW(dialog, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(text));
  if (found != CB_ERR)
    SendDlgItemMessageW(dialog, id, CB_SETCURSEL, found, 0);
  else
    SetWindowTextW(GetDlgItem(dialog, id), text);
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

// The number at the start of list `id`'s field when it lies in min..max, else `fallback`.
int ReadListNumber(HWND dialog, int id, int min, int max, int fallback) {
  WCHAR text[MAX_PATH] = {};
  GetDlgItemTextW(dialog, id, text, MAX_PATH);
  int value = 0;
  if (swscanf(text, u"%d", &value) != 1 || value < min || value > max) return fallback;
  return value;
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
  auto counting = [](int i) { return i; };
  auto snoozeChoice = [](int i) { return kSnoozeMinuteChoices[i]; };
  for (AlarmChannel c = 0; c < kChannelCount; ++c) {
    TimeOfDay time = AlarmTimeOfDay(s, c);
    FillNumberList(dialog, kHourList[c], 2, u"%02d", 24, counting, time.hour);
    FillNumberList(dialog, kMinuteList[c], 2, u"%02d", 60, counting, time.minute);
    FillNumberList(dialog, kSnoozeList[c], 3, u"%d",
                   static_cast<int>(std::size(kSnoozeMinuteChoices)), snoozeChoice,
                   s.AlarmIntervalMin[c]);
    FillVolumeList(dialog, kVolumeList[c], s.AlarmVolume[c]);
    SendDlgItemMessageW(dialog, kFileEdit[c], EM_LIMITTEXT, kFileEditLimit, 0);
    SetDlgItemTextW(dialog, kFileEdit[c], s.AlarmFile[c] ? s.AlarmFile[c] : u"");
  }
  return 0;
}

LRESULT ReadAlarmDialog(HWND dialog, AppSettings& s) {
  DateTime midnight = TodayMidnight();
  for (AlarmChannel c = 0; c < kChannelCount; ++c) {
    TimeOfDay stored = AlarmTimeOfDay(s, c);
    int hour = ReadListNumber(dialog, kHourList[c], 0, 23, stored.hour);
    int minute = ReadListNumber(dialog, kMinuteList[c], 0, 59, stored.minute);
    s.AlarmTime[c] = midnight + DateTimeSpan(0, hour, minute, 0);

    s.AlarmIntervalMin[c] =
        ReadListNumber(dialog, kSnoozeList[c], 0, kMaxSnoozeMinutes, s.AlarmIntervalMin[c]);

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
        // The alarm times are status, the rest options: both are saved.
        ReadAlarmDialog(dialog, gAppSettings);
        SaveStatus(gAppSettings);
        SaveOptions(gAppSettings);
        FinishAlarmDialog(dialog, IDOK);
        return 0;
      }
      if (id == IDCANCEL) {
        FinishAlarmDialog(dialog, IDCANCEL);
        return 0;
      }
      if (code == BN_CLICKED) {
        if (AlarmChannel c = ChannelOf(kPickButton, id); c >= 0) {
          ChooseAlarmFile(dialog, c);
          return 0;
        }
        if (AlarmChannel c = ChannelOf(kTestButton, id); c >= 0) {
          HWND button = lParam ? reinterpret_cast<HWND>(lParam) : GetDlgItem(dialog, id);
          EnableWindow(button, FALSE);
          TestAlarm(dialog, c, gAppSettings);
          EnableWindow(button, TRUE);
          return 0;
        }
      }
      if (code == CBN_SELCHANGE) {
        AlarmChannel c = ChannelOf(kVolumeList, id);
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
