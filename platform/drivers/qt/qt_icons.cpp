// The programs' own icons. A window's sizes come from the program itself where it carries
// them, so a start decodes no image (and keeps no image library's pages); the others are
// read from the folders we install them to instead of through the desktop's icon theme,
// whose lookup reads theme indexes and walks every theme folder at each start.
#include "qt_icons.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QStandardPaths>

#include "ce_wm.h"

#ifndef CE_QT_ICON_DIR
#define CE_QT_ICON_DIR ""
#endif

namespace ce::qt {
namespace {

constexpr char kIconTheme[] = "icons/hicolor";
// The sizes we install, smallest first (the 16-pixel one is drawn for its pixels).
constexpr int kInstalledSizes[] = {16, 32, 48, 64, 128, 256};
// A window manager shows a window's icon in its title bar, task list and switcher; larger
// images would stay resident for nothing (a 256-pixel one is 256 KiB in each copy).
constexpr int kLargestWindowIcon = 64;

// Beside the installed program first (PREFIX/bin -> PREFIX/share), then the data folders
// of the session, then the build tree's icons (programs run uninstalled).
QStringList IconThemeFolders() {
  QStringList folders;
  if (QCoreApplication::instance())
    folders << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/") + kIconTheme);
  for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
    folders << QDir(data).filePath(kIconTheme);
  folders << QString::fromUtf8(CE_QT_ICON_DIR);
  return folders;
}

// The first folder that holds the icon `name` at 16 pixels: every size comes from one
// installation.
QString IconFolderOf(const QString& name) {
  for (const QString& folder : IconThemeFolders()) {
    if (!folder.isEmpty() && QFile::exists(QDir(folder).filePath(QStringLiteral("16x16/apps/") + name + ".png")))
      return folder;
  }
  return {};
}

QImage ReadIcon(const QString& folder, const QString& name, int size) {
  const QString path = QDir(folder).filePath(QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(name));
  // The PNG reader alone: a reader left to guess the format loads every image-format
  // plugin to probe the file, and they stay mapped for the program's life.
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

QIcon CarriedWindowIcon(const IconImageSet& carried) {
  QIcon icon;
  for (int i = 0; i < carried.count; ++i) {
    const IconImageTemplate& image = carried.images[i];
    // Over the program's own pages, in the pixmaps' own format: every window's pixmaps
    // share them, and nothing is copied.
    icon.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(image.pixels), image.side,
                                             image.side, image.side * qsizetype(sizeof(DWORD)),
                                             QImage::Format_ARGB32_Premultiplied)));
  }
  return icon;
}

QIcon InstalledWindowIcon(const QString& name) {
  // Images, not pixmaps: kept past the application's end, when no pixmap may live.
  static QHash<QString, QList<QImage>> loaded;
  auto it = loaded.find(name);
  if (it == loaded.end()) {
    QList<QImage> images;
    const QString folder = IconFolderOf(name);
    for (int size : kInstalledSizes) {
      if (folder.isEmpty() || size > kLargestWindowIcon) break;
      // In the pixmaps' own format, so that each window's pixmaps share these pixels
      // instead of holding a converted copy apiece.
      QImage image = ReadIcon(folder, name, size).convertToFormat(QImage::Format_ARGB32_Premultiplied);
      if (!image.isNull()) images << image;
    }
    it = loaded.insert(name, images);
  }
  QIcon icon;
  for (const QImage& image : *it) icon.addPixmap(QPixmap::fromImage(image));
  return icon;
}

}  // namespace

QIcon OwnWindowIcon(const IconTemplate* resource) {
  if (!resource) return {};
  if (resource->windowImages) return CarriedWindowIcon(*resource->windowImages);
  return resource->imageName ? InstalledWindowIcon(QString::fromStdU16String(resource->imageName)) : QIcon();
}

QPixmap OwnIconImage(const QString& name, int side) {
  const QString folder = IconFolderOf(name);
  if (folder.isEmpty()) return {};
  // The smallest size that covers the side, so it is drawn smaller, never blown up.
  for (int size : kInstalledSizes) {
    if (size >= side || size == kInstalledSizes[std::size(kInstalledSizes) - 1])
      return QPixmap::fromImage(ReadIcon(folder, name, size));
  }
  return {};
}

QString IconName(HICON icon) {
  return icon ? QString::fromStdU16String(IconImageName(icon)) : QString();
}

}  // namespace ce::qt
