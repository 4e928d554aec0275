/*
 * Tests the résumé extraction from the choice of reader to the wording of errors. The fixture
 * offers two readers: the Linux one, for files written to a temporary directory, and a fake that
 * returns queued answers and records its calls. With the fake, paths such as /r/cv.doc need not
 * exist, so those tests look at what was asked for, how failures are translated and whether access
 * is returned. The remaining tests cover decoding, the background variant and the messages in each
 * language listed.
 */
#include "interview/records/resume_text_extractor.h"

#include <gtest/gtest.h>

#include <qcorotask.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include "model/text/ui_text_resume.h"
#include "platform/documents/linux_document_reader.h"
#include "support/docx_fixture.h"
#include "support/fake_document_reader.h"
#include "support/qt_printing.h"
#include "support/temp_dir.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using platform::DocumentType;
using ResumeTextExtractor::extractTextNow;
using ResumeTextExtractor::ReaderKind;

QString u8(const char* text) { return QString::fromUtf8(text); }

// Gives none both for a success and for a recogniser's error, so a comparison with an expected
// extraction error fails in either case.
std::optional<ResumeExtractionError> errorOf(
    const std::expected<QString, ResumeExtractionFailure>& result) {
  if (result) {
    return std::nullopt;
  }
  const auto* error = result.error().as<ResumeExtractionError>();
  return error ? std::optional(*error) : std::nullopt;
}

class ResumeTextExtractorTest : public test::TempDirTest {
 protected:
  platform::LinuxDocumentReader reader;
  test::FakeDocumentReader fake;
};

TEST(ResumeReaderChoiceTest, ByLowerCasedExtension) {
  using ResumeTextExtractor::Reader;
  using ResumeTextExtractor::readerFor;
  struct Case {
    const char* file;
    std::optional<Reader> reader;
  };
  // Just the last suffix counts, whatever its case: "a.pdf.zip" has no reader, and "tiff" is known
  // while "tif" is not.
  const Case cases[] = {
      {"a.pdf", Reader{ReaderKind::pdf, std::nullopt}},
      {"résumé.PDF", Reader{ReaderKind::pdf, std::nullopt}},
      {"a.DocX", Reader{ReaderKind::document, DocumentType::officeOpenXml}},
      {"a.doc", Reader{ReaderKind::document, DocumentType::word97}},
      {"a.rtf", Reader{ReaderKind::document, DocumentType::rtf}},
      {"a.txt", Reader{ReaderKind::plainText, std::nullopt}},
      {"notes.MD", Reader{ReaderKind::plainText, std::nullopt}},
      {"a.png", Reader{ReaderKind::image, std::nullopt}},
      {"a.JPG", Reader{ReaderKind::image, std::nullopt}},
      {"a.jpeg", Reader{ReaderKind::image, std::nullopt}},
      {"a.heic", Reader{ReaderKind::image, std::nullopt}},
      {"a.tiff", Reader{ReaderKind::image, std::nullopt}},
      {"a.tif", std::nullopt},
      {"a.gif", std::nullopt},
      {"a.pages", std::nullopt},
      {"resume", std::nullopt},
      {"a.pdf.zip", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readerFor(u8(c.file)), c.reader) << c.file;
  }
}

TEST(ResumePlainTextTest, TriesUtf8ThenShiftJisThenEucJpThenUtf16) {
  using ResumeTextExtractor::decodedPlainText;
  // Three bytes of byte order mark, then three for each of the two characters; the mark must not
  // appear in the result.
  EXPECT_EQ(decodedPlainText("\xef\xbb\xbf\xe6\x97\xa5\xe6\x9c\xac"), u8("日本"));
  // 0x93 cannot start a UTF-8 character, so the bytes fall through to Shift-JIS, two for each
  // character.
  EXPECT_EQ(decodedPlainText("\x93\xfa\x96\x7b\x8c\xea"), u8("日本語"));
  // 0xfe is never a Shift-JIS trail byte.
  EXPECT_EQ(decodedPlainText("\xe0\xfe"), u8("珱"));
  // The length is given because the zero byte would end a C string early. FF FE marks
  // little-endian order, so 41 00 reads as "A".
  EXPECT_EQ(decodedPlainText(QByteArray("\xff\xfe\x41\x00", 4)), u8("A"));
  // Three bytes leave half a UTF-16 unit over, and no earlier charset takes them either.
  EXPECT_EQ(decodedPlainText(QByteArray("\xff\xfe\x41", 3)), std::nullopt);
  // 00 D8 is the unit D800, a high surrogate with no partner, so strict decoding refuses it.
  EXPECT_EQ(decodedPlainText(QByteArray("\xff\xfe\x00\xd8", 4)), std::nullopt);
}

