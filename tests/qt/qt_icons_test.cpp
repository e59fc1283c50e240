// The programs' own icons as the build tree holds them: a window gets the small sizes, each
// from its own file; a drawn icon gets an image that covers its side; and reading them maps
// no image-format plugin, which would stay resident for the program's life.
#include <gtest/gtest.h>

#include <QFile>
#include <QIcon>
#include <QImage>

#include "qt_icons.h"

namespace {

bool ImageFormatPluginMapped() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

QImage Pixels(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); }

}  // namespace

TEST(QtIcons, AWindowIconHoldsTheSizesAWindowShowsEachFromItsOwnFile) {
  const QIcon icon = ce::qt::OwnWindowIcon(QStringLiteral("ticora"));
  EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}}));
  // The 16-pixel icon is drawn for its pixels: the window shows that file, not a larger
  // image scaled down.
  EXPECT_EQ(Pixels(icon.pixmap(16)), Pixels(ce::qt::OwnIconImage(QStringLiteral("ticora"), 16)));
  EXPECT_TRUE(ce::qt::OwnWindowIcon(QStringLiteral("no-such-program")).isNull());
}

TEST(QtIcons, ADrawnIconIsTheSmallestImageThatCoversItsSide) {
  struct Case {
    int side;
    int size;
  };
  const Case cases[] = {{1, 16}, {16, 16}, {17, 32}, {64, 64}, {96, 128}, {256, 256}, {400, 256}};
  for (const Case& c : cases) {
    const QPixmap image = ce::qt::OwnIconImage(QStringLiteral("belvan"), c.side);
    EXPECT_EQ(image.size(), QSize(c.size, c.size)) << "side " << c.side;
  }
  EXPECT_TRUE(ce::qt::OwnIconImage(QStringLiteral("no-such-program"), 32).isNull());
}

TEST(QtIcons, ReadingTheIconsMapsNoImageFormatPlugin) {
  ASSERT_FALSE(ImageFormatPluginMapped()) << "a plugin was mapped before the icons were read";
  EXPECT_FALSE(ce::qt::OwnWindowIcon(QStringLiteral("belvan")).isNull());
  EXPECT_FALSE(ce::qt::OwnIconImage(QStringLiteral("belvan"), 64).isNull());
  EXPECT_FALSE(ImageFormatPluginMapped());
}
