// The programs' own icons: a window shows the sizes the program carries, pixel for pixel
// those of the theme's files, or without them the small sizes from the files, each from
// its own file; a drawn icon gets an image that covers its side; and reading them maps no
// image-format plugin, which would stay resident for the program's life.
#include <gtest/gtest.h>

#include <QFile>
#include <QIcon>
#include <QImage>

#include "belvan_description.h"
#include "qt_icons.h"
#include "ticora_description.h"

namespace {

bool ImageFormatPluginMapped() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

QImage Pixels(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); }

const IconTemplate* ProgramIconOf(const ResourceTable& table) {
  for (int i = 0; i < table.count; ++i)
    if (table.entries[i].type == RT_GROUP_ICON) return static_cast<const IconTemplate*>(table.entries[i].data);
  return nullptr;
}

const QList<QSize> kWindowSizes = {{16, 16}, {32, 32}, {48, 48}, {64, 64}};

}  // namespace

TEST(QtIcons, AProgramsWindowIconIsTheThemesImagesCarriedInTheProgram) {
  struct Case {
    const char* program;
    const ResourceTable& table;
  };
  const Case cases[] = {{"ticora", ticora::Resources()}, {"belvan", belvan::Resources()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const IconTemplate* resource = ProgramIconOf(c.table);
    ASSERT_TRUE(resource && resource->windowImages);
    const QIcon icon = ce::qt::OwnWindowIcon(resource);
    ASSERT_EQ(icon.availableSizes(), kWindowSizes);
    for (const QSize& size : kWindowSizes)
      EXPECT_EQ(Pixels(icon.pixmap(size)), Pixels(ce::qt::OwnIconImage(QString::fromLatin1(c.program), size.width())))
          << "at " << size.width() << " pixels";
    // The pixmaps show the program's own pages, not a copy of them.
    EXPECT_EQ(icon.pixmap(16).toImage().constBits(),
              reinterpret_cast<const uchar*>(resource->windowImages->images[0].pixels));
    // Nothing of it is read from a file.
    const IconTemplate fileless = {u"no-such-image", resource->color, resource->windowImages};
    EXPECT_EQ(ce::qt::OwnWindowIcon(&fileless).availableSizes(), kWindowSizes);
  }
}

TEST(QtIcons, WithoutCarriedImagesAWindowIconHoldsTheSizesAWindowShowsEachFromItsOwnFile) {
  const IconTemplate installed = {u"ticora", 0};
  const QIcon icon = ce::qt::OwnWindowIcon(&installed);
  EXPECT_EQ(icon.availableSizes(), kWindowSizes);
  // The 16-pixel icon is drawn for its pixels: the window shows that file, not a larger
  // image scaled down.
  EXPECT_EQ(Pixels(icon.pixmap(16)), Pixels(ce::qt::OwnIconImage(QStringLiteral("ticora"), 16)));
  const IconTemplate missing = {u"no-such-program", 0};
  EXPECT_TRUE(ce::qt::OwnWindowIcon(&missing).isNull());
  EXPECT_TRUE(ce::qt::OwnWindowIcon(nullptr).isNull());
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
  const IconTemplate installed = {u"belvan", 0};
  EXPECT_FALSE(ce::qt::OwnWindowIcon(&installed).isNull());
  EXPECT_FALSE(ce::qt::OwnIconImage(QStringLiteral("belvan"), 64).isNull());
  EXPECT_FALSE(ImageFormatPluginMapped());
}
