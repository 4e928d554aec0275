#pragma once

#include "platform/documents/child_process_output.h"
#include "platform/documents/document_reader.h"

namespace orvane::platform {

// PDF on poppler, .docx on libzip, .doc through the antiword program, RTF with our own reader,
// images on Tesseract (with Leptonica and libheif). Files need no access grant on Linux.
class LinuxDocumentReader : public DocumentReader {
 public:
  LinuxDocumentReader() = default;
  // `antiword` is the program run for Word 97 documents, found on PATH when it has no slash.
  explicit LinuxDocumentReader(QString antiword, ChildProcessLimits antiwordLimits = {});

  bool startAccessing(const QString& path) override;
  void stopAccessing(const QString& path) override;
  std::optional<QString> pdfText(const QString& path) override;
  std::optional<QString> documentText(const QString& path, DocumentType type) override;
  std::expected<QStringList, ImageTextError> imageText(const QString& path) override;

 private:
  std::optional<QString> word97Text(const QString& path) const;

  QString antiword_ = QStringLiteral("antiword");
  ChildProcessLimits antiwordLimits_;
};

}  // namespace orvane::platform
