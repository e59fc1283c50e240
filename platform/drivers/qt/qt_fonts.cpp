// Fonts of the Qt driver: LOGFONT to QFont, dialog fonts, the handheld's face.
#include "qt_fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <thread>

#include <fontconfig/fontconfig.h>

#include "qt_geometry.h"

namespace ce::qt {
namespace {

constexpr int kHandheldDpi = 96;
constexpr WORD kDefaultPointSize = 8;

QString FaceName(const WCHAR* face, size_t max) {
  size_t n = 0;
  while (n < max && face[n]) ++n;
  return QString::fromUtf16(face, qsizetype(n));
}

// The handheld's "System" dialog face is its Tahoma; fontconfig supplies a look-alike.
QStringList FamiliesFor(const QString& face) {
  if (face.isEmpty() || face.compare(u"System", Qt::CaseInsensitive) == 0) return {QStringLiteral("Tahoma")};
  return {face};
}

// Never destroyed: a process that ends while it runs must not be terminated for it.
std::thread* g_fontConfigLoad = nullptr;

void FinishFontConfigLoad() {
  if (!g_fontConfigLoad) return;
  g_fontConfigLoad->join();
  delete g_fontConfigLoad;
  g_fontConfigLoad = nullptr;
}

int PixelSizeForPoints(WORD points) {
  return std::max(1, int(std::lround(points * double(kHandheldDpi) / 72.0 * Scale())));
}

}  // namespace

QFont DialogFont(WORD pointSize, const std::u16string& face) {
  QFont font;
  font.setFamilies(FamiliesFor(QString::fromStdU16String(face)));
  font.setPixelSize(PixelSizeForPoints(pointSize ? pointSize : kDefaultPointSize));
  return font;
}

QFont FontFromLogFont(const LOGFONTW& lf) {
  QFont font;
  font.setFamilies(FamiliesFor(FaceName(lf.lfFaceName, LF_FACESIZE)));
  // A negative height is the character height, a positive one the cell height; both are
  // close enough to Qt's pixel size at this size of text. 0 asks for the default size.
  int height = std::abs(int(lf.lfHeight));
  font.setPixelSize(height ? std::max(1, ScaledPixels(height)) : PixelSizeForPoints(kDefaultPointSize));
  if (lf.lfWeight > 0) font.setWeight(QFont::Weight(std::clamp(int(lf.lfWeight), 100, 900)));
  font.setItalic(lf.lfItalic != 0);
  font.setUnderline(lf.lfUnderline != 0);
  font.setStrikeOut(lf.lfStrikeOut != 0);
  switch (lf.lfQuality) {
    case CLEARTYPE_QUALITY:
    case ANTIALIASED_QUALITY: font.setStyleStrategy(QFont::PreferAntialias); break;
    case NONANTIALIASED_QUALITY: font.setStyleStrategy(QFont::NoAntialias); break;
    default: break;
  }
  return font;
}

QFont FontOf(const WindowInfo& info) {
  if (info.font) {
    FontInfo font = GetFontInfo(info.font);
    if (font.valid) return FontFromLogFont(font.logFont);
  }
  return DialogFont(info.dialogPointSize, info.dialogFace);
}

void BeginFontConfigLoad() {
  if (g_fontConfigLoad) return;
  // fontconfig's initialisation is thread-safe: should Qt ask first, it waits or reads the
  // same files itself. Without a thread Qt reads them at its first font, as before.
  try {
    g_fontConfigLoad = new std::thread([] { FcInit(); });
  } catch (const std::system_error&) {
  }
}

void RegisterHandheldFonts() {
  FinishFontConfigLoad();
  // Debian's fonts-wine ships this without indexing it for fontconfig. Only the regular
  // face: its "Bold" companion has bold widths but regular strokes, so weights from 600
  // up would draw thin; without it Qt emboldens the regular outlines.
  const QString path = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
  if (QFile::exists(path)) QFontDatabase::addApplicationFont(path);
}

}  // namespace ce::qt
