// Handheld pixels and dialog units to desktop pixels.
//
// The handheld's screen gives a program a work area of 240 x 268 pixels; the menu bar
// takes the bottom 26 of them. A panel template is 141 x 156 dialog units and fills the
// space above the bar exactly, so one dialog unit is
//   horizontally 240 / 141 = 1.702 pixels,
//   vertically   (268 - 26) / 156 = 1.551 pixels,
// times the desktop scale (CE_SCALE, default 2, fractions allowed).
#pragma once

#include <QRect>
#include <QSize>

#include "windef.h"

namespace ce::qt {

inline constexpr int kWorkAreaWidth = 240;
inline constexpr int kWorkAreaHeight = 268;
inline constexpr int kMenuBarHeight = 26;
inline constexpr double kPixelsPerUnitX = 240.0 / 141.0;
inline constexpr double kPixelsPerUnitY = (268.0 - 26.0) / 156.0;
// The edit part of a combo box; the rest of its template height is the drop-down.
inline constexpr int kComboEditUnits = 12;

// CE_SCALE read once; a missing, malformed or absurd value gives 2.
double Scale();
// For tests: use this scale from now on (0 goes back to CE_SCALE).
void SetScaleForTesting(double scale);

// Handheld pixels to desktop pixels.
int ScaledPixels(double handheldPixels);
// A template rectangle (left, top, right, bottom in dialog units) in desktop pixels;
// edges are rounded, so neighbouring controls never open gaps or overlap.
QRect DialogUnitsToPixels(const RECT& units);
QRect HandheldPixelsToPixels(const RECT& pixels);
QSize WorkAreaSize();
int MenuBarPixels();

}  // namespace ce::qt
