/*
 * Turns a résumé file into cleaned text, choosing the way to read it from the file name's
 * extension alone. extractTextNow opens access to the path, picks a reader, reads, cleans, and
 * refuses a result with nothing left in it. PDF, word-processor and image files go to the caller's
 * DocumentReader, while plain text is loaded and decoded here. extractText runs the same steps on
 * a background pool, and failures carry either an extraction error or the recogniser's own error
 * until they are worded for the user.
 */
#include "interview/records/resume_text_extractor.h"

#include <QFile>
#include <QFileInfo>

#include "foundation/files.h"
#include "interview/persona/profile_draft.h"
#include "model/text/ui_text_resume.h"
#include "platform/documents/text_decoding.h"

namespace orvane {

QString localizedDescription(ResumeExtractionError error) {
  switch (error) {
    case ResumeExtractionError::unsupported:
      return UIText::resumeFileUnsupported();
    case ResumeExtractionError::empty:
      return UIText::resumeFileEmpty();
    case ResumeExtractionError::unreadable:
      return UIText::resumeFileUnreadable();
  }
  // Reached just for a value outside the enumeration. With no default case, the compiler can still
  // warn when a new enumerator lacks a message.
  return UIText::resumeFileUnreadable();
}

QString ResumeExtractionFailure::localizedDescription() const {
  return describe([](const platform::ImageTextError& error) {
    switch (error.kind) {
      case platform::ImageTextError::Kind::cannotLoad:
        return UIText::resumeFileUnreadable();
      case platform::ImageTextError::Kind::recognitionUnavailable:
        return UIText::resumeTextRecognitionUnavailable();
      case platform::ImageTextError::Kind::recognitionFailed:
        return UIText::resumeTextRecognitionFailed();
    }
    return UIText::resumeTextRecognitionFailed();
  });
}

namespace ResumeTextExtractor {
namespace {

using Result = std::expected<QString, ResumeExtractionFailure>;

Result failed(ResumeExtractionError error) {
  return std::unexpected(ResumeExtractionFailure(error));
}

// Gives a granted access back on every path out.
class AccessGrant {
 public:
  // Members are initialised in declaration order, so granted_ comes last. A refusal is remembered
  // but does not stop the extraction; it means there is nothing to give back.
  AccessGrant(platform::DocumentReader& reader, const QString& path)
      : reader_(reader), path_(path), granted_(reader.startAccessing(path)) {}
  ~AccessGrant() {
    if (granted_) {
      reader_.stopAccessing(path_);
    }
  }
  // A copy would give the same grant back twice.
  AccessGrant(const AccessGrant&) = delete;
  AccessGrant& operator=(const AccessGrant&) = delete;

 private:
  platform::DocumentReader& reader_;
  QString path_;
  bool granted_;
};

// For ReaderKind::document, documentType must be set, because it is dereferenced unchecked;
// readerFor sets it for each such extension.
Result readText(const QString& path, Reader chosen, platform::DocumentReader& reader) {
  switch (chosen.kind) {
    case ReaderKind::pdf: {
      std::optional<QString> text = reader.pdfText(path);
      if (!text) {
        return failed(ResumeExtractionError::unreadable);
      }
      return *text;
    }
    case ReaderKind::document: {
      std::optional<QString> text = reader.documentText(path, *chosen.documentType);
      if (!text) {
        return failed(ResumeExtractionError::unreadable);
      }
      return *text;
    }
    case ReaderKind::plainText: {
      const auto bytes = files::readAll(path);
      if (!bytes) {
        return failed(ResumeExtractionError::unreadable);
      }
      std::optional<QString> text = decodedPlainText(*bytes);
      if (!text) {
        return failed(ResumeExtractionError::unreadable);
      }
      return *text;
    }
    case ReaderKind::image: {
      auto lines = reader.imageText(path);
      if (!lines) {
        // A picture that cannot be loaded is reported like any other file that cannot be opened.
        // Other recogniser errors keep their own type, so their cause reaches the caller.
        if (lines.error().kind == platform::ImageTextError::Kind::cannotLoad) {
          return failed(ResumeExtractionError::unreadable);
        }
        return std::unexpected(ResumeExtractionFailure(lines.error()));
      }
      // No recognised lines join to an empty string, which extractTextNow then reports as empty.
      return lines->join(u'\n');
    }
  }
  return failed(ResumeExtractionError::unsupported);
}

}  // namespace

std::optional<Reader> readerFor(const QString& path) {
  // suffix() is the part after the last dot: "a.pdf.zip" gives "zip" and "resume" gives nothing,
  // so neither finds a reader.
  const QString extension = QFileInfo(path).suffix().toLower();
  using platform::DocumentType;
  if (extension == u"pdf") {
    return Reader{ReaderKind::pdf, std::nullopt};
  }
  if (extension == u"docx") {
    return Reader{ReaderKind::document, DocumentType::officeOpenXml};
  }
  if (extension == u"doc") {
    return Reader{ReaderKind::document, DocumentType::word97};
  }
  if (extension == u"rtf") {
    return Reader{ReaderKind::document, DocumentType::rtf};
  }
  if (extension == u"txt" || extension == u"md") {
    return Reader{ReaderKind::plainText, std::nullopt};
  }
  if (extension == u"png" || extension == u"jpg" || extension == u"jpeg" || extension == u"heic" ||
      extension == u"tiff") {
    return Reader{ReaderKind::image, std::nullopt};
  }
  return std::nullopt;
}

std::optional<QString> decodedPlainText(const QByteArray& bytes) {
  if (files::isValidUtf8(bytes)) {
    QString text = QString::fromUtf8(bytes);
    // A byte order mark is not part of the text and would otherwise stay in front of the first
    // word.
    if (text.startsWith(QChar(0xFEFF))) {
      text.remove(0, 1);
    }
    return text;
  }
  // The order decides the result, since the same bytes can be valid in several charsets and the
  // first to decode them all wins. UTF-16 comes last because it accepts almost any even number of
  // bytes.
  for (const char* charset : {"Shift_JIS", "EUC-JP", "UTF-16"}) {
    if (auto text = platform::decodedStrictly(bytes, charset)) {
      return text;
    }
  }
  return std::nullopt;
}

std::expected<QString, ResumeExtractionFailure> extractTextNow(const QString& path,
                                                               platform::DocumentReader& reader) {
  // Must stay ahead of the reading: the grant then covers it and is returned at each exit below,
  // the unsupported one included.
  const AccessGrant access(reader, path);
  const std::optional<Reader> chosen = readerFor(path);
  if (!chosen) {
    return failed(ResumeExtractionError::unsupported);
  }
  Result text = readText(path, *chosen, reader);
  if (!text) {
    return text;
  }
  QString cleaned = cleanedResumeText(*text);
  // Tested after cleaning, since a file of blanks and line breaks becomes empty only then.
  if (cleaned.isEmpty()) {
    return failed(ResumeExtractionError::empty);
  }
  return cleaned;
}

QCoro::Task<std::expected<QString, ResumeExtractionFailure>> extractText(
    QString path, std::shared_ptr<platform::DocumentReader> reader, BackgroundPool* pool) {
  // The copies keep the path and the reader alive while the pool works, even if the caller lets go
  // of its own. The pool is a plain pointer and must be non-null and outlive the work.
  auto work = [path, reader] { return extractTextNow(path, *reader); };
  co_return co_await runInBackground(*pool, work);
}

}  // namespace ResumeTextExtractor

}  // namespace orvane
