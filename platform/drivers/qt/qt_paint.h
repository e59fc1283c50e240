// Painting helpers shared by the control widgets: the colours the owner answers before a
// control paints, and the handheld's text drawing in the core's lines.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRawFont>
#include <QRegion>
#include <QString>
#include <optional>
#include <vector>

#include "ce_wm.h"
#include "qt_bold_glyphs.h"

namespace ce::qt {

QColor ColorFromRef(COLORREF color);

struct ControlPaint {
  std::optional<QColor> background;  // the answered brush: fills the whole control
  std::optional<QColor> text;
  bool transparent = false;          // TRANSPARENT: nothing painted behind the text
};
// Asks the owner now (WM_CTLCOLORSTATIC / WM_CTLCOLORBTN), as the handheld does on every paint.
ControlPaint AskControlPaint(HWND control);
// The dialog's background (WM_CTLCOLORDLG).
std::optional<QColor> AskDialogBackground(HWND dialog);

// "&&" shows "&", a single "&" marks a mnemonic and is dropped.
QString WithoutMnemonics(const QString& text);

// A text laid out in lines for one font and area, kept to be drawn again.
struct TextLayout {
  struct Line {
    QString text;
    QRect row;             // the whole line's row across the area
    int width = 0;         // the text's advance
    std::vector<PlacedGlyph> glyphs;  // drawn instead of the text when the font's bold is made up on outlines
  };
  std::vector<Line> lines;
  Qt::Alignment horizontal = Qt::AlignLeft;
  double emboldening = 0;  // the outlines' widening, 0 when the text is drawn as text
};
// The text in lines as the core lays out a static of `staticStyle` (SS_LEFTNOWORDWRAP: only
// "\n" breaks), one under the other from the top of `area` or centred in it, each aligned
// on its own; a line after the first that does not fit whole is left out.
TextLayout LayOutTextLines(const QFont& font, const QRect& area, const QString& text, Qt::Alignment horizontal,
                           bool centreVertically, DWORD staticStyle = SS_LEFTNOWORDWRAP);
// Draws a layout in the painter's pen; the painter's font is the layout's.
void DrawTextLayout(QPainter& painter, const TextLayout& layout);
// One glyph as a layout draws it: which, in which font, where, and every pixel it can touch.
struct DrawnGlyph {
  QRawFont font;
  quint32 index = 0;
  QPointF position;
  QRect area;
};
// The glyphs drawing the layout paints.
std::vector<DrawnGlyph> DrawnGlyphs(const QFont& font, const TextLayout& layout);
// What must be repainted when one drawing of a text replaces another, the rest of the
// control staying as it was: the glyphs that one draws and the other does not draw alike
// (the seconds' last digit, most seconds).
QRegion ChangedGlyphArea(const std::vector<DrawnGlyph>& before, const std::vector<DrawnGlyph>& after);
// LayOutTextLines in the painter's font, drawn at once.
void DrawTextLines(QPainter& painter, const QRect& area, const QString& text,
                   Qt::Alignment horizontal, bool centreVertically,
                   DWORD staticStyle = SS_LEFTNOWORDWRAP);

}  // namespace ce::qt
