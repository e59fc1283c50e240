// The programs' own icons, read straight from their files.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

#include "windows.h"

namespace ce::qt {

// The window icon of the program icon `name` (ticora, belvan): its installed sizes up to
// what a window manager shows, or an empty icon. The files are read once.
QIcon OwnWindowIcon(const QString& name);
// The installed image of `name` that covers `side` pixels (the largest when none does),
// read now and not kept; an empty pixmap when there is none.
QPixmap OwnIconImage(const QString& name, int side);
// The image name of an icon resource, or an empty string.
QString IconName(HICON icon);

}  // namespace ce::qt
