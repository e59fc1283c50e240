// The programs' LOGFONT records and dialog fonts as Qt fonts.
#pragma once

#include <QFont>

#include "ce_wm.h"

namespace ce::qt {

// A LOGFONT as drawn on the desktop: |lfHeight| handheld pixels times the scale,
// weight 100..900 as Qt weights, italic, underline, strike-out, and lfQuality 5
// (ClearType) or 4 as antialiased text, 3 as plain pixels.
QFont FontFromLogFont(const LOGFONTW& logFont);
// A dialog's own font (DS_SETFONT point size and face; 8-point when unset).
QFont DialogFont(WORD pointSize, const std::u16string& face);
// The font a control draws with: its WM_SETFONT font, else its dialog's font.
QFont FontOf(const WindowInfo& info);

// Makes the handheld's face resolve when a metric-compatible copy is on the machine.
void RegisterHandheldFonts();

}  // namespace ce::qt
