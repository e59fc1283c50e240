// How the clock panel looks: its four display fonts, its first fill from the records, and
// the colour answers of its dialog procedure.
#pragma once

#include "settings.h"
#include "windows.h"

namespace belvan {

// Applies the date, time, seconds and other fonts; the first call also fills the
// next-alarm line and every channel's summary, check box and label. Returns 0.
LRESULT ApplyPanelFonts(HWND panel, const AppSettings& settings);
// Releases the panel's font objects once its controls are gone.
void ReleasePanelFonts();

// WM_CTLCOLORSTATIC: transparent text in the colour of the control's role, BackBrush behind.
HBRUSH PanelStaticColor(HDC dc, HWND control, const AppSettings& settings);

}  // namespace belvan
