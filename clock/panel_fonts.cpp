// Fonts, first fill and colours of the clock panel.
#include "panel_fonts.h"

#include "clock_ids.h"
#include "clock_tick.h"
#include "panel_look.h"

namespace belvan {

namespace {

// Builds the panel's four display fonts from the settings, gives them to its controls and picks
// the text colour of each static control. ApplyPanelFonts may run repeatedly: RoleFonts carries
// the current set from one call to the next, and PanelFilled lets the texts be written on the
// first call only.
bool PanelFilled = false;

// One font object per role; the previous set is released once the controls hold the new.
enum FontRole { kDateFont, kTimeFont, kSecFont, kOtherFont, kRoleCount };
HFONT RoleFonts[kRoleCount] = {};

void FillChannel(HWND panel, const AppSettings& s, AlarmChannel c) {
  ShowAlarmSummary(panel, s, c);
  // The box is BS_3STATE, so it takes no state by itself; it has to be sent one.
  SendDlgItemMessageW(panel, kChannelCheck[c], BM_SETCHECK, ChannelCheckState(s, c), 0);
  ShowAlarmLabel(panel, s, c);
}

}  // namespace

LRESULT ApplyPanelFonts(HWND panel, const AppSettings& s) {
  InitPanelDialog(panel);

  // The old handles wait here because the controls still draw with them until each has its new
  // font; on the first call they are all null.
  HFONT previous[kRoleCount];
  for (int role = 0; role < kRoleCount; ++role) previous[role] = RoleFonts[role];
  RoleFonts[kDateFont] = MakeFont(s.ClockDateFont);
  RoleFonts[kTimeFont] = MakeFont(s.ClockTimeFont);
  RoleFonts[kSecFont] = MakeFont(s.ClockSecFont);
  RoleFonts[kOtherFont] = MakeFont(s.ClockOtherFont);

  GiveFont(panel, kDateText, RoleFonts[kDateFont]);
  GiveFont(panel, kTimeText, RoleFonts[kTimeFont]);
  // The AM/PM mark sits beside the seconds and shares their font.
  GiveFont(panel, kSecondsText, RoleFonts[kSecFont]);
  GiveFont(panel, kAmPmText, RoleFonts[kSecFont]);
  GiveFont(panel, kSnoozeButton, RoleFonts[kOtherFont]);
  GiveFont(panel, kNextAlarmText, RoleFonts[kOtherFont]);
  for (AlarmChannel c = 0; c < ALARM_CHANNELS; ++c) {
    GiveFont(panel, kChannelCheck[c], RoleFonts[kOtherFont]);
    GiveFont(panel, kChannelLabel[c], RoleFonts[kOtherFont]);
  }
  DeleteFonts(previous);

  // Later calls change fonts only; from then on ClockTick and the record-change paths keep the
  // texts current.
  if (PanelFilled) return 0;
  ShowNextAlarm(panel, s);
  for (AlarmChannel c = 0; c < ALARM_CHANNELS; ++c) FillChannel(panel, s, c);
  PanelFilled = true;
  return 0;
}

void ReleasePanelFonts() { DeleteFonts(RoleFonts); }

HBRUSH PanelStaticColor(HDC dc, HWND control, const AppSettings& s) {
  COLORREF color;
  switch (GetDlgCtrlID(control)) {
    case kDateText: color = s.ColorDate; break;
    case kTimeText: color = s.ColorTime; break;
    case kSecondsText:
    case kAmPmText: color = s.ColorSec; break;
    // The next-alarm line and the channel labels end up here.
    default: color = s.ColorOther; break;
  }
  return StaticColorAnswer(dc, color, s);
}

}  // namespace belvan
