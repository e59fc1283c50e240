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

// Starts reading fontconfig's configuration and font caches on a thread of its own. Qt
// reads them at its first font, milliseconds on the way to the first frame; begun before
// the application connects to the display, they are read by the time it has.
void BeginFontConfigLoad();
// Makes the handheld's face resolve when a metric-compatible copy is on the machine. The
// first use of the font database: waits for BeginFontConfigLoad's thread.
void RegisterHandheldFonts();

}  // namespace ce::qt
