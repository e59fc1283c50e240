// OptionDialogProc: opening, the test plays, the player and colour choices, and Ok. Entries
// that cannot be used are dropped without a word and leave the stored value in place.
#include "option_dialog.h"

#include "cestring.h"
#include "color_choice.h"
#include "control_help.h"
#include "dialog_controls.h"
#include "file_choosers.h"
#include "menu_bar.h"
#include "settings.h"

namespace {

// The program's control numbers of this dialog.
const OptionDialogControls& Ids() { return Program().optionControls; }

constexpr UINT kTopLevel = 20;
constexpr WORD kLevelStep = 3276;
constexpr int kLevelTextMax = 32;
constexpr int kNumberFieldDigits = 3;
constexpr int kNumberFieldMax = 999;
constexpr int kPlayerTextLimit = MAX_PATH - 1;
constexpr const WCHAR* kTestSound = u"\\windows\\alarm1.wav";

// Lives from one opening to the next: the swatch paints with the brush until the next one.
COLORREF WorkingColor = 0;
HBRUSH WorkingBrush = nullptr;

// A decimal number at the start of the control's text (blanks and a sign allowed).
bool ReadNumber(HWND dialog, int id, int* value) {
  WCHAR text[kLevelTextMax + 1] = {};
  GetDlgItemTextW(dialog, id, text, kLevelTextMax + 1);
  return swscanf(text, u"%d", value) == 1;
}

void FillLevelList(HWND dialog, int id, DWORD volume) {
  WCHAR text[16];
  // Appended, not added: the style asks for sorting, which would put "10" before "2".
  for (UINT level = 0; level <= kTopLevel; ++level) {
    wsprintfW(text, u"%d", level);
    SendDlgItemMessageW(dialog, id, CB_INSERTSTRING, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>(text));
  }
  wsprintfW(text, u"%d", VolumeToLevel(volume));
  LRESULT index = SendDlgItemMessageW(dialog, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(text));
  SendDlgItemMessageW(dialog, id, CB_SETCURSEL, index == CB_ERR ? 0 : index, 0);
}

// The level a list shows, or the stored one when it shows none.
UINT ReadLevel(HWND dialog, int id, DWORD stored) {
  int level = 0;
  if (!ReadNumber(dialog, id, &level)) return VolumeToLevel(stored);
  return static_cast<UINT>(level);
}

void FillNumberField(HWND dialog, int id, LONG value) {
  SendDlgItemMessageW(dialog, id, EM_LIMITTEXT, kNumberFieldDigits, 0);
  WCHAR text[16];
  wsprintfW(text, u"%d", value);
  SetDlgItemTextW(dialog, id, text);
}

// 1..999 is taken, anything else keeps the stored value.
void ReadNumberField(HWND dialog, int id, LONG* field) {
  int value = 0;
  if (ReadNumber(dialog, id, &value) && value >= 1 && value <= kNumberFieldMax) *field = value;
}

void EnablePlayerChoice(HWND dialog, bool enable) {
  EnableWindow(GetDlgItem(dialog, Ids().playerEdit), enable);
  EnableWindow(GetDlgItem(dialog, Ids().playerBrowseButton), enable);
}

// A player template names an existing program: its first ".exe" (in any case) ends the
// text or a word, and the file up to there exists.
bool IsUsablePlayer(const WCHAR* text) {
  WCHAR lower[MAX_PATH] = {};
  wcsncpy(lower, text, kPlayerTextLimit);
  _wcslwr(lower);
  WCHAR* exe = wcsstr(lower, u".exe");
  if (!exe) return false;
  WCHAR* after = exe + 4;
  if (*after != 0 && *after != u' ') return false;
  *after = 0;
  return GetFileAttributesW(lower) != INVALID_FILE_ATTRIBUTES;
}

void FillOptionDialog(HWND dialog, const AppSettings& s) {
  FillLevelList(dialog, Ids().maxLevelList, s.AlarmMaxVolume);
  FillLevelList(dialog, Ids().minLevelList, s.AlarmMinVolume);
  FillNumberField(dialog, Ids().lengthEdit, s.AlarmLengthSec);
  FillNumberField(dialog, Ids().repeatEdit, s.AlarmMaxRepeat);
  FillNumberField(dialog, Ids().fadeinEdit, s.AlarmFadeinSec);
  if (const LONG* clock24 = Clock24HRField(s))
    SetButtonChecked(dialog, *clock24 ? Ids().hour24Radio : Ids().hour12Radio, true);
  SetButtonChecked(dialog, Ids().associationBox, s.UseFileAssociation != 0);
  if (s.UseFileAssociation) EnablePlayerChoice(dialog, false);
  SendDlgItemMessageW(dialog, Ids().playerEdit, EM_LIMITTEXT, kPlayerTextLimit, 0);
  SetDlgItemTextW(dialog, Ids().playerEdit, s.ExternalPlayer ? s.ExternalPlayer : u"");
  SetButtonChecked(dialog, Ids().volumeBox, s.VolumePersistent != 0);
  SetButtonChecked(dialog, Ids().foregroundBox, s.ForegroundBack != 0);
  SetDlgItemTextW(dialog, Ids().colorSwatch, u"");
}

void ReadOptionDialog(HWND dialog, AppSettings& s) {
  UINT maxLevel = ReadLevel(dialog, Ids().maxLevelList, s.AlarmMaxVolume);
  UINT minLevel = ReadLevel(dialog, Ids().minLevelList, s.AlarmMinVolume);
  if (minLevel >= maxLevel) minLevel = maxLevel;
  s.AlarmMaxVolume = LevelToVolume(maxLevel);
  s.AlarmMinVolume = LevelToVolume(minLevel);

  ReadNumberField(dialog, Ids().lengthEdit, &s.AlarmLengthSec);
  ReadNumberField(dialog, Ids().fadeinEdit, &s.AlarmFadeinSec);
  // A fade-in cannot outlast the alarm.
  if (s.AlarmLengthSec < s.AlarmFadeinSec) s.AlarmFadeinSec = s.AlarmLengthSec;
  ReadNumberField(dialog, Ids().repeatEdit, &s.AlarmMaxRepeat);

  s.UseFileAssociation = IsButtonChecked(dialog, Ids().associationBox) ? 1 : 0;
  // Checked even while the association is used: the template must stay valid for later.
  WCHAR player[MAX_PATH] = {};
  GetDlgItemTextW(dialog, Ids().playerEdit, player, kPlayerTextLimit + 1);
  if (s.ExternalPlayer && IsUsablePlayer(player)) wcscpy(s.ExternalPlayer, player);

  s.VolumePersistent = IsButtonChecked(dialog, Ids().volumeBox) ? 1 : 0;
  s.ForegroundBack = IsButtonChecked(dialog, Ids().foregroundBox) ? 1 : 0;
  if (LONG* clock24 = Clock24HRField(s))
    *clock24 = IsButtonChecked(dialog, Ids().hour24Radio) ? 1 : 0;
}

// Plays the test sound once at the level the button's list shows; the volume goes back.
void TestLevel(HWND dialog, HWND button, int listId) {
  int level = 0;
  ReadNumber(dialog, listId, &level);
  DWORD saved = 0;
  bool haveSaved = waveOutGetVolume(nullptr, &saved) == MMSYSERR_NOERROR;
  // The play blocks; the button stays off so that a queued click cannot start another.
  EnableWindow(button, FALSE);
  waveOutSetVolume(nullptr, LevelToVolume(static_cast<UINT>(level)));
  sndPlaySoundW(kTestSound, SND_SYNC);
  // Without a readable volume there is nothing sound to put back.
  if (haveSaved) waveOutSetVolume(nullptr, saved);
  EnableWindow(button, TRUE);
}

// The swatch starts from the stored colour; Ok takes what it shows then.
void TakeWorkingColor() {
  WorkingColor = gAppSettings.ColorBack;
  if (WorkingBrush) DeleteObject(WorkingBrush);
  WorkingBrush = CreateSolidBrush(WorkingColor);
}

void KeepWorkingColor() {
  gAppSettings.ColorBack = WorkingColor;
  DeleteObject(gAppSettings.BackBrush);
  gAppSettings.BackBrush = CreateSolidBrush(gAppSettings.ColorBack);
}

// Button clicks; false for a command this dialog does not act on.
bool OnClick(HWND dialog, int id, HWND control) {
  if (id == Ids().maxTestButton) {
    TestLevel(dialog, control, Ids().maxLevelList);
  } else if (id == Ids().minTestButton) {
    TestLevel(dialog, control, Ids().minLevelList);
  } else if (id == Ids().associationBox) {
    EnablePlayerChoice(dialog, !IsButtonChecked(dialog, Ids().associationBox));
  } else if (id == Ids().playerBrowseButton) {
    ChooseExternalPlayer(dialog);
  } else if (id == Ids().colorSwatch) {
    // No repaint asked for: the swatch takes the new brush when it next paints.
    ChooseDisplayColor(dialog, &WorkingColor, &WorkingBrush);
  } else {
    return false;
  }
  return true;
}

}  // namespace

