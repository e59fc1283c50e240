// Colours answered by the owner, and handheld text drawing.
#include "qt_paint.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainterPath>
#include <QStringList>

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

void DrawEmboldenedLine(QPainter& painter, const QRect& lineRect, const QString& line,
                        Qt::Alignment horizontal, const QFontMetrics& metrics, double strength) {
  const int width = metrics.horizontalAdvance(line);
  int x = lineRect.left();
  if (horizontal & Qt::AlignHCenter) x += (lineRect.width() - width) / 2;
  else if (horizontal & Qt::AlignRight) x = lineRect.right() + 1 - width;
  QPainterPath path;
  path.addText(x, lineRect.top() + metrics.ascent(), painter.font(), line);
  const QColor colour = painter.pen().color();
  painter.save();
  if (!(painter.font().styleStrategy() & QFont::NoAntialias)) painter.setRenderHint(QPainter::Antialiasing);
  painter.strokePath(path, QPen(colour, strength, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.fillPath(path, colour);
  painter.restore();
}

}  // namespace

namespace {

struct PlacedLine {
  QString text;
  QRect rect;  // the whole line's row across the area
};

// Where each line of a static's text goes, as drawn and as repainted.
std::vector<PlacedLine> PlaceTextLines(const QFontMetrics& metrics, const QRect& area, const QString& text,
                                       bool centreVertically, DWORD staticStyle) {
  const auto measure = [&metrics](std::u16string_view part) {
    return metrics.horizontalAdvance(QString::fromUtf16(part.data(), qsizetype(part.size())));
  };
  std::vector<std::u16string> lines = StaticTextLines(text.toStdU16String(), staticStyle, area.width(), measure);
  const int lineHeight = metrics.height();
  int top = area.top();
  if (centreVertically) top += (area.height() - lineHeight * int(lines.size())) / 2;
  std::vector<PlacedLine> placed;
  for (size_t i = 0; i < lines.size(); ++i) {
    QRect lineRect(area.left(), top, area.width(), lineHeight);
    // A wrapped line the control has no room for is left out rather than shown as a
    // sliver over the control below; the first line is always drawn.
    if (i > 0 && lineRect.bottom() > area.bottom() && !centreVertically) break;
    placed.push_back({QString::fromStdU16String(lines[i]), lineRect});
    top += lineHeight;
  }
  return placed;
}

}  // namespace

void DrawTextLines(QPainter& painter, const QRect& area, const QString& text,
                   Qt::Alignment horizontal, bool centreVertically, DWORD staticStyle) {
  const QFontMetrics metrics(painter.font());
  const double emboldening = LostBoldStrength(painter.font());
  for (const PlacedLine& line : PlaceTextLines(metrics, area, text, centreVertically, staticStyle)) {
    if (emboldening > 0) DrawEmboldenedLine(painter, line.rect, line.text, horizontal, metrics, emboldening);
    else painter.drawText(line.rect, int(horizontal | Qt::AlignTop | Qt::TextSingleLine), line.text);
  }
}

QRegion TextLinesArea(const QFont& font, const QRect& area, const QString& text, Qt::Alignment horizontal,
                      bool centreVertically, DWORD staticStyle) {
  const QFontMetrics metrics(font);
  // Glyphs may reach past their advance (bearings, italics): their ink is measured; the
  // outlines of a made-up bold widen it, antialiasing adds a pixel.
  const int margin = 2 + int(std::ceil(LostBoldStrength(font)));
  QRegion region;
  for (const PlacedLine& line : PlaceTextLines(metrics, area, text, centreVertically, staticStyle)) {
    const int width = metrics.horizontalAdvance(line.text);
    int x = line.rect.left();
    if (horizontal & Qt::AlignHCenter) x += (line.rect.width() - width) / 2;
    else if (horizontal & Qt::AlignRight) x = line.rect.right() + 1 - width;
    const QRect ink = metrics.boundingRect(line.text);
    const int left = std::min(x, x + ink.left()), right = std::max(x + width, x + ink.right() + 1);
    const int top = std::min(line.rect.top(), line.rect.top() + metrics.ascent() + ink.top());
    const int bottom = std::max(line.rect.bottom() + 1, line.rect.top() + metrics.ascent() + ink.bottom() + 1);
    region += QRect(left - margin, top - margin, right - left + 2 * margin, bottom - top + 2 * margin);
  }
  return region;
}

}  // namespace ce::qt
