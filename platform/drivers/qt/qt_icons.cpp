// The programs' own icons. Only ours are ever shown, so they are read from the folders we
// install them to instead of through the desktop's icon theme, whose lookup reads theme
// indexes and walks every theme folder at each start.
#include "qt_icons.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QStandardPaths>

#include "ce_wm.h"

#ifndef CE_QT_ICON_DIR
#define CE_QT_ICON_DIR ""
#endif

namespace ce::qt {
namespace {

constexpr char kIconFolder[] = "icons/hicolor/256x256/apps";

// Beside the installed program first (PREFIX/bin -> PREFIX/share), then the data folders
// of the session, then the build tree's icons (programs run uninstalled).
QStringList IconFolders() {
  QStringList folders;
  if (QCoreApplication::instance())
    folders << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/") + kIconFolder);
  for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
    folders << QDir(data).filePath(kIconFolder);
  folders << QString::fromUtf8(CE_QT_ICON_DIR);
  return folders;
}

QImage LoadOwnIcon(const QString& name) {
  for (const QString& folder : IconFolders()) {
    if (folder.isEmpty()) continue;
    QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (QFile::exists(path)) return QImage(path);
  }
  return {};
}

}  // namespace

QPixmap OwnIcon(const QString& name) {
  // Images, not pixmaps: kept past the application's end, when no pixmap may live.
  static QHash<QString, QImage> loaded;
  auto it = loaded.find(name);
  if (it == loaded.end()) it = loaded.insert(name, LoadOwnIcon(name));
  return it->isNull() ? QPixmap() : QPixmap::fromImage(*it);
}

QPixmap IconImage(HICON icon) {
  if (!icon) return {};
  QString name = QString::fromStdU16String(IconImageName(icon));
  return name.isEmpty() ? QPixmap() : OwnIcon(name);
}

}  // namespace ce::qt
