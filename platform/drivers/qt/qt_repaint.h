// Repaints of what changed while the core handled one event, sent together.
#pragma once

#include <QRegion>
#include <QWidget>

namespace ce::qt {

// Repaints `area` of `widget` (its own coordinates) together with every other area asked
// for before the event loop next runs: one rectangle of each top-level window, so a tick
// that sets the time of every channel sends one image to the window system, not one a text.
void RepaintTogether(QWidget* widget, const QRegion& area);

}  // namespace ce::qt
