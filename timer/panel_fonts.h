// How the countdown panel looks: its three display fonts, its first fill from the
// records, and the colour answers of its dialog procedure.
#pragma once

#include "settings.h"
#include "windows.h"

namespace ticora {

// Applies the time, seconds and other fonts; the first call also fills every channel's
// lists, check box and labels and applies the lock. Returns 0.
LRESULT ApplyPanelFonts(HWND panel, const AppSettings& settings);
// Releases the panel's font objects once its controls are gone.
void ReleasePanelFonts();

// WM_CTLCOLORSTATIC: transparent text in the colour of the control's role, BackBrush behind.
HBRUSH PanelStaticColor(HDC dc, HWND control, const AppSettings& settings);

}  // namespace ticora
