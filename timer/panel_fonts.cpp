// Fonts, first fill and colours of the countdown panel.
#include "panel_fonts.h"

#include "cestring.h"
#include "channel_controls.h"
#include "list_items.h"
#include "panel_look.h"
#include "timer_ids.h"

namespace ticora {

namespace {

// Makes the panel's three display fonts from the settings, hands them to the controls and picks
// the text colour of each static control. ApplyPanelFonts may run again whenever the fonts change,
// but PanelFilled lets only its first call go on to FillChannel, so a later call leaves list
// entries and labels alone. RoleFonts keeps the handles in use between calls, until the next call
// or ReleasePanelFonts deletes them.
bool PanelFilled = false;

// One font object per role; the previous set is released once the controls hold the new.
enum FontRole { kTimeFont, kSecFont, kOtherFont, kRoleCount };
HFONT RoleFonts[kRoleCount] = {};

void FillChannel(HWND panel, const AppSettings& s, int c) {
  ShowChannelSummary(panel, s, c);
  SendDlgItemMessageW(panel, kChannelCheck[c], BM_SETCHECK, ChannelCheckState(s, c), 0);
  ShowRepeatLabel(panel, s, c);

  int hours, minutes, seconds;
  // 5025 seconds splits into 1, 23 and 45. The longest duration ReadDuration stores, 359999, gives
  // 99, 59 and 59, the last values of the three lists.
  SplitDuration(s.AlarmTime[c].seconds, hours, minutes, seconds);
  auto counting = [](int i) { return i; };
  FillNumberList(panel, kHoursList[c], 2, u"%02d", 100, counting, hours);
  FillNumberList(panel, kMinutesList[c], 3, u"%02d", 60, counting, minutes);
  FillNumberList(panel, kSecondsList[c], 3, u"%02d", 60, counting, seconds);

  EnableDurationInputs(panel, c, s.LockAlarmEnable == 0);
}

}  // namespace

LRESULT ApplyPanelFonts(HWND panel, const AppSettings& s) {
  InitPanelDialog(panel);

  HFONT previous[kRoleCount];
  for (int role = 0; role < kRoleCount; ++role) previous[role] = RoleFonts[role];
  RoleFonts[kTimeFont] = MakeFont(s.ClockTimeFont);
  RoleFonts[kSecFont] = MakeFont(s.ClockSecFont);
  RoleFonts[kOtherFont] = MakeFont(s.ClockOtherFont);

  for (int c = 0; c < ALARM_CHANNELS; ++c) {
    GiveFont(panel, kChannelCheck[c], RoleFonts[kTimeFont]);
    GiveFont(panel, kSecondsLabel[c], RoleFonts[kSecFont]);
  }
  GiveFont(panel, kStopAlarmButton, RoleFonts[kOtherFont]);
  for (int c = 0; c < ALARM_CHANNELS; ++c) {
    for (int id : {kResetButton[c], kHoursList[c], kMinutesList[c], kSecondsList[c],
                   kSummaryLabel[c], kRepeatLabel[c]})
      GiveFont(panel, id, RoleFonts[kOtherFont]);
  }
  DeleteFonts(previous);

  if (PanelFilled) return 0;
  for (int c = 0; c < ALARM_CHANNELS; ++c) FillChannel(panel, s, c);
  PanelFilled = true;
  return 0;
}

void ReleasePanelFonts() { DeleteFonts(RoleFonts); }

HBRUSH PanelStaticColor(HDC dc, HWND control, const AppSettings& s) {
  int id = GetDlgCtrlID(control);
  COLORREF color = s.ColorOther;
  // ChannelOf finds the control's number in a per-channel table; the summary and repeat labels are
  // in neither table and keep ColorOther.
  if (ChannelOf(kChannelCheck, id) >= 0)
    color = s.ColorTime;
  else if (ChannelOf(kSecondsLabel, id) >= 0)
    color = s.ColorSec;
  return StaticColorAnswer(dc, color, s);
}

}  // namespace ticora
