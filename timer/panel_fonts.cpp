// Fonts, first fill and colours of the countdown panel.
#include "panel_fonts.h"

#include "cestring.h"
#include "channel_controls.h"
#include "list_items.h"
#include "timer_ids.h"

using namespace ticora;

namespace {

bool PanelFilled = false;

// One font object per role; the previous set is released once the controls hold the new.
enum FontRole { kTimeFont, kSecFont, kOtherFont, kRoleCount };
HFONT RoleFonts[kRoleCount] = {};

HFONT MakeFont(const LOGFONTW* description) {
  return description ? CreateFontIndirectW(description) : nullptr;
}

void GiveFont(HWND panel, int id, HFONT font) {
  SendDlgItemMessageW(panel, id, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// Appends "%02d" items first..last, then selects `value` or, when no item matches, types it.
void FillDurationList(HWND panel, int id, int textLimit, int last, int value) {
  SendDlgItemMessageW(panel, id, CB_LIMITTEXT, textLimit, 0);
  WCHAR item[16];
  for (int i = 0; i <= last; ++i) {
    wsprintfW(item, u"%02d", i);
    AppendListItem(panel, id, item);
  }
  wsprintfW(item, u"%02d", value);
  SelectOrTypeListItem(panel, id, item);
}

void FillChannel(HWND panel, const AppSettings& s, int c) {
  ShowChannelSummary(panel, s, c);
  // A channel that has sounded keeps its third state across a restart.
  WPARAM state = s.AlarmRepeat[c] > 0              ? BST_INDETERMINATE
                 : (s.AlarmEnabled & (1 << c)) != 0 ? BST_CHECKED
                                                    : BST_UNCHECKED;
  SendDlgItemMessageW(panel, kChannelCheck[c], BM_SETCHECK, state, 0);
  ShowRepeatLabel(panel, s, c);

  int hours, minutes, seconds;
  SplitDuration(s.AlarmTime[c], hours, minutes, seconds);
  FillDurationList(panel, kHoursList[c], 2, 99, hours);
  FillDurationList(panel, kMinutesList[c], 3, 59, minutes);
  FillDurationList(panel, kSecondsList[c], 3, 59, seconds);

  BOOL unlocked = s.LockAlarmEnable == 0;
  for (int id : {kHoursList[c], kMinutesList[c], kSecondsList[c], kResetButton[c]})
    EnableWindow(GetDlgItem(panel, id), unlocked);
}

}  // namespace

LRESULT ApplyPanelFonts(HWND panel, const AppSettings& s) {
  SHINITDLGINFO init{};
  init.dwMask = SHIDIM_FLAGS;
  init.hDlg = panel;
  init.dwFlags = SHIDIF_SIPDOWN;
  SHInitDialog(&init);

  HFONT previous[kRoleCount];
  for (int role = 0; role < kRoleCount; ++role) previous[role] = RoleFonts[role];
  RoleFonts[kTimeFont] = MakeFont(s.ClockTimeFont);
  RoleFonts[kSecFont] = MakeFont(s.ClockSecFont);
  RoleFonts[kOtherFont] = MakeFont(s.ClockOtherFont);

  for (int c = 0; c < kChannelCount; ++c) {
    GiveFont(panel, kChannelCheck[c], RoleFonts[kTimeFont]);
    GiveFont(panel, kSecondsLabel[c], RoleFonts[kSecFont]);
  }
  GiveFont(panel, kStopAlarmButton, RoleFonts[kOtherFont]);
  for (int c = 0; c < kChannelCount; ++c) {
    for (int id : {kResetButton[c], kHoursList[c], kMinutesList[c], kSecondsList[c],
                   kSummaryLabel[c], kRepeatLabel[c]})
      GiveFont(panel, id, RoleFonts[kOtherFont]);
  }
  for (HFONT font : previous)
    if (font) DeleteObject(font);

  if (PanelFilled) return 0;
  for (int c = 0; c < kChannelCount; ++c) FillChannel(panel, s, c);
  PanelFilled = true;
  return 0;
}

void ReleasePanelFonts() {
  for (HFONT& font : RoleFonts) {
    if (font) DeleteObject(font);
    font = nullptr;
  }
}

HBRUSH PanelStaticColor(HDC dc, HWND control, const AppSettings& s) {
  int id = GetDlgCtrlID(control);
  COLORREF color = s.ColorOther;
  if (ChannelOf(kChannelCheck, id) >= 0)
    color = s.ColorTime;
  else if (ChannelOf(kSecondsLabel, id) >= 0)
    color = s.ColorSec;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);
  return s.BackBrush;
}
