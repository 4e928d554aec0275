/*
 * Runs the extraction against the Linux document reader with real files: a generated picture whose
 * lines must be recognised, and a Word file of meaningless bytes that must fail.
 */
#include <gtest/gtest.h>

#include "interview/records/resume_text_extractor.h"
#include "platform/documents/linux_document_reader.h"
#include "support/qt_printing.h"
#include "support/temp_dir.h"
#include "support/text_image_fixture.h"

namespace orvane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

class ResumeTextExtractorReadersTest : public test::TempDirTest {
 protected:
  platform::LinuxDocumentReader reader;
};

TEST_F(ResumeTextExtractorReadersTest, RecognisesJapaneseAndEnglishLinesOfAPicture) {
  ASSERT_TRUE(test::textImage({u8("職務経歴書"), QStringLiteral("Software Engineer")})
                  .save(path(QStringLiteral("cv.png"))));
  const auto text = ResumeTextExtractor::extractTextNow(path(QStringLiteral("cv.png")), reader);
  ASSERT_TRUE(text) << qPrintable(text.error().localizedDescription());
  const QStringList lines = text->split(u'\n');
  ASSERT_EQ(lines.size(), 2) << qPrintable(*text);
  // Spaces are removed before comparing, so the recogniser may space the characters as it likes.
  // The check asks for four of the five characters drawn, leaving room for a misread last one.
  EXPECT_TRUE(test::withoutSpaces(lines[0]).contains(u8("職務経歴"))) << qPrintable(*text);
  EXPECT_TRUE(test::withoutSpaces(lines[1]).contains(u"SoftwareEngineer")) << qPrintable(*text);
}

TEST_F(ResumeTextExtractorReadersTest, AGarbageWordFileIsUnreadable) {
  writeFile(QStringLiteral("-cv.doc"), QByteArray(4096, '\x5a'));
  const auto text = ResumeTextExtractor::extractTextNow(path(QStringLiteral("-cv.doc")), reader);
  ASSERT_FALSE(text);
  // as() must be checked before it is dereferenced, because the failure may hold the recogniser's
  // error instead.
  ASSERT_TRUE(text.error().as<ResumeExtractionError>());
  EXPECT_EQ(*text.error().as<ResumeExtractionError>(), ResumeExtractionError::unreadable);
}

}  // namespace
}  // namespace orvane