DWORD LevelToVolume(UINT level) {
  DWORD v = level == 0 ? 1 : level >= kTopLevel ? 0xFFFF : level * kLevelStep;
  return v | v << 16;
}

UINT VolumeToLevel(DWORD volume) { return LOWORD(volume) / kLevelStep; }

INT_PTR CALLBACK OptionDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      BeginDialogWithBar(dialog);
      TakeWorkingColor();
      FillOptionDialog(dialog, gAppSettings);
      ExplainWindow(dialog, HelpWindow::option);
      return TRUE;  // the system sets the focus

    case WM_COMMAND: {
      int id = LOWORD(wParam);
      // The bar's buttons, the Done button and Enter come with any notification code.
      if (id == IDOK) {
        ReadOptionDialog(dialog, gAppSettings);
        KeepWorkingColor();
        SaveOptions(gAppSettings);
        EndDialogWithBar(dialog, IDOK);
        return 0;
      }
      if (id == IDCANCEL) {
        EndDialogWithBar(dialog, IDCANCEL);
        return 0;
      }
      if (HIWORD(wParam) == BN_CLICKED && OnClick(dialog, id, CommandControl(dialog, wParam, lParam)))
        return 0;
      break;
    }

    case WM_CTLCOLORBTN:
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == Ids().colorSwatch && WorkingBrush)
        return reinterpret_cast<INT_PTR>(WorkingBrush);
      break;
  }
  return DefWindowProcW(dialog, msg, wParam, lParam);
}
