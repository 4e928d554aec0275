/*
 * Checks which icon file wins the lookup, how often files are read, and how the mark and the title
 * react when an icon turns up late. The fixture writes small one-colour images into a temporary
 * folder and hands the cache a lookup whose loader records the path of each read. A test can then
 * tell the winning file by its centre pixel and count the reads. The last two tests pin the
 * arithmetic of the gap and of the letterboxing.
 */
#include "ui/design/brand_mark.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImageWriter>
#include <QLabel>
#include <QLayout>

#include "foundation/env.h"
#include "support/temp_dir.h"

namespace orvane {
namespace {

// Encodes in memory a square of one colour. A format Qt cannot write fails the expectation with
// the writer's own message, but the test goes on with whatever bytes there are.
QByteArray encoded(const QColor& color, const char* format) {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
  return bytes;
}

class BrandMarkTest : public test::TempDirTest {
 protected:
  // A lookup without the built-in icon, over the given folders, counting every read.
  BrandIconLookup lookupOver(QStringList folders) {
    BrandIconLookup lookup;
    lookup.resourcePath = QStringLiteral(":/no-such-icon");
    lookup.folders = std::move(folders);
    // The loader captures the fixture, so a lookup, or a cache holding a copy of it, must not
    // outlive the test.
    lookup.load = [this](const QString& path) {
      reads << path;
      return QImage(path);
    };
    return lookup;
  }
  // Reads the centre of the 32 x 32 image. With no icon the result is an invalid colour, which
  // equals none of the expected ones.
  static QColor colourOf(const std::optional<QImage>& image) {
    return image ? image->pixelColor(16, 16) : QColor();
  }

