// Repaints of what changed while the core handled one event, sent together.
#pragma once

#include <QRegion>
#include <QWidget>

namespace ce::qt {

// Repaints `area` of `widget` (its own coordinates) together with every other area asked
// for before the event loop next runs: one paint and one flush of each top-level window
// for a tick that sets the time of every channel, covering the areas asked for and nothing
// between them (every pixel repainted also goes to the window system).
void RepaintTogether(QWidget* widget, const QRegion& area);

}  // namespace ce::qt
