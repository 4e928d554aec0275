#pragma once

#include <QString>
#include <QStringList>
#include <expected>
#include <optional>

namespace orvane::platform {

// The word-processor formats `DocumentReader::documentText` reads.
enum class DocumentType {
  officeOpenXml,  // .docx
  word97,         // .doc
  rtf,
};

// Why an image gave no text. `kind` is what the user is told, worded by a higher layer;
// `message` is a diagnostic in English for the log.
struct ImageTextError {
  enum class Kind {
    cannotLoad,              // not an image we can decode, too large, or no bitmap
    recognitionFailed,       // the recogniser itself failed
    recognitionUnavailable,  // the recogniser's language data could not be loaded
  };
  Kind kind = Kind::cannotLoad;
  QString message;

  bool operator==(const ImageTextError&) const = default;
};

// Plain text out of documents and images the user chose. The files are untrusted: a back-end
// bounds what it unpacks, runs and recognises, and any malformed input is a failure, never a
// crash.
//
// Every call blocks; call from a background thread. Calls may run on several threads at once.
class DocumentReader {
 public:
  virtual ~DocumentReader() = default;

  // Asks for access to a file the user chose; true when access was granted and must be given
  // back with stopAccessing. Where files need no grant, false.
  virtual bool startAccessing(const QString& path) = 0;
  virtual void stopAccessing(const QString& path) = 0;

  // The text of the PDF at `path`, pages joined by a line break; an empty text when the document
  // has no text layer (a scan). None when the file cannot be opened as a PDF.
  virtual std::optional<QString> pdfText(const QString& path) = 0;

  // The plain text of the document at `path` read as `type`. None on any failure.
  virtual std::optional<QString> documentText(const QString& path, DocumentType type) = 0;

  // The recognised lines of the image at `path`, one string per line in reading order; empty
  // when there is no text.
  virtual std::expected<QStringList, ImageTextError> imageText(const QString& path) = 0;
};

}  // namespace orvane::platform