  // Paths in the order they were tried, misses included, summed over all the lookups of one test.
  QStringList reads;
};

TEST_F(BrandMarkTest, TheBuiltInIconWinsAndNoFileIsRead) {
  writeFile(QStringLiteral("share/AppIcon.png"), encoded(Qt::red, "png"));
  BrandIconLookup lookup = lookupOver({path(QStringLiteral("share"))});
  lookup.resourcePath = QStringLiteral(":/AppIcon");
  BrandIconCache cache(lookup);
  const std::optional<QImage> icon = cache.icon();
  ASSERT_TRUE(icon);
  // The file written above is 32 x 32, so the size alone tells that the resource was loaded.
  EXPECT_EQ(icon->size(), QSize(512, 512));
  EXPECT_EQ(reads, QStringList{QStringLiteral(":/AppIcon")});
}

TEST_F(BrandMarkTest, IcnsComesBeforePngAndTheInstalledFolderBeforeTheVariable) {
  // An assertion, because without the plugin the .icns files could not be written and the order
  // checked below would mean nothing.
  ASSERT_TRUE(QImageWriter::supportedImageFormats().contains("icns"))
      << "the Qt image format plugins (qt6-image-formats-plugins) read and write .icns";
  writeFile(QStringLiteral("installed/AppIcon.icns"), encoded(Qt::red, "icns"));
  writeFile(QStringLiteral("installed/AppIcon.png"), encoded(Qt::blue, "png"));
  writeFile(QStringLiteral("variable/AppIcon.icns"), encoded(Qt::green, "icns"));
  const QString installed = path(QStringLiteral("installed"));
  const QString variable = path(QStringLiteral("variable"));

  // Each step builds a new cache: this one has found red and would go on returning it after the
  // file is removed.
  BrandIconCache both(lookupOver({installed, variable}));
  EXPECT_EQ(colourOf(both.icon()), QColor(Qt::red));

  QFile::remove(installed + QStringLiteral("/AppIcon.icns"));
  BrandIconCache pngOnly(lookupOver({installed, variable}));
  EXPECT_EQ(colourOf(pngOnly.icon()), QColor(Qt::blue));

  QFile::remove(installed + QStringLiteral("/AppIcon.png"));
  BrandIconCache variableOnly(lookupOver({installed, variable}));
  EXPECT_EQ(colourOf(variableOnly.icon()), QColor(Qt::green));
}

TEST_F(BrandMarkTest, TheApplicationFoldersAndTheVariableAsGiven) {
  // The executable's folder is resolved, from /opt/orvane/bin/../share/orvane to
  // /opt/orvane/share/orvane, while the variable keeps its leading space and both its slashes.
  EXPECT_EQ(
      BrandIconLookup::applicationFolders(QStringLiteral("/opt/orvane/bin"),
                                          QStringLiteral(" /my icons/ ")),
      (QStringList{QStringLiteral("/opt/orvane/share/orvane"), QStringLiteral(" /my icons/ ")}));
  EXPECT_EQ(BrandIconLookup::applicationFolders(QStringLiteral("/opt/orvane/bin"), std::nullopt),
            QStringList{QStringLiteral("/opt/orvane/share/orvane")});

  const env::ScopedOverride resources(BrandIconLookup::kEnvironmentVariable, path());
  const BrandIconLookup lookup = BrandIconLookup::forApplication();
  const QString installed =
      QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/orvane"));
  EXPECT_EQ(lookup.candidates(),
            (QStringList{QStringLiteral(":/AppIcon"), installed + QStringLiteral("/AppIcon.icns"),
                         installed + QStringLiteral("/AppIcon.png"),
                         path() + QStringLiteral("/AppIcon.icns"),
                         path() + QStringLiteral("/AppIcon.png")}));
}

TEST_F(BrandMarkTest, AFailedLookupRunsAgainAndAFoundIconIsNeverReadAgain) {
  BrandIconCache cache(lookupOver({path()}));
  EXPECT_FALSE(cache.icon());
  EXPECT_FALSE(cache.icon());
  EXPECT_EQ(reads.size(), 6);  // the resource and two files, twice

  auto* label = new QLabel(QStringLiteral("Orvane"));
  BrandTitle title(25, label, cache);
  title.show();
  EXPECT_FALSE(title.mark()->hasIcon());
  EXPECT_FALSE(title.mark()->isVisible());
  // Without an icon the gap goes too, so the label starts at the very left.
  EXPECT_EQ(title.layout()->spacing(), 0);
  EXPECT_EQ(title.mark()->sizeHint(), QSize(0, 0));
  EXPECT_EQ(label->x(), 0);
  EXPECT_EQ(title.accessibleName(), QStringLiteral("Orvane"));

  writeFile(QStringLiteral("AppIcon.png"), encoded(Qt::blue, "png"));
  title.grab();  // the next paint looks again
  EXPECT_TRUE(title.mark()->hasIcon());
  EXPECT_EQ(title.mark()->sizeHint(), QSize(25, 25));
  EXPECT_EQ(title.layout()->spacing(), 10);
  EXPECT_EQ(label->x(), 25 + 10);
  // The count depends on how often the mark has been laid out and painted by now, so it is
  // recorded here instead of written as a number.
  const qsizetype readsWhenFound = reads.size();

  // With the file gone a new lookup would find nothing, so an icon that is still there must come
  // from the cache.
  QFile::remove(path(QStringLiteral("AppIcon.png")));
  title.grab();
  EXPECT_TRUE(cache.icon());
  EXPECT_EQ(reads.size(), readsWhenFound);
}

TEST(BrandTitleGapTest, RoundsHalvesAwayFromZero) {
  EXPECT_EQ(brandTitleGap(25), 10);
  EXPECT_EQ(brandTitleGap(21), 8);
  // 0.4 of 16.25 is exactly 6.5, where rounding halves to even would give 6; 0.4 of 21 is 8.4 and
  // simply goes down.
  EXPECT_EQ(brandTitleGap(16.25), 7);
  EXPECT_EQ(brandTitleGap(0), 0);
}

TEST(BrandIconRectTest, ANonSquareIconIsLetterboxed) {
  // The longer side sets the scale: 40 / 200 = 0.2 gives 40 x 20, and the 20 left over is split
  // into 10 above and 10 below. An empty image gives an empty rectangle.
  EXPECT_EQ(brandIconRect(QSizeF(200, 100), 40), QRectF(0, 10, 40, 20));
  EXPECT_EQ(brandIconRect(QSizeF(50, 100), 40), QRectF(10, 0, 20, 40));
  EXPECT_EQ(brandIconRect(QSizeF(0, 0), 40), QRectF());
}

}  // namespace
}  // namespace orvane
