// The programs' own icons, read straight from their files.
#pragma once

#include <QPixmap>
#include <QString>

#include "windows.h"

namespace ce::qt {

// The 256-pixel image of the program icon `name` (ticora, belvan), or an empty pixmap.
// Read once and kept.
QPixmap OwnIcon(const QString& name);
// The image of an icon resource (its image name), or an empty pixmap.
QPixmap IconImage(HICON icon);

}  // namespace ce::qt
