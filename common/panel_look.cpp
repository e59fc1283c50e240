// What both panels' looks share.
#include "panel_look.h"

// Small helpers for panel set-up, fonts, check boxes and colours; fonts from MakeFont stay the
// caller's after GiveFont, until DeleteFonts releases them.
void InitPanelDialog(HWND panel) {
  SHINITDLGINFO init{};
  init.dwMask = SHIDIM_FLAGS;
  init.hDlg = panel;
  init.dwFlags = SHIDIF_SIPDOWN;
  SHInitDialog(&init);
}

HFONT MakeFont(const LOGFONTW* description) {
  return description ? CreateFontIndirectW(description) : nullptr;
}

void GiveFont(HWND panel, int id, HFONT font) {
  SendDlgItemMessageW(panel, id, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void DeleteFonts(std::span<HFONT> fonts) {
  for (HFONT& font : fonts) {
    if (font) DeleteObject(font);
    font = nullptr;
  }
}

WPARAM ChannelCheckState(const AppSettings& s, AlarmChannel c) {
  // Tested first, so a repeat count wins over the enabled bit. With no repeats, channel 2 is
  // checked when bit value 4 is set.
  if (s.AlarmRepeat[c] > 0) return BST_INDETERMINATE;
  return (s.AlarmEnabled & (1 << c)) != 0 ? BST_CHECKED : BST_UNCHECKED;
}

HBRUSH StaticColorAnswer(HDC dc, COLORREF color, const AppSettings& s) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);
  return s.BackBrush;
}
