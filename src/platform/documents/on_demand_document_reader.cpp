/*
 * Puts off loading the document back-end until a call needs it, then passes each call on to it.
 * The first call to reach backEnd() tries the module paths in order, and the once-flag makes that
 * single attempt final for this object, whether it succeeds or fails. Afterwards backEnd_ and
 * loadError_ are only read, so calls on several threads need no further lock here. If no module
 * opened, each call returns its own kind of failure.
 */
#include "platform/documents/on_demand_document_reader.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "foundation/log.h"
#include "foundation/shared_libraries.h"

namespace orvane::platform {

namespace {

const QString kLogCategory = QStringLiteral("documents");
const QString kModuleFile = QStringLiteral("liborvane_documents.so");

}  // namespace

// The list is tested for emptiness before it is moved from, as the condition of ?: is evaluated
// first.
OnDemandDocumentReader::OnDemandDocumentReader(QStringList modulePaths)
    : modulePaths_(modulePaths.isEmpty() ? standardModulePaths() : std::move(modulePaths)) {}

OnDemandDocumentReader::~OnDemandDocumentReader() = default;

QStringList OnDemandDocumentReader::standardModulePaths() {
  QStringList paths;
  // applicationDirPath needs an application object, so without one this place is left out and the
  // list may even be empty.
  if (QCoreApplication::instance() != nullptr) {
    paths.append(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/orvane/") +
                 kModuleFile);
  }
#ifdef ORVANE_DOCUMENT_MODULE_PATH
  paths.append(QStringLiteral(ORVANE_DOCUMENT_MODULE_PATH));
#endif
  return paths;
}

DocumentReader* OnDemandDocumentReader::backEnd() {
  // Threads arriving during the first attempt wait for it to end. A failed attempt also returns
  // normally and so sets the flag: a module installed later is not picked up by this object.
  std::call_once(opened_, [this] {
    QStringList reasons;
    for (const QString& path : modulePaths_) {
      if (!QFileInfo::exists(path)) {
        reasons.append(path + QStringLiteral(": not found"));
        continue;
      }
      // Kept open for the run: the back-end's code and its libraries' tables outlive every read.
      const auto module =
          SharedLibraries::open({QFileInfo(path).absoluteFilePath().toLocal8Bit().constData()});
      if (!module) {
        reasons.append(module.error().message());
        continue;
      }
      // Looked up by its unmangled name, which the module exports as extern "C". A library that
      // loads but lacks the symbol is passed over for the next place.
      const auto make = module->find<DocumentReader* (*)()>(kFactorySymbol);
      if (!make) {
        reasons.append(make.error().message());
        continue;
      }
      // The factory gives up ownership of the new back-end, and backEnd_ deletes it with this
      // object.
      backEnd_.reset((*make)());
      // Leaves only the lambda. Reasons gathered from earlier places are dropped, so loadError_
      // stays empty after a success.
      return;
    }
    // With two failed places the text reads "reason one; reason two". An empty list of places gets
    // words of its own.
    loadError_ = reasons.isEmpty() ? QStringLiteral("no place to look for the document module")
                                   : reasons.join(QStringLiteral("; "));
    log::error(kLogCategory,
               QStringLiteral("The document readers could not be opened: %1").arg(loadError_));
  });
  return backEnd_.get();
}

QString OnDemandDocumentReader::loadError() {
  // Only read after the once-flag ran: the first read's thread wrote it.
  (void)backEnd();
  return loadError_;
}

bool OnDemandDocumentReader::startAccessing(const QString& path) {
  DocumentReader* reader = backEnd();
  // False can mean that no module opened or that the back-end granted nothing; loadError() tells
  // the two apart.
  return reader != nullptr && reader->startAccessing(path);
}

void OnDemandDocumentReader::stopAccessing(const QString& path) {
  // This also opens the module if no call has done so yet.
  if (DocumentReader* reader = backEnd()) reader->stopAccessing(path);
}

std::optional<QString> OnDemandDocumentReader::pdfText(const QString& path) {
  DocumentReader* reader = backEnd();
  if (reader == nullptr) return std::nullopt;
  return reader->pdfText(path);
}

std::optional<QString> OnDemandDocumentReader::documentText(const QString& path,
                                                            DocumentType type) {
  DocumentReader* reader = backEnd();
  if (reader == nullptr) return std::nullopt;
  return reader->documentText(path, type);
}

std::expected<QStringList, ImageTextError> OnDemandDocumentReader::imageText(const QString& path) {
  DocumentReader* reader = backEnd();
  if (reader == nullptr) {
    // loadError_ can be read directly because backEnd() has already returned on this thread, so
    // its writing is finished.
    return std::unexpected(ImageTextError{.kind = ImageTextError::Kind::recognitionUnavailable,
                                          .message = loadError_});
  }
  return reader->imageText(path);
}

}  // namespace orvane::platform
