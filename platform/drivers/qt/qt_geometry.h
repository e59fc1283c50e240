// Handheld pixels and dialog units to desktop pixels: the handheld's own geometry (see
// ce_wm.h) times the desktop scale (CE_SCALE, fractions allowed; by default the largest
// that fits the screen).
#pragma once

#include <QRect>
#include <QSize>

#include "ce_wm.h"

namespace ce::qt {

// The edit part of a combo box; the rest of its template height is the drop-down.
inline constexpr int kComboEditUnits = 12;

// The default scale: the largest of 1, 1.25 .. 2 at which the frame window, with room for
// the window manager's title bar and borders, fits `available` (the screen less its
// panels, in device-independent pixels); 1 on a smaller screen.
inline constexpr double kLargestDefaultScale = 2.0;
inline constexpr double kSmallestDefaultScale = 1.0;
inline constexpr int kWindowFrameAllowance = 40;
double FittingScale(QSize available);
// CE_SCALE read once; when missing, malformed or absurd, the fitting scale of the primary
// screen (2 while Qt is not up).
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
