// Scale and dialog-unit mapping of the Qt driver.
#include "qt_geometry.h"

#include <cmath>
#include <cstdlib>

namespace ce::qt {
namespace {

double g_testScale = 0;

double ScaleFromEnvironment() {
  const char* text = std::getenv("CE_SCALE");
  if (!text || !*text) return 2.0;
  char* end = nullptr;
  double value = std::strtod(text, &end);
  if (end == text || *end != '\0' || !std::isfinite(value) || value < 0.25 || value > 16) return 2.0;
  return value;
}

}  // namespace

double Scale() {
  static const double fromEnvironment = ScaleFromEnvironment();
  return g_testScale > 0 ? g_testScale : fromEnvironment;
}

void SetScaleForTesting(double scale) { g_testScale = scale; }

int ScaledPixels(double handheldPixels) { return int(std::lround(handheldPixels * Scale())); }

QRect DialogUnitsToPixels(const RECT& units) {
  const RECT p = ce::DialogUnitsToPixels(units, Scale());
  return QRect(p.left, p.top, p.right - p.left, p.bottom - p.top);
}

QRect HandheldPixelsToPixels(const RECT& p) {
  int left = ScaledPixels(p.left), top = ScaledPixels(p.top);
  return QRect(left, top, ScaledPixels(p.right) - left, ScaledPixels(p.bottom) - top);
}

QSize WorkAreaSize() { return QSize(ScaledPixels(kWorkAreaWidth), ScaledPixels(kWorkAreaHeight)); }

int MenuBarPixels() { return ScaledPixels(kMenuBarHeight); }

}  // namespace ce::qt
