// Glyph images of a made-up bold, kept per glyph.
#include "qt_bold_glyphs.h"

#include <QHash>
#include <QImage>
#include <QPainterPath>

#include <cmath>
#include <utility>

namespace ce::qt {
namespace {

// Glyph positions come from shaping in 1/64 pixels, so these fractions are exact.
constexpr int kPhaseSteps = 64;
// The digits of a few fonts, sizes and colours (a black digit of a 130-pixel clock is about
// 11 KB); a cache past it starts again.
constexpr qsizetype kKeptBytes = 128 * 1024;

struct GlyphKey {
  QString family;
  QString styleName;
  qreal pixelSize = 0;
  int weight = 0;
  int slant = 0;
  quint32 index = 0;
  int phaseX = 0;  // the origin's fraction of a pixel, in kPhaseSteps
  int phaseY = 0;
  qint64 strength = 0;  // the widening, in kPhaseSteps of a pixel
  bool antialias = true;
  QRgb colour = 0;
  bool operator==(const GlyphKey&) const = default;
};

size_t qHash(const GlyphKey& k, size_t seed = 0) {
  return qHashMulti(seed, k.family, k.styleName, k.pixelSize, k.weight, k.slant, k.index, k.phaseX, k.phaseY,
                    k.strength, k.antialias, k.colour);
}

// The glyph's pixels over transparency, and where their top left lies from the pixel that
// holds the glyph's origin.
struct GlyphImage {
  QImage pixels;
  QPoint offset;
};

GlyphImage MakeGlyphImage(const QRawFont& font, quint32 index, QPointF phase, double strength, bool antialias,
                          const QColor& colour) {
  const QPainterPath outline = font.pathForGlyph(index).translated(phase);
  GlyphImage glyph;
  if (outline.isEmpty()) return glyph;
  // The widening reaches half its width past the outline, antialiasing a pixel more.
  const double reach = strength / 2 + 2;
  const QRect area = outline.boundingRect().adjusted(-reach, -reach, reach, reach).toAlignedRect();
  glyph.offset = area.topLeft();
  // Premultiplied, as the backing store is: it paints through the fastest path.
  glyph.pixels = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
  glyph.pixels.fill(Qt::transparent);
  QPainter painter(&glyph.pixels);
  painter.translate(-area.topLeft());
  if (antialias) painter.setRenderHint(QPainter::Antialiasing);
  painter.strokePath(outline, QPen(colour, strength, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.fillPath(outline, colour);
  painter.end();
  // Black, the panels' text colour, is its coverage alone: a quarter of the bytes, and
  // drawn as the same pixels (an alpha-only image paints black).
  if (colour.rgba() == qRgb(0, 0, 0)) glyph.pixels = glyph.pixels.convertToFormat(QImage::Format_Alpha8);
  return glyph;
}

const GlyphImage& KeptGlyphImage(const PlacedGlyph& placed, QPointF phase, double strength, bool antialias,
                                 const QColor& colour) {
  static QHash<GlyphKey, GlyphImage> kept;
  static qsizetype keptBytes = 0;
  GlyphKey key{placed.font.familyName(),
               placed.font.styleName(),
               placed.font.pixelSize(),
               placed.font.weight(),
               int(placed.font.style()),
               placed.index,
               int(std::lround(phase.x() * kPhaseSteps)),
               int(std::lround(phase.y() * kPhaseSteps)),
               std::llround(strength * kPhaseSteps),
               antialias,
               colour.rgba()};
  auto it = kept.find(key);
  if (it == kept.end()) {
    GlyphImage made = MakeGlyphImage(placed.font, placed.index, phase, strength, antialias, colour);
    if (keptBytes + made.pixels.sizeInBytes() > kKeptBytes) {
      kept.clear();
      keptBytes = 0;
    }
    keptBytes += made.pixels.sizeInBytes();
    it = kept.insert(key, std::move(made));
  }
  return *it;
}

// Whether the painter maps its coordinates onto whole device pixels, moved only: then a
// glyph image lands on the pixels its outline would have filled.
bool MovesByWholePixels(const QPainter& painter) {
  const QTransform t = painter.deviceTransform();
  return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

// Drawn from the outlines themselves, where images would be resampled.
void StrokeAndFill(QPainter& painter, const std::vector<PlacedGlyph>& glyphs, double strength, bool antialias) {
  QPainterPath outline;
  for (const PlacedGlyph& glyph : glyphs) outline.addPath(glyph.font.pathForGlyph(glyph.index).translated(glyph.position));
  const QColor colour = painter.pen().color();
  painter.save();
  if (antialias) painter.setRenderHint(QPainter::Antialiasing);
  painter.strokePath(outline, QPen(colour, strength, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.fillPath(outline, colour);
  painter.restore();
}

}  // namespace

void DrawBoldGlyphs(QPainter& painter, const std::vector<PlacedGlyph>& glyphs, double strength) {
  const bool antialias = !(painter.font().styleStrategy() & QFont::NoAntialias);
  if (!MovesByWholePixels(painter)) {
    StrokeAndFill(painter, glyphs, strength, antialias);
    return;
  }
  const QPointF shift(painter.deviceTransform().dx(), painter.deviceTransform().dy());
  const QColor colour = painter.pen().color();
  for (const PlacedGlyph& placed : glyphs) {
    // The glyph's origin on the device, split into its pixel and the fraction within it.
    const QPointF onDevice = placed.position + shift;
    const QPointF pixel(std::floor(onDevice.x()), std::floor(onDevice.y()));
    const GlyphImage& glyph = KeptGlyphImage(placed, onDevice - pixel, strength, antialias, colour);
    if (!glyph.pixels.isNull()) painter.drawImage(pixel - shift + QPointF(glyph.offset), glyph.pixels);
  }
}

}  // namespace ce::qt
