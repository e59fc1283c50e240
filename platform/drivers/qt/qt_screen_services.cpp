// Font families and the screen's logical dpi.
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

#include "qt_services.h"

namespace ce::qt {

std::vector<std::u16string> FontFamilies() {
  std::vector<std::u16string> families;
  if (!QGuiApplication::instance()) return families;
  // A family installed from several foundries is listed once, without the "[foundry]".
  QStringList seen;
  for (QString family : QFontDatabase::families()) {
    const qsizetype foundry = family.indexOf(QStringLiteral(" ["));
    if (foundry > 0 && family.endsWith(u']')) family.truncate(foundry);
    if (seen.contains(family, Qt::CaseInsensitive)) continue;
    seen << family;
    families.push_back(family.toStdU16String());
  }
  return families;
}

int LogicalDpi() {
  QScreen* screen = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
  if (!screen) return 96;
  return int(std::lround(screen->logicalDotsPerInchY()));
}

}  // namespace ce::qt
