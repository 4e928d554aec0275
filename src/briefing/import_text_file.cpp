#include "briefing/import_text_file.h"

#include <QStringDecoder>

#include "briefing/briefing_merger.h"
#include "briefing/briefing_text.h"
#include "foundation/files.h"
#include "foundation/text.h"
#include "model/text/ui_text_bank_views.h"
#include "model/text/ui_text_briefing_import.h"
#include "model/text/ui_text_storage.h"

namespace orvane {

QString ImportTextFile::Failure::localizedDescription() const {
  switch (kind) {
    case Kind::tooLarge:
      return UIText::importTextTooLarge(kMaxBytes);
    case Kind::notText:
      return UIText::importNotText();
    case Kind::notRegular:
      return UIText::importTextUnreadable(UIText::notARegularFile());
    case Kind::unreadable:
      return UIText::importTextUnreadable(detail);
  }
  return {};
}

std::expected<ImportTextFile, ImportTextFile::Failure> ImportTextFile::read(const QString& path,
                                                                            qint64 maxBytes) {
  // A huge file is refused without reading it, and a pipe without waiting on it.
  const auto bytes = files::readRegularFileAtMost(path, maxBytes);
  if (!bytes) {
    switch (bytes.error().kind) {
      case files::FileError::Kind::tooLarge:
        return std::unexpected(Failure{Failure::Kind::tooLarge, {}});
      case files::FileError::Kind::notRegular:
        return std::unexpected(Failure{Failure::Kind::notRegular, {}});
      default:
        return std::unexpected(
            Failure{Failure::Kind::unreadable, UIText::fileErrorText(bytes.error())});
    }
  }
  return fromBytes(*bytes, maxBytes);
}

std::expected<ImportTextFile, ImportTextFile::Failure> ImportTextFile::fromBytes(
    const QByteArray& bytes, qint64 maxBytes) {
  // It may have grown since it was measured.
  if (bytes.size() > maxBytes) return std::unexpected(Failure{Failure::Kind::tooLarge, {}});
  QByteArrayView view(bytes);
  if (view.startsWith("\xEF\xBB\xBF")) view = view.sliced(3);
  // UTF-16 text and binary files hold NUL bytes; valid UTF-8 alone does not make text.
  if (view.contains('\0') ||
      !files::isValidUtf8(QByteArray::fromRawData(view.data(), view.size()))) {
    return std::unexpected(Failure{Failure::Kind::notText, {}});
  }
  // The mark was dropped above; a second one is content and must stay.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
  ImportTextFile file;
  file.text = decoder(view);
  // Counted as the record keeps it: without white space at either end.
  file.characters = text::graphemeCount(briefing_text::trimmed(file.text));
  file.companyCandidates = BriefingMerger::companyNameCandidates(file.text);
  return file;
}

}  // namespace orvane