TEST_F(ResumeTextExtractorTest, ReadsTextFilesInTheirEncodingAndCleansThem) {
  // Shift-JIS with Windows line ends. Cleaning drops the outer blank lines and spaces, and
  // squeezes the run of empty lines between the two texts into one.
  writeFile(QStringLiteral("cv.txt"),
            "\r\n\x8e\x52\x93\x63\x91\xbe\x98\x59  \r\n\r\n\r\n\r\n  "
            "\x90\x45\x96\xb1\x8c\x6f\x97\xf0\x8f\x91\r\n");
  EXPECT_EQ(extractTextNow(path(QStringLiteral("cv.txt")), reader), u8("山田太郎\n\n職務経歴書"));

  // Shows the length limit of the cleaning: 7000 characters go in and 6000 come out.
  writeFile(QStringLiteral("long.md"), QByteArray(7000, 'x'));
  EXPECT_EQ(extractTextNow(path(QStringLiteral("long.md")), reader), QString(6000, u'x'));

  writeFile(QStringLiteral("blank.txt"), " \n\n\t\n");
  EXPECT_EQ(errorOf(extractTextNow(path(QStringLiteral("blank.txt")), reader)),
            ResumeExtractionError::empty);
  // The bytes fit none of the charsets, and the next file does not exist at all; both count as
  // unreadable, unlike the blank file above.
  writeFile(QStringLiteral("odd.txt"), QByteArray("\xff\xfe\x41", 3));
  EXPECT_EQ(errorOf(extractTextNow(path(QStringLiteral("odd.txt")), reader)),
            ResumeExtractionError::unreadable);
  EXPECT_EQ(errorOf(extractTextNow(path(QStringLiteral("missing.txt")), reader)),
            ResumeExtractionError::unreadable);
}

TEST_F(ResumeTextExtractorTest, ReadsPdfTextLayersAndFindsNoneInScans) {
  {
    // Leaving the block destroys the painter before the writer, which completes the PDF before it
    // is read below. The name also tries a non-ASCII path and an upper-case extension.
    QPdfWriter writer(path(QStringLiteral("résumé.PDF")));
    QPainter painter(&writer);
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPointSize(14);
    painter.setFont(font);
    painter.drawText(200, 400, u8("Software Engineer 山田太郎"));
    writer.newPage();
    painter.drawText(200, 400, QStringLiteral("Second page"));
  }
  const auto text = extractTextNow(path(QStringLiteral("résumé.PDF")), reader);
  ASSERT_TRUE(text) << qPrintable(text.error().localizedDescription());
  EXPECT_TRUE(text->contains(u"Software Engineer")) << qPrintable(*text);
  EXPECT_TRUE(text->contains(u8("山田太郎"))) << qPrintable(*text);
  EXPECT_TRUE(text->contains(u"Second page")) << qPrintable(*text);

  {
    QPdfWriter writer(path(QStringLiteral("scan.pdf")));
    QPainter painter(&writer);
    // The words are drawn as pixels and the PDF receives a picture, so it has no text layer. The
    // reader succeeds without finding text, hence empty and not unreadable.
    QImage scan(300, 100, QImage::Format_RGB32);
    scan.fill(Qt::white);
    QPainter onScan(&scan);
    onScan.drawText(10, 50, QStringLiteral("scanned words"));
    // Painting on the image ends before the image is drawn onto the page.
    onScan.end();
    painter.drawImage(QRect(0, 0, 3000, 1000), scan);
  }
  EXPECT_EQ(errorOf(extractTextNow(path(QStringLiteral("scan.pdf")), reader)),
            ResumeExtractionError::empty);

  writeFile(QStringLiteral("broken.pdf"), "%PDF-1.4 nothing else");
  EXPECT_EQ(errorOf(extractTextNow(path(QStringLiteral("broken.pdf")), reader)),
            ResumeExtractionError::unreadable);
}

