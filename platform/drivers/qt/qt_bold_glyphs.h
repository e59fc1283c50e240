// Large text in a made-up bold, drawn from glyph images made once per glyph and font.
#pragma once

#include <QPainter>
#include <QPointF>
#include <QRawFont>
#include <vector>

namespace ce::qt {

// One glyph of a shaped line: which, in which font, where its origin lies.
struct PlacedGlyph {
  QRawFont font;
  quint32 index = 0;
  QPointF position;
};

// Draws the glyphs' outlines widened by `strength` (as the glyph cache widens a made-up
// bold) and filled, in the painter's pen colour, antialiased unless the painter's font
// says otherwise. Each glyph's pixels are made once for its font, subpixel position,
// widening and colour and drawn from that image after: a countdown's texts repeat the same
// eleven glyphs, and stroking their outlines anew was most of its paint.
void DrawBoldGlyphs(QPainter& painter, const std::vector<PlacedGlyph>& glyphs, double strength);

}  // namespace ce::qt
