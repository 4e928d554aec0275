/*
 * Checks the file search, the one-time lookup and the widget's size hint, using PNG files written
 * to a temporary folder. The cases before the last pass a resource prefix that names no folder, so
 * built-in images cannot hide what the search does with the temporary one. The last case goes
 * through the process-wide mark instead.
 */
#include "ui/prompter/seal_mark.h"

#include <gtest/gtest.h>

#include <QFile>

#include "support/temp_dir.h"

namespace orvane {
namespace {

class SealMarkTest : public test::TempDirTest {
 protected:
  void writeMark(const QString& name, QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::black);
    ASSERT_TRUE(image.save(path(name), "PNG"));
  }
  static const QString kNoResources;
};

const QString SealMarkTest::kNoResources = QStringLiteral(":/no-such-folder/");

TEST_F(SealMarkTest, NoFileAndNoFolderDrawNothing) {
  EXPECT_FALSE(findSealImage(kNoResources, std::nullopt).has_value());
  EXPECT_FALSE(findSealImage(kNoResources, path()).has_value()) << "an empty folder";
  // The address of an empty optional, since a null pointer would select the process-wide mark.
  const std::optional<QImage> none;
  SealMark mark(16, &none);
  EXPECT_FALSE(mark.hasImage());
  EXPECT_EQ(mark.sizeHint(), QSize(0, 0)) << "takes no space";
}

TEST_F(SealMarkTest, TheFolderGivesTheSharpestMarkItHolds) {
  writeMark(QStringLiteral("MenuBarIcon.png"), QSize(18, 18));
  writeMark(QStringLiteral("MenuBarIcon@2x.png"), QSize(36, 36));
  // No @3x file exists, so the search moves on to @2x and stops before the 18 x 18 file.
  const auto image = findSealImage(kNoResources, path());
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->size(), QSize(36, 36));
  SealMark mark(16, &image);
  EXPECT_TRUE(mark.hasImage());
  EXPECT_EQ(mark.sizeHint(), QSize(16, 16));
}

TEST_F(SealMarkTest, AnUnreadableFileIsSkipped) {
  QFile broken(path(QStringLiteral("MenuBarIcon@3x.png")));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  // The file exists but does not decode, so its name counts as a miss and the search goes on to
  // the plain name.
  broken.write("not a png");
  broken.close();
  writeMark(QStringLiteral("MenuBarIcon.png"), QSize(18, 18));
  const auto image = findSealImage(kNoResources, path());
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->size(), QSize(18, 18));
}

TEST_F(SealMarkTest, TheLookupRunsOnceAndRemembersAMiss) {
  int calls = 0;
  SealImageCache cache([&] {
    ++calls;
    return findSealImage(kNoResources, std::nullopt);
  });
  EXPECT_FALSE(cache.image().has_value());
  EXPECT_FALSE(cache.image().has_value());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(cache.lookups(), 1);
}

TEST_F(SealMarkTest, TheApplicationCarriesItsOwnMark) {
  const auto& image = SealMark::sealImage();
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->size(), QSize(54, 54)) << "the sharpest of the three";
  // Compares addresses, as an equal copy would not prove that the image is shared.
  EXPECT_EQ(&SealMark::sealImage(), &image) << "one image per process";
}

}  // namespace
}  // namespace orvane