TEST_F(ResumeTextExtractorTest, ReadsWordAndRtfDocuments) {
  // The two empty paragraphs come out as a single blank line, and the indent of the last paragraph
  // is dropped.
  ASSERT_TRUE(test::writeZipFixture(
      path(QStringLiteral("cv.docx")),
      {{"word/document.xml",
        test::wordDocumentXml({u8("職務経歴書"), {}, {}, u8("  2020年 入社")})}}));
  EXPECT_EQ(extractTextNow(path(QStringLiteral("cv.docx")), reader),
            u8("職務経歴書\n\n2020年 入社"));

  writeFile(QStringLiteral("cv.rtf"),
            "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0 MS Mincho;}}\\f0 "
            "\\u23665?\\u30000?\\'91\\'be\\'98\\'59\\par Tokyo}");
  EXPECT_EQ(extractTextNow(path(QStringLiteral("cv.rtf")), reader), u8("山田太郎\nTokyo"));

  // Readable text under a document extension still fails: there is no second try as plain text.
  writeFile(QStringLiteral("not.docx"), "plain");
  writeFile(QStringLiteral("not.rtf"), "plain");
  EXPECT_EQ(errorOf(extractTextNow(path(QStringLiteral("not.docx")), reader)),
            ResumeExtractionError::unreadable);
  EXPECT_EQ(errorOf(extractTextNow(path(QStringLiteral("not.rtf")), reader)),
            ResumeExtractionError::unreadable);
}

TEST_F(ResumeTextExtractorTest, OtherKindsAreUnsupportedUnread) {
  for (const char* name : {"a.gif", "a.pages", "a.tif"}) {
    writeFile(QLatin1String(name), "GIF89a");
    EXPECT_EQ(errorOf(extractTextNow(path(QLatin1String(name)), fake)),
              ResumeExtractionError::unsupported)
        << name;
  }
  // The refusal rests on the extension, so the reader is never asked for content.
  EXPECT_TRUE(fake.calls().empty());
}

TEST_F(ResumeTextExtractorTest, AsksTheReaderForTheChosenKind) {
  // Each queued answer serves the next extraction, so the order of the pairs below matters.
  fake.answerText(u8("  Word 97 の履歴書 \r\n"));
  EXPECT_EQ(extractTextNow(QStringLiteral("/r/cv.doc"), fake), u8("Word 97 の履歴書"));
  fake.answerLines({u8("職務経歴"), QStringLiteral("Engineer")});
  EXPECT_EQ(extractTextNow(QStringLiteral("/r/cv.heic"), fake), u8("職務経歴\nEngineer"));
  // Recognition that succeeds with no lines is an empty résumé, not a failure.
  fake.answerLines({});
  EXPECT_EQ(errorOf(extractTextNow(QStringLiteral("/r/blank.png"), fake)),
            ResumeExtractionError::empty);
  fake.answerFailure();
  EXPECT_EQ(errorOf(extractTextNow(QStringLiteral("/r/cv.docx"), fake)),
            ResumeExtractionError::unreadable);
  // cannotLoad is turned into the extraction's own unreadable error instead of being passed on.
  fake.answerFailure({platform::ImageTextError::Kind::cannotLoad, {}});
  EXPECT_EQ(errorOf(extractTextNow(QStringLiteral("/r/cv.jpg"), fake)),
            ResumeExtractionError::unreadable);

  using Call = test::FakeDocumentReader::Call;
  // Compared in order. Document calls carry the type chosen from the extension, image calls carry
  // none.
  const std::vector<Call> expected = {
      {Call::Kind::document, QStringLiteral("/r/cv.doc"), DocumentType::word97},
      {Call::Kind::image, QStringLiteral("/r/cv.heic"), std::nullopt},
      {Call::Kind::image, QStringLiteral("/r/blank.png"), std::nullopt},
      {Call::Kind::document, QStringLiteral("/r/cv.docx"), DocumentType::officeOpenXml},
      {Call::Kind::image, QStringLiteral("/r/cv.jpg"), std::nullopt},
  };
  EXPECT_EQ(fake.calls(), expected);
}

