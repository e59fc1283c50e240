// Painting helpers shared by the control widgets: the colours the owner answers before a
// control paints, and the handheld's text drawing in the core's lines.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRegion>
#include <QString>
#include <optional>

#include "ce_wm.h"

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
// The text in lines as the core lays out a static of `staticStyle` (SS_LEFTNOWORDWRAP: only
// "\n" breaks), drawn one under the other from the top of `area` or centred in it, each
// aligned on its own; a line after the first that does not fit whole is not drawn.
void DrawTextLines(QPainter& painter, const QRect& area, const QString& text,
                   Qt::Alignment horizontal, bool centreVertically,
                   DWORD staticStyle = SS_LEFTNOWORDWRAP);
// The part of area a DrawTextLines of text can touch: what must be repainted when the text
// changes, the rest of the control staying as it was.
QRegion TextLinesArea(const QFont& font, const QRect& area, const QString& text, Qt::Alignment horizontal,
                      bool centreVertically, DWORD staticStyle);

}  // namespace ce::qt
