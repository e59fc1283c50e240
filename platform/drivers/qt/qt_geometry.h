// Handheld pixels and dialog units to desktop pixels: the handheld's own geometry (see
// ce_wm.h) times the desktop scale (CE_SCALE, default 2, fractions allowed).
#pragma once

#include <QRect>
#include <QSize>

#include "ce_wm.h"

namespace ce::qt {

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
