/*
 * Tests the deferred opening of the document module against the real module and against files that
 * cannot serve as one. Each test writes its own small PDF, so a successful read shows that a call
 * went through the opened library into poppler. The failing cases check that the reason reaches
 * the caller and is logged once, and the last test starts several first reads together.
 */
#include "platform/documents/on_demand_document_reader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <thread>
#include <vector>

#include "support/log_capture.h"
#include "support/qt_printing.h"
#include "support/temp_dir.h"

namespace orvane::platform {
namespace {

class OnDemandDocumentReaderTest : public test::TempDirTest {
 protected:
  // A one-page PDF with `line` in its text layer.
  QString pdf(const QString& name, const QString& line) {
    {
      // The inner block ends the painter and then the writer, in reverse order of declaration. The
      // PDF is completed by that, so it must happen before the path is handed out.
      QPdfWriter writer(path(name));
      QPainter painter(&writer);
      QFont font = painter.font();
      font.setPointSize(24);
      painter.setFont(font);
      painter.drawText(QPointF(400, 800), line);
    }
    return path(name);
  }

  // The module the build made, where the program looks when it is not installed.
  static QString builtModule() { return OnDemandDocumentReader::standardModulePaths().last(); }
};

TEST_F(OnDemandDocumentReaderTest, ReadsThroughTheModuleOpenedAtTheFirstRead) {
  const QString file = pdf(QStringLiteral("cv.pdf"), QStringLiteral("Backend engineer Osaka"));
  // The place beside a program that is not installed comes first and is passed over.
  OnDemandDocumentReader reader;
  // Nothing has been opened up to here; this call makes the attempt. If it fails, loadError() puts
  // the loader's reason in the test output.
  const auto text = reader.pdfText(file);
  ASSERT_TRUE(text.has_value()) << reader.loadError().toStdString();
  EXPECT_TRUE(text->contains(QStringLiteral("Backend engineer Osaka"))) << text->toStdString();
  // A place that was passed over leaves no trace once a later one has opened.
  EXPECT_EQ(reader.loadError(), QString());
  writeFile(QStringLiteral("note.rtf"), R"({\rtf1\ansi Second file, same module.})");
  // Another kind of document on the same reader, served by the back-end that is already open.
  EXPECT_EQ(reader.documentText(path(QStringLiteral("note.rtf")), DocumentType::rtf),
            QStringLiteral("Second file, same module."));
  // The module is open, so this false is the back-end's own answer and not a sign of failure.
  EXPECT_FALSE(reader.startAccessing(file));
}

TEST_F(OnDemandDocumentReaderTest, AModuleThatCannotBeOpenedFailsEveryReadAndSaysWhyOnce) {
  writeFile(QStringLiteral("not-a-module.so"), "plain text, no ELF");
  QString systemLibrary;
  // The maths library is a genuine shared library without the factory function, so opening
  // succeeds and the symbol lookup fails. Its place depends on the distribution; if none of these
  // exists, that case is left out.
  for (const char* candidate :
       {"/lib/x86_64-linux-gnu/libm.so.6", "/usr/lib/x86_64-linux-gnu/libm.so.6",
        "/lib64/libm.so.6", "/usr/lib64/libm.so.6"}) {
    if (QFile::exists(QString::fromLatin1(candidate)))
      systemLibrary = QString::fromLatin1(candidate);
  }
  // `reason` is a piece of text that both the image error and the log message must contain.
  struct Case {
    QString place;
    QString reason;
  };
  // Each case fails at a different step: the first at the check that the file exists, the second
  // in the loader, whose message names the file.
  std::vector<Case> cases{
      {path(QStringLiteral("missing.so")), QStringLiteral("not found")},
      {path(QStringLiteral("not-a-module.so")), QStringLiteral("not-a-module.so")}};
  if (!systemLibrary.isEmpty()) {
    cases.push_back({systemLibrary, QLatin1String(OnDemandDocumentReader::kFactorySymbol)});
  }
  // A good PDF, so that the failures below can only be due to the module.
  const QString file = pdf(QStringLiteral("cv.pdf"), QStringLiteral("Readable elsewhere"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place.toStdString());
    test::LogCapture log;
    // A new reader for each case, as an object makes its attempt only once.
    OnDemandDocumentReader reader({c.place});
    EXPECT_EQ(reader.pdfText(file), std::nullopt);
    EXPECT_EQ(reader.documentText(file, DocumentType::rtf), std::nullopt);
    const auto image = reader.imageText(file);
    ASSERT_FALSE(image.has_value());
    EXPECT_EQ(image.error().kind, ImageTextError::Kind::recognitionUnavailable);
    // Only image reads return a message, so the loader's reason is looked for there.
    EXPECT_TRUE(image.error().message.contains(c.reason)) << image.error().message.toStdString();
    EXPECT_FALSE(reader.startAccessing(file));
    // Must do nothing when there is no back-end to pass the call to.
    reader.stopAccessing(file);
    const QStringList said =
        log.messages(QStringLiteral("The document readers could not be opened"));
    // Five calls went through the reader, yet the attempt and its log entry happened once.
    ASSERT_EQ(said.size(), 1) << log.messages().join(u'\n').toStdString();
    EXPECT_TRUE(said.first().contains(c.reason)) << said.first().toStdString();
  }
}

TEST_F(OnDemandDocumentReaderTest, ThePlacesAreTriedInOrderUntilOneOpens) {
  const QString file = pdf(QStringLiteral("cv.pdf"), QStringLiteral("Second place works"));
  // The first place does not exist, so success shows that the search went on to the second.
  OnDemandDocumentReader reader({path(QStringLiteral("missing.so")), builtModule()});
  const auto text = reader.pdfText(file);
  ASSERT_TRUE(text.has_value()) << reader.loadError().toStdString();
  EXPECT_TRUE(text->contains(QStringLiteral("Second place works"))) << text->toStdString();
}

TEST_F(OnDemandDocumentReaderTest, FirstReadsOnSeveralThreadsAtOnceOpenItOnce) {
  const QString file = pdf(QStringLiteral("cv.pdf"), QStringLiteral("Many threads one module"));
  OnDemandDocumentReader reader({builtModule()});
  // Sized before the threads start, so the references they hold stay valid and each thread writes
  // to its own element.
  std::vector<std::optional<QString>> texts(8);
  std::vector<std::thread> threads;
  for (auto& text : texts) {
    // `text` is captured by reference to the vector's element, not to the loop variable's own
    // storage.
    threads.emplace_back([&reader, &file, &text] { text = reader.pdfText(file); });
  }
  // All threads must have ended before the results are read, and before `reader` and `file` go out
  // of scope.
  for (auto& thread : threads) thread.join();
  for (const auto& text : texts) {
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->contains(QStringLiteral("Many threads one module"))) << text->toStdString();
  }
}

}  // namespace
}  // namespace orvane::platform
