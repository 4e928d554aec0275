/*
 * Reads the text of PDF, Word, RTF and image files on Linux, choosing the reader by the method
 * called and the DocumentType given. PDF pages go through poppler and a clean-up of radicals, Word
 * 97 files through a child process with limits, and the rest to the readers for their format. A
 * document that cannot be read gives nullopt, while images carry an ImageTextError. The object
 * keeps only the program's name and its limits, so no call depends on an earlier one.
 */
#include "platform/documents/linux_document_reader.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <memory>
#include <mutex>

#include "foundation/text.h"
#include "platform/documents/docx_text.h"
#include "platform/documents/image_text_recognition.h"
#include "platform/documents/rtf_text.h"

namespace orvane::platform {
namespace {

// RTF is read whole; a larger file is no résumé.
constexpr qint64 kMaxRtfBytes = 64 * 1024 * 1024;

// Poppler's error function is global to the process, so it is replaced once, with one that drops
// the message. pdfText calls this before it opens a document.
void silencePoppler() {
  static std::once_flag once;
  std::call_once(
      once, [] { poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr); });
}

// Fonts map a radical and its ideograph to one glyph, so a PDF's text map often names the
// Kangxi radical (U+2F00…U+2FDF) where the writer meant the ideograph; no résumé means the
// radical.
QString withIdeographsForRadicals(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    // U+2F08, the radical for a person, becomes the ideograph U+4EBA. Only this range is
    // normalised, as NFKC over the whole text would also change characters such as full-width
    // letters and ligatures.
    if (c.unicode() >= 0x2F00 && c.unicode() <= 0x2FDF) {
      out += text::nfkc(QString(c));
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

LinuxDocumentReader::LinuxDocumentReader(QString antiword, ChildProcessLimits antiwordLimits)
    : antiword_(std::move(antiword)), antiwordLimits_(antiwordLimits) {}

// False says that no access was granted, so there is nothing for stopAccessing to give back.
bool LinuxDocumentReader::startAccessing(const QString&) { return false; }

void LinuxDocumentReader::stopAccessing(const QString&) {}

std::optional<QString> LinuxDocumentReader::pdfText(const QString& path) {
  silencePoppler();
  const std::unique_ptr<poppler::document> document(
      poppler::document::load_from_file(QFile::encodeName(path).toStdString()));
  // A document still locked needs a password, so it counts as unreadable.
  if (!document || document->is_locked()) {
    return std::nullopt;
  }
  QStringList pages;
  const int count = document->pages();
  for (int i = 0; i < count; ++i) {
    const std::unique_ptr<poppler::page> page(document->create_page(i));
    // A page that cannot be made is left out and the others are still read. The document must
    // outlive its pages, which holds because each page dies within its turn of the loop.
    if (!page) {
      continue;
    }
    // The byte array has no terminating zero, so its size is passed along.
    const poppler::byte_array utf8 = page->text().to_utf8();
    pages.append(withIdeographsForRadicals(QString::fromUtf8(utf8.data(), qsizetype(utf8.size()))));
  }
  return pages.join(u'\n');
}

std::optional<QString> LinuxDocumentReader::documentText(const QString& path, DocumentType type) {
  switch (type) {
    case DocumentType::officeOpenXml:
      return docxText(path);
    case DocumentType::word97:
      return word97Text(path);
    case DocumentType::rtf: {
      QFile file(path);
      // The size is checked before readAll, so a file over the limit never reaches memory.
      if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxRtfBytes) {
        return std::nullopt;
      }
      return rtfText(file.readAll());
    }
  }
  // Reached only by a value outside the cases above, each of which returns.
  return std::nullopt;
}

std::expected<QStringList, ImageTextError> LinuxDocumentReader::imageText(const QString& path) {
  return recognisedImageLines(path);
}

std::optional<QString> LinuxDocumentReader::word97Text(const QString& path) const {
  const QFileInfo info(path);
  if (!info.isFile()) {
    return std::nullopt;
  }
  // A name with a slash is used as it is and a bare name is looked up on PATH. An empty result
  // means the program was not found, and the document is then unreadable.
  const QString program =
      antiword_.contains(u'/') ? antiword_ : QStandardPaths::findExecutable(antiword_);
  if (program.isEmpty()) {
    return std::nullopt;
  }
  // The absolute path can never be taken for an option; "-w 0" keeps paragraphs on one line.
  const QStringList arguments = {QStringLiteral("-m"), QStringLiteral("UTF-8.txt"),
                                 QStringLiteral("-w"), QStringLiteral("0"),
                                 info.absoluteFilePath()};
  const std::optional<QByteArray> output = childProcessOutput(program, arguments, antiwordLimits_);
  if (!output) {
    return std::nullopt;
  }
  return QString::fromUtf8(*output);
}

}  // namespace orvane::platform
