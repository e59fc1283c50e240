// Colours answered by the owner, and handheld text drawing.
#include "qt_paint.h"

#include <QFontMetrics>
#include <QStringList>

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

void DrawTextLines(QPainter& painter, const QRect& area, const QString& text,
                   Qt::Alignment horizontal, bool centreVertically) {
  QString normalised = text;
  normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QStringList lines = normalised.split(u'\n');
  const QFontMetrics metrics(painter.font());
  const int lineHeight = metrics.height();
  int top = area.top();
  if (centreVertically) top += (area.height() - lineHeight * int(lines.size())) / 2;
  for (const QString& line : lines) {
    QRect lineRect(area.left(), top, area.width(), lineHeight);
    painter.drawText(lineRect, int(horizontal | Qt::AlignTop | Qt::TextSingleLine), line);
    top += lineHeight;
  }
}

}  // namespace ce::qt
