// Colours answered by the owner, and handheld text drawing.
#include "qt_paint.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ce::qt {

QColor ColorFromRef(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

ControlPaint AskControlPaint(HWND control) {
  PaintColors answer = QueryControlColors(control);
  ControlPaint paint;
  if (answer.hasBrush) paint.background = ColorFromRef(answer.brushColor);
  if (answer.hasTextColor) paint.text = ColorFromRef(answer.textColor);
  paint.transparent = answer.bkMode == TRANSPARENT;
  return paint;
}

std::optional<QColor> AskDialogBackground(HWND dialog) {
  PaintColors answer = QueryDialogColors(dialog);
  if (!answer.hasBrush) return std::nullopt;
  return ColorFromRef(answer.brushColor);
}

QString WithoutMnemonics(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      if (i + 1 < text.size() && text[i + 1] == u'&') out += u'&';
      else continue;
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

namespace {

// Qt draws glyphs of 64 pixels and more as outlines, and those lose the bold it makes up
// for a face without a heavy style: the large time digits would come out regular. Gives
// how much the outlines must widen then (as the glyph cache widens them, a 24th of the
// size), else 0.
double LostBoldStrength(const QFont& font) {
  if (font.weight() < QFont::DemiBold) return 0;
  const QFontInfo shown(font);
  if (shown.pixelSize() < 64) return 0;
  if (QFontDatabase::weight(shown.family(), shown.styleName()) >= QFont::DemiBold) return 0;
  return shown.pixelSize() / 24.0;
}

// Where a line's text begins across its row, in whole pixels.
int LineLeft(const QRect& row, int width, Qt::Alignment horizontal) {
  if (horizontal & Qt::AlignHCenter) return row.left() + (row.width() - width) / 2;
  if (horizontal & Qt::AlignRight) return row.left() + row.width() - width;
  return row.left();
}

// The line's glyphs where drawText would place them: the same engine shapes them.
std::vector<PlacedGlyph> ShapedLine(const QFont& font, const TextLayout::Line& line, Qt::Alignment horizontal) {
  QTextOption oneLine;
  oneLine.setWrapMode(QTextOption::NoWrap);
  QTextLayout shaped(line.text, font);
  shaped.setTextOption(oneLine);
  shaped.beginLayout();
  shaped.createLine();
  shaped.endLayout();
  const QPointF origin(LineLeft(line.row, line.width, horizontal), line.row.top());
  std::vector<PlacedGlyph> glyphs;
  for (const QGlyphRun& run : shaped.glyphRuns()) {
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i)
      glyphs.push_back({run.rawFont(), indexes[i], origin + positions[i]});
  }
  return glyphs;
}

}  // namespace

TextLayout LayOutTextLines(const QFont& font, const QRect& area, const QString& text, Qt::Alignment horizontal,
                           bool centreVertically, DWORD staticStyle) {
  const QFontMetrics metrics(font);
  // Each measure shapes the text anew; a line is measured once, when it is broken.
  QHash<QString, int> advances;
  const auto advance = [&](const QString& part) {
    auto it = advances.find(part);
    if (it == advances.end()) it = advances.insert(part, metrics.horizontalAdvance(part));
    return *it;
  };
  const auto measure = [&](std::u16string_view part) {
    return advance(QString::fromUtf16(part.data(), qsizetype(part.size())));
  };
  const std::vector<std::u16string> lines =
      StaticTextLines(text.toStdU16String(), staticStyle, area.width(), measure);
  const int lineHeight = metrics.height();
  int top = area.top();
  if (centreVertically) top += (area.height() - lineHeight * int(lines.size())) / 2;
  TextLayout layout;
  layout.horizontal = horizontal;
  layout.emboldening = LostBoldStrength(font);
  for (size_t i = 0; i < lines.size(); ++i, top += lineHeight) {
    TextLayout::Line line;
    line.row = QRect(area.left(), top, area.width(), lineHeight);
    // A wrapped line the control has no room for is left out rather than shown as a
    // sliver over the control below; the first line is always drawn.
    if (i > 0 && line.row.bottom() > area.bottom() && !centreVertically) break;
    line.text = QString::fromStdU16String(lines[i]);
    line.width = advance(line.text);
    if (layout.emboldening > 0) line.glyphs = ShapedLine(font, line, horizontal);
    layout.lines.push_back(std::move(line));
  }
  return layout;
}

void DrawTextLayout(QPainter& painter, const TextLayout& layout) {
  if (layout.emboldening > 0) {
    for (const TextLayout::Line& line : layout.lines) DrawBoldGlyphs(painter, line.glyphs, layout.emboldening);
    return;
  }
  for (const TextLayout::Line& line : layout.lines)
    painter.drawText(line.row, int(layout.horizontal | Qt::AlignTop | Qt::TextSingleLine), line.text);
}

std::vector<DrawnGlyph> DrawnGlyphs(const QFont& font, const TextLayout& layout) {
  // Glyphs may reach past their advance (bearings, italics): their ink is measured; the
  // outlines of a made-up bold widen it, antialiasing adds a pixel.
  const int margin = 2 + int(std::ceil(layout.emboldening));
  std::vector<DrawnGlyph> glyphs;
  for (const TextLayout::Line& line : layout.lines) {
    const std::vector<PlacedGlyph> shaped = layout.emboldening > 0 ? line.glyphs : ShapedLine(font, line, layout.horizontal);
    for (const PlacedGlyph& g : shaped) {
      const QRect area = g.font.boundingRect(g.index).translated(g.position).toAlignedRect();
      glyphs.push_back({g.font, g.index, g.position, area.adjusted(-margin, -margin, margin, margin)});
    }
  }
  return glyphs;
}

QRegion ChangedGlyphArea(const std::vector<DrawnGlyph>& before, const std::vector<DrawnGlyph>& after) {
  const auto drawnAlike = [](const DrawnGlyph& a, const DrawnGlyph& b) {
    return a.index == b.index && a.position == b.position && a.font == b.font;
  };
  const auto unmatched = [&](const std::vector<DrawnGlyph>& these, const std::vector<DrawnGlyph>& others) {
    QRegion area;
    for (const DrawnGlyph& glyph : these)
      if (std::none_of(others.begin(), others.end(), [&](const DrawnGlyph& o) { return drawnAlike(glyph, o); }))
        area += glyph.area;
    return area;
  };
  return unmatched(before, after) + unmatched(after, before);
}

void DrawTextLines(QPainter& painter, const QRect& area, const QString& text,
                   Qt::Alignment horizontal, bool centreVertically, DWORD staticStyle) {
  DrawTextLayout(painter, LayOutTextLines(painter.font(), area, text, horizontal, centreVertically, staticStyle));
}

}  // namespace ce::qt
