// The programs' own icons, as the programs carry them or read straight from their files.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

#include "windows.h"

namespace ce::qt {

// The window icon of an icon resource: the sizes the program carries, else its installed
// sizes up to what a window manager shows (the files read once), or an empty icon.
QIcon OwnWindowIcon(const IconTemplate* resource);
// The installed image of `name` that covers `side` pixels (the largest when none does),
// read now and not kept; an empty pixmap when there is none.
QPixmap OwnIconImage(const QString& name, int side);
// The image name of an icon resource, or an empty string.
QString IconName(HICON icon);

}  // namespace ce::qt
