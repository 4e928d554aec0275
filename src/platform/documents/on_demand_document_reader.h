#pragma once

#include <memory>
#include <mutex>

#include "platform/documents/document_reader.h"

namespace orvane::platform {

// The Linux back-end built as a module of its own (poppler, libzip, Tesseract, Leptonica and
// libheif with the codecs they link), opened at the first read: linked into the program, they
// would be loaded and bound at every launch, before the first window, for a file the user may
// never choose. When the module cannot be opened, every read fails as an unreadable file does
// and the loader's reason is logged once.
class OnDemandDocumentReader : public DocumentReader {
 public:
  // `modulePaths`: the places tried in order; empty for the installed place beside the program
  // and then the build's own.
  explicit OnDemandDocumentReader(QStringList modulePaths = {});
  ~OnDemandDocumentReader() override;

  bool startAccessing(const QString& path) override;
  void stopAccessing(const QString& path) override;
  std::optional<QString> pdfText(const QString& path) override;
  std::optional<QString> documentText(const QString& path, DocumentType type) override;
  std::expected<QStringList, ImageTextError> imageText(const QString& path) override;

  // Why the module could not be opened, after a read tried it; empty before or when it opened.
  QString loadError();

  // The places tried when none are given.
  static QStringList standardModulePaths();

  // The module's one exported function: a new back-end, owned by the caller.
  static constexpr const char* kFactorySymbol = "orvane_make_document_reader";

 private:
  DocumentReader* backEnd();

  const QStringList modulePaths_;
  std::once_flag opened_;
  std::unique_ptr<DocumentReader> backEnd_;
  QString loadError_;
};

}  // namespace orvane::platform
