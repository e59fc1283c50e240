// Scale and dialog-unit mapping of the Qt driver.
#include "qt_geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace ce::qt {
namespace {

// Above 0 it overrides both CE_SCALE and the fitted scale, and it is read afresh on each call of
// Scale(), through which the conversions here take their factor.
double g_testScale = 0;

std::optional<double> ScaleFromEnvironment() {
  const char* text = std::getenv("CE_SCALE");
  if (!text || !*text) return std::nullopt;
  char* end = nullptr;
  double value = std::strtod(text, &end);
  // The whole text must be a number: "1.5" is taken, "1.5x" is not. An explicit scale may go below
  // the smallest default.
  if (end == text || *end != '\0' || !std::isfinite(value) || value < 0.25 || value > 16) return std::nullopt;
  return value;
}

}  // namespace

double FittingScale(QSize available) {
  // Steps of 0.25 are exact in binary, so the loop tries 2, 1.75, 1.5 and 1.25 without drift. The
  // frame allowance is added unscaled.
  for (double scale = kLargestDefaultScale; scale > kSmallestDefaultScale; scale -= 0.25) {
    const int width = int(std::lround(kWorkAreaWidth * scale));
    const int height = int(std::lround(kWorkAreaHeight * scale)) + kWindowFrameAllowance;
    if (width <= available.width() && height <= available.height()) return scale;
  }
  return kSmallestDefaultScale;
}

double Scale() {
  if (g_testScale > 0) return g_testScale;
  static const std::optional<double> fromEnvironment = ScaleFromEnvironment();
  if (fromEnvironment) return *fromEnvironment;
  // The screen is known once Qt is up; every window is made after that.
  static double fitted = 0;
  // The fallback for a missing screen is not stored, so a later call can still measure the real
  // one.
  if (fitted == 0) {
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen) return kLargestDefaultScale;
    fitted = FittingScale(screen->availableGeometry().size());
  }
  return fitted;
}

void SetScaleForTesting(double scale) { g_testScale = scale; }

int ScaledPixels(double handheldPixels) { return int(std::lround(handheldPixels * Scale())); }

QRect DialogUnitsToPixels(const RECT& units) {
  const RECT p = ce::DialogUnitsToPixels(units, Scale());
  return QRect(p.left, p.top, p.right - p.left, p.bottom - p.top);
}

// Edges are rounded first and the size is their difference. At scale 1.25, 2..4 becomes 3..5, 2
// wide, and a neighbour starting at 4 starts at 5; rounding the width alone would give 3 and
// overlap it.
QRect HandheldPixelsToPixels(const RECT& p) {
  int left = ScaledPixels(p.left), top = ScaledPixels(p.top);
  return QRect(left, top, ScaledPixels(p.right) - left, ScaledPixels(p.bottom) - top);
}

QSize WorkAreaSize() { return QSize(ScaledPixels(kWorkAreaWidth), ScaledPixels(kWorkAreaHeight)); }

int MenuBarPixels() { return ScaledPixels(kMenuBarHeight); }

}  // namespace ce::qt
