#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <expected>
#include <memory>
#include <optional>

#include "foundation/background.h"
#include "foundation/failure.h"
#include "platform/documents/document_reader.h"

namespace orvane {

// Why a résumé file gave no text.
enum class ResumeExtractionError {
  unsupported,  // no reader for the file's extension
  empty,        // read, but no text remained
  unreadable,   // could not be opened or decoded
};

QString localizedDescription(ResumeExtractionError error);

// An extraction error, or the recogniser's own error for an image it failed on.
class ResumeExtractionFailure
    : public Failure<ResumeExtractionFailure, ResumeExtractionError, platform::ImageTextError> {
 public:
  using Failure::Failure;

  // In the current interface language.
  QString localizedDescription() const;
};

// Plain résumé text out of a file the user chose: the reader is picked by the file's extension,
// the text cleaned like typed résumé text (cleanedResumeText), and an empty result refused.
namespace ResumeTextExtractor {

enum class ReaderKind { pdf, document, plainText, image };

struct Reader {
  ReaderKind kind = ReaderKind::plainText;
  std::optional<platform::DocumentType> documentType;
  bool operator==(const Reader&) const = default;
};

// The reader for the file's extension, compared lower-cased; none for any other extension.
std::optional<Reader> readerFor(const QString& path);

// The bytes of a plain text file as strict UTF-8, else Shift-JIS, else EUC-JP, else UTF-16;
// none when none of them decodes the whole.
std::optional<QString> decodedPlainText(const QByteArray& bytes);

// The whole extraction, blocking: for a background thread.
std::expected<QString, ResumeExtractionFailure> extractTextNow(const QString& path,
                                                               platform::DocumentReader& reader);

// The extraction on `pool`; the text comes back on the main thread, never empty.
QCoro::Task<std::expected<QString, ResumeExtractionFailure>> extractText(
    QString path, std::shared_ptr<platform::DocumentReader> reader,
    BackgroundPool* pool = &BackgroundPool::general());

}  // namespace ResumeTextExtractor

}  // namespace orvane
