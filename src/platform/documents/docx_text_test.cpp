/*
 * Checks the XML walk on hand-written bodies first, then the whole path from a .docx on disk,
 * including archives that must be refused.
 */
#include "platform/documents/docx_text.h"

#include <gtest/gtest.h>

#include <QFile>

#include "support/docx_fixture.h"
#include "support/qt_printing.h"
#include "support/temp_dir.h"

namespace orvane::platform {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// Leaves the document and body elements open; each test that uses it for valid XML closes them
// itself.
constexpr const char* kHead =
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";

class DocxTextTest : public test::TempDirTest {};

TEST_F(DocxTextTest, ReadsRunsTabsBreaksAndParagraphs) {
  const QByteArray xml = QByteArray(kHead) +
                         "<w:p><w:r><w:t>山田</w:t></w:r><w:r><w:tab/><w:t xml:space=\"preserve\"> "
                         "太郎</w:t></w:r></w:p>"
                         "<w:p><w:r><w:t>a</w:t><w:br/><w:t>b</w:t></w:r>"
                         "<w:del><w:r><w:delText>gone</w:delText></w:r></w:del>"
                         "<w:r><w:instrText>HYPERLINK</w:instrText></w:r></w:p>"
                         "</w:body></w:document>";
  // The tab element gives the tab and the preserved space follows it. The break splits a from b,
  // and the deleted run and the field instruction leave no trace before the last line end.
  EXPECT_EQ(wordprocessingText(xml), u8("山田\t 太郎\na\nb\n"));
  // The paragraph closes while its text element is still open, so the XML is malformed and the x
  // already read is not returned.
  EXPECT_EQ(wordprocessingText(QByteArray(kHead) + "<w:p><w:t>x</w:p>"), std::nullopt);
}

TEST_F(DocxTextTest, ReadsATextBoxOnce) {
  const QByteArray xml =
      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
      "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"><w:body><w:p>"
      "<w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:txbxContent><w:p><w:r><w:t>box"
      "</w:t></w:r></w:p></w:txbxContent></mc:Choice><mc:Fallback><w:txbxContent><w:p><w:r><w:t>"
      "box</w:t></w:r></w:p></w:txbxContent></mc:Fallback></mc:AlternateContent></w:r>"
      "<w:r><w:t>after</w:t></w:r></w:p></w:body></w:document>";
  // The first line end comes from the paragraph inside the box, the second from the one around it.
  // Reading the fallback as well would give box twice.
  EXPECT_EQ(wordprocessingText(xml), u8("box\nafter\n"));
}

TEST_F(DocxTextTest, ReadsTheDocumentEntryOfAnArchive) {
  const QString path = this->path(QStringLiteral("cv.docx"));
  // The extra entry shows that the body is found by name and the others are left alone.
  ASSERT_TRUE(test::writeZipFixture(
      path, {{"[Content_Types].xml", "<Types/>"},
             {"word/document.xml", test::wordDocumentXml({u8("職務経歴"), u8("2020年 入社")})}}));
  EXPECT_EQ(docxText(path), u8("職務経歴\n2020年 入社\n"));
}

TEST_F(DocxTextTest, RefusesBrokenArchivesAndBombs) {
  writeFile(QStringLiteral("a.docx"), "not a zip");
  EXPECT_EQ(docxText(path(QStringLiteral("a.docx"))), std::nullopt);
  EXPECT_EQ(docxText(path(QStringLiteral("missing.docx"))), std::nullopt);

  const QString noBody = path(QStringLiteral("b.docx"));
  // A valid archive, so the refusal comes from the missing word/document.xml.
  ASSERT_TRUE(test::writeZipFixture(noBody, {{"word/other.xml", "<x/>"}}));
  EXPECT_EQ(docxText(noBody), std::nullopt);

  // Two mebibytes of one repeated byte deflate far below a 200:1 ratio.
  const QString bomb = path(QStringLiteral("c.docx"));
  // About 2 MiB is far below the 64 MiB entry limit, so it is the ratio check that has to refuse
  // this file.
  const QByteArray padded = QByteArray(kHead) + "<w:p><w:r><w:t>" +
                            QByteArray(2 * 1024 * 1024, 'a') +
                            "</w:t></w:r></w:p></w:body></w:document>";
  ASSERT_TRUE(test::writeZipFixture(bomb, {{"word/document.xml", padded}}));
  EXPECT_EQ(docxText(bomb), std::nullopt);
}

}  // namespace
}  // namespace orvane::platform