// The recogniser's error is passed on; the user is told in the interface language.
TEST_F(ResumeTextExtractorTest, PassesTheRecognisersOwnErrorOn) {
  // Uses recognitionFailed because cannotLoad would be translated on the way. The detail text
  // stays in the error, while the user sees the fixed message.
  const platform::ImageTextError failure{platform::ImageTextError::Kind::recognitionFailed,
                                         QStringLiteral("recogniser broke")};
  fake.answerFailure(failure);
  const auto result = extractTextNow(QStringLiteral("/r/cv.png"), fake);
  ASSERT_FALSE(result);
  ASSERT_TRUE(result.error().as<platform::ImageTextError>());
  EXPECT_EQ(*result.error().as<platform::ImageTextError>(), failure);
  EXPECT_EQ(result.error().localizedDescription(), UIText::resumeTextRecognitionFailed());
}

TEST_F(ResumeTextExtractorTest, GivesGrantedAccessBackOnEveryPath) {
  // The three calls end in a success, a failed read and an unsupported extension, and each start
  // must be matched by a stop.
  fake.grantsAccess = true;
  fake.answerText(QStringLiteral("text"));
  EXPECT_TRUE(extractTextNow(QStringLiteral("/r/a.pdf"), fake));
  EXPECT_FALSE(extractTextNow(QStringLiteral("/r/a.pdf"), fake));  // nothing queued: fails
  EXPECT_FALSE(extractTextNow(QStringLiteral("/r/a.gif"), fake));
  EXPECT_EQ(fake.accessStarts(), 3);
  EXPECT_EQ(fake.accessStops(), 3);

  // A refused start is counted but must not be followed by a stop, so starts rise to 4 while stops
  // stay at 3.
  fake.grantsAccess = false;
  EXPECT_FALSE(extractTextNow(QStringLiteral("/r/a.gif"), fake));
  EXPECT_EQ(fake.accessStarts(), 4);
  EXPECT_EQ(fake.accessStops(), 3);
}

TEST_F(ResumeTextExtractorTest, ExtractsOffTheMainThread) {
  writeFile(QStringLiteral("cv.txt"), "Engineer\n");
  auto shared = std::make_shared<platform::LinuxDocumentReader>();
  // waitFor runs an event loop until the task ends, which lets the result return to this thread
  // while the test waits.
  const auto text =
      QCoro::waitFor(ResumeTextExtractor::extractText(path(QStringLiteral("cv.txt")), shared));
  EXPECT_EQ(text, QStringLiteral("Engineer"));
}

TEST(ResumeExtractionErrorTest, DescribedInEveryInterfaceLanguage) {
  struct Row {
    const char* tag;
    ResumeExtractionError error;
    const char* text;
  };
  const Row rows[] = {
      {"en-US", ResumeExtractionError::unreadable, "Can't open this file."},
      {"en-US", ResumeExtractionError::unsupported,
       "Can't read this kind of file. Try a PDF, Word file or image, or just write a sentence."},
      {"ja-JP", ResumeExtractionError::empty,
       "文字を読み取れませんでした（スキャンや空のファイルかもしれません）。鮮明な画像を使うか、ひ"
       "と"
       "こと入力してください。"},
      {"ko-KR", ResumeExtractionError::unreadable, "이 파일을 열 수 없습니다."},
      {"zh-CN", ResumeExtractionError::unsupported,
       "这种文件暂时读不了。请换 PDF、Word 或图片，或者直接写一句话。"},
      {"zh-TW", ResumeExtractionError::unreadable, "打不開這個檔案。"},
  };
  for (const Row& row : rows) {
    // Made anew for each row and before the description is asked for, since the message follows
    // the language current at that moment.
    const test::UiLanguage language(row.tag);
    EXPECT_EQ(ResumeExtractionFailure(row.error).localizedDescription(), u8(row.text)) << row.tag;
  }
}

}  // namespace
}  // namespace orvane
