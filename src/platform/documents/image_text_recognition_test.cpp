/*
 * Runs the real recogniser on pictures drawn or written into a temporary directory. Readable
 * pictures must give one entry per drawn line, a blank one an empty list, and files that are no
 * accepted picture an error.
 */
#include "platform/documents/image_text_recognition.h"

#include <gtest/gtest.h>

#include "support/qt_printing.h"
#include "support/temp_dir.h"
#include "support/text_image_fixture.h"

namespace orvane::platform {
namespace {

class ImageTextRecognitionTest : public test::TempDirTest {};

TEST_F(ImageTextRecognitionTest, ReadsEachLineOfAPicture) {
  for (const char* format : {"png", "jpg", "tiff"}) {
    const QString file = path(QStringLiteral("text.") + QLatin1String(format));
    // Saving has to work first, or a missing Qt image plugin would look like a recognition
    // failure.
    ASSERT_TRUE(test::textImage({QStringLiteral("Software Engineer"), QStringLiteral("Tokyo 2024")})
                    .save(file, format))
        << format;
    const auto lines = recognisedImageLines(file);
    ASSERT_TRUE(lines) << format << " " << qPrintable(lines.error().message);
    ASSERT_EQ(lines->size(), 2) << format << " " << qPrintable(lines->join(u'|'));
    // Recognition may place spaces differently from the drawn text, so they are removed before
    // comparing.
    EXPECT_TRUE(test::withoutSpaces(lines->at(0)).contains(u"SoftwareEngineer")) << format;
    EXPECT_TRUE(lines->at(1).contains(u"2024")) << format;
  }
}

TEST_F(ImageTextRecognitionTest, BlankPicturesHaveNoLinesAndNonImagesDoNotLoad) {
  QImage blank(400, 200, QImage::Format_RGB32);
  blank.fill(Qt::white);
  ASSERT_TRUE(blank.save(path(QStringLiteral("blank.png"))));
  // Success with an empty list, which differs from the error expected of the files below.
  EXPECT_EQ(recognisedImageLines(path(QStringLiteral("blank.png"))), QStringList());

  writeFile(QStringLiteral("fake.png"), "not an image at all");
  // The name ends in .png but the content has no image header, so it is the content that decides.
  const auto garbage = recognisedImageLines(path(QStringLiteral("fake.png")));
  ASSERT_FALSE(garbage);
  EXPECT_EQ(garbage.error().kind, ImageTextError::Kind::cannotLoad);
  EXPECT_FALSE(recognisedImageLines(path(QStringLiteral("missing.png"))));

  QImage gif(10, 10, QImage::Format_RGB32);
  gif.fill(Qt::white);
  // A valid BMP, refused by the format list and not for being damaged.
  ASSERT_TRUE(gif.save(path(QStringLiteral("a.bmp")), "bmp"));
  EXPECT_FALSE(recognisedImageLines(path(QStringLiteral("a.bmp"))));
}

}  // namespace
}  // namespace orvane::platform
