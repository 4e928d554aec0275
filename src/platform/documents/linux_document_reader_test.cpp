/*
 * Tests the Linux reader where it meets the outside world: the Word 97 program and HEIC pictures.
 * Small shell scripts take the place of antiword, so the tests can see the exact arguments and
 * provoke a failing exit, a time-out and too much output. The HEIC test encodes its own picture
 * with libheif and skips itself where no HEVC encoder is present.
 */
#include "platform/documents/linux_document_reader.h"

#include <gtest/gtest.h>
#include <libheif/heif.h>

#include <QDir>
#include <QFile>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "support/qt_printing.h"
#include "support/temp_dir.h"
#include "support/text_image_fixture.h"

namespace orvane::platform {
namespace {

using namespace std::chrono_literals;

// Allocations made by this thread between construction and destruction are left out of the leak
// report. Without AddressSanitizer the type is empty, which is why its variable is marked
// maybe_unused.
struct LeakCheckPause {
#if defined(__SANITIZE_ADDRESS__)
  LeakCheckPause() { __lsan_disable(); }
  ~LeakCheckPause() { __lsan_enable(); }
#endif
};

// Reads the literal as UTF-8, so that the Japanese text in expectations compares as characters and
// not as bytes.
QString u8(const char* text) { return QString::fromUtf8(text); }

class LinuxDocumentReaderTest : public test::TempDirTest {
 protected:
  // An executable stand-in for antiword with `body` as its script.
  QString program(const QString& name, const QByteArray& body) {
    writeFile(name, "#!/bin/sh\n" + body);
    // A newly written file is not executable, and the reader could not start the script without
    // this permission.
    QFile::setPermissions(path(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path(name);
  }
};

TEST_F(LinuxDocumentReaderTest, RunsAntiwordOnTheAbsolutePathAsOneArgument) {
  // Prints each argument on a line of its own, then Japanese in UTF-8.
  const QString antiword =
      program(QStringLiteral("antiword"),
              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done; printf '\\346\\227\\245\\n'\n");
  // The name begins with a dash and holds a space and a shell substitution. It comes through whole
  // only if it is neither taken for an option, nor split, nor run by a shell.
  writeFile(QStringLiteral("-x $(id).doc"), "doc");
  LinuxDocumentReader reader(antiword);
  // A relative path goes in and the expected output holds the absolute one, so the reader has to
  // make the change.
  const QString relative = QDir::current().relativeFilePath(path(QStringLiteral("-x $(id).doc")));
  const auto text = reader.documentText(relative, DocumentType::word97);
  ASSERT_TRUE(text);
  // The script echoes the arguments in order, then the bytes E6 97 A5, which are 日 in UTF-8. This
  // one comparison checks the argument list and the decoding of the output.
  EXPECT_EQ(*text, QStringLiteral("-m\nUTF-8.txt\n-w\n0\n") + path(QStringLiteral("-x $(id).doc")) +
                       u8("\n日\n"));
  // The script would succeed for any argument, so nullopt here comes from the reader's own check
  // that the file exists.
  EXPECT_EQ(reader.documentText(path(QStringLiteral("missing.doc")), DocumentType::word97),
            std::nullopt);
}

TEST_F(LinuxDocumentReaderTest, AntiwordFailuresAndRunawaysAreUnreadable) {
  writeFile(QStringLiteral("cv.doc"), "doc");
  const QString doc = path(QStringLiteral("cv.doc"));
  // The output before a failing exit is thrown away, so no partial text is passed off as the
  // document.
  EXPECT_EQ(LinuxDocumentReader(program(QStringLiteral("fails"), "echo partial; exit 1\n"))
                .documentText(doc, DocumentType::word97),
            std::nullopt);
  // exec makes the sleep the child process itself instead of a child of the shell. It would run
  // for 30 seconds, so the 300 ms limit is what ends it.
  EXPECT_EQ(LinuxDocumentReader(program(QStringLiteral("slow"), "exec sleep 30\n"),
                                {.timeLimit = 300ms, .maxOutputBytes = 1024})
                .documentText(doc, DocumentType::word97),
            std::nullopt);
  // `yes` prints without end and passes 4096 bytes long before the 20 seconds are over, so here
  // the output limit decides.
  EXPECT_EQ(LinuxDocumentReader(program(QStringLiteral("loud"), "exec yes\n"),
                                {.timeLimit = 20s, .maxOutputBytes = 4096})
                .documentText(doc, DocumentType::word97),
            std::nullopt);
  // The path has a slash and is not looked up on PATH, so the failure comes from starting the
  // program.
  EXPECT_EQ(LinuxDocumentReader(path(QStringLiteral("no-such-antiword")))
                .documentText(doc, DocumentType::word97),
            std::nullopt);
}

TEST_F(LinuxDocumentReaderTest, ReadsHeicPictures) {
  if (!heif_have_encoder_for_format(heif_compression_HEVC)) {
    GTEST_SKIP() << "this libheif has no HEVC encoder to make the picture with";
  }
  // The HEVC encoder keeps an allocation for good; it is the test's tool, not the reader's.
  [[maybe_unused]] const LeakCheckPause pause{};
  // RGB888 holds three bytes a pixel in the order red, green, blue, which matches the interleaved
  // RGB plane filled below.
  const QImage picture =
      test::textImage({QStringLiteral("Project Manager")}).convertToFormat(QImage::Format_RGB888);
  heif_context* context = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  ASSERT_EQ(heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code,
            heif_error_Ok);
  heif_encoder_set_lossy_quality(encoder, 95);
  heif_image* image = nullptr;
  ASSERT_EQ(heif_image_create(picture.width(), picture.height(), heif_colorspace_RGB,
                              heif_chroma_interleaved_RGB, &image)
                .code,
            heif_error_Ok);
  // A new heif_image has no pixel memory; the plane must be added before heif_image_get_plane can
  // return it.
  heif_image_add_plane(image, heif_channel_interleaved, picture.width(), picture.height(), 8);
  int stride = 0;
  uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
  for (int y = 0; y < picture.height(); ++y) {
    // Copied row by row because the two sides pad differently. QImage fills rows up to a multiple
    // of 4 bytes, so 401 pixels are 1203 bytes in a row of 1204, while the plane follows its own
    // stride.
    std::memcpy(plane + y * stride, picture.constScanLine(y), size_t(picture.width()) * 3);
  }
  ASSERT_EQ(heif_context_encode_image(context, image, encoder, nullptr, nullptr).code,
            heif_error_Ok);
  const QByteArray file = QFile::encodeName(path(QStringLiteral("cv.heic")));
  // The file is complete after this call, so the encoder's objects can be released before the
  // reader opens it.
  ASSERT_EQ(heif_context_write_to_file(context, file.constData()).code, heif_error_Ok);
  heif_image_release(image);
  heif_encoder_release(encoder);
  heif_context_free(context);

  LinuxDocumentReader reader;
  const auto lines = reader.imageText(path(QStringLiteral("cv.heic")));
  ASSERT_TRUE(lines) << qPrintable(lines.error().message);
  // One line was drawn, so any second entry would be noise taken for text.
  ASSERT_EQ(lines->size(), 1) << qPrintable(lines->join(u'|'));
  EXPECT_TRUE(test::withoutSpaces(lines->at(0)).contains(u"ProjectManager"));
}

}  // namespace
}  // namespace orvane::platform
