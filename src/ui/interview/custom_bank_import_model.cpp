/*
 * Turns pasted or loaded text into a checked bank and then into a saved file, keeping the state a
 * view needs on the way. Text enters through setPasted, which drops the previous check; check
 * stores a new one, and save writes that stored check rather than the text itself. State changes
 * pass through setters that emit when the value really differs, and a failed load or save is
 * reported as the save error.
 */
#include "ui/interview/custom_bank_import_model.h"

#include <QStringDecoder>
#include <utility>

#include "foundation/files.h"
#include "interview/bank/bank_markdown.h"
#include "model/company_bank_file.h"
#include "model/text/ui_text_bank_views.h"
#include "model/text/ui_text_storage.h"

namespace orvane {

namespace {

// Compares before it stores and reports whether anything changed. Setters emit after it returns,
// so a slot already reads the new value.
template <class T>
bool assign(T& stored, T value) {
  if (stored == value) return false;
  stored = std::move(value);
  return true;
}

// Line breaks count as content here. For blank text the first loop runs up to the end, and the
// slice has length 0.
QString trimmedSpacesAndTabs(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  return text.sliced(begin, end - begin);
}

}  // namespace

CustomBankImportModel::CustomBankImportModel(const std::optional<QString>& company, QString root,
                                             const Scheduler& clock, QObject* parent)
    : QObject(parent),
      clock_(clock),
      company_(company.value_or(QString())),
      root_(std::move(root)) {}

void CustomBankImportModel::setStep(Step step) {
  if (assign(step_, step)) emit stepChanged();
}

void CustomBankImportModel::setCompany(const QString& company) {
  if (assign(company_, company)) emit companyChanged();
}

void CustomBankImportModel::setPasted(const QString& pasted) {
  if (!assign(pasted_, pasted)) return;
  // Emitted while the earlier check and messages are still held; they are dropped by the calls
  // that follow, each with its own signal.
  emit pastedChanged();
  setResult(std::nullopt);
  setSavedMessage(std::nullopt);
  setSaveError(std::nullopt);
}

void CustomBankImportModel::setMode(CustomBankImport::SaveMode mode) {
  if (assign(mode_, mode)) emit modeChanged();
}

void CustomBankImportModel::setDidCopy(bool didCopy) {
  if (assign(didCopy_, didCopy)) emit didCopyChanged();
}

void CustomBankImportModel::setResult(std::optional<CustomBankCheck> result) {
  if (assign(result_, std::move(result))) emit resultChanged();
}

void CustomBankImportModel::setSavedMessage(std::optional<QString> message) {
  if (assign(savedMessage_, std::move(message))) emit savedMessageChanged();
}

void CustomBankImportModel::setSaveError(std::optional<QString> message) {
  if (assign(saveError_, std::move(message))) emit saveErrorChanged();
}

// Looks up the name inside the check, not the company field, which may have been edited since. A
// readable file without questions gives 0, which callers must tell apart from none.
std::optional<qint64> CustomBankImportModel::existingCount() const {
  if (!result_) return std::nullopt;
  const QString& name = result_->document.company;
  if (!CustomBankImport::isValidCompanyName(name)) return std::nullopt;
  const std::optional<QString> file = CompanyBankFile::fileFor(root_, name);
  if (!file) return std::nullopt;
  const auto text = files::readText(*file);
  if (!text) return std::nullopt;
  return interview_bank::parseMarkdown(*text, name).entries.size();
}

void CustomBankImportModel::check() {
  setResult(CustomBankImport::check(pasted_, company_));
  // A typed name is kept as it stands; the bank's own name fills in just a blank field. setCompany
  // leaves the result alone, so the check made above survives.
  if (trimmedSpacesAndTabs(company_).isEmpty() && !result_->document.company.isEmpty()) {
    setCompany(result_->document.company);
  }
  setSavedMessage(std::nullopt);
  setSaveError(std::nullopt);
}

void CustomBankImportModel::loadFile(const QString& path) {
  // A pipe or a device is refused at once: reading one would never end.
  const auto read = files::readRegularFileAtMost(path, kMaxFileBytes);
  if (!read) {
    switch (read.error().kind) {
      case files::FileError::Kind::tooLarge:
        setSaveError(UIText::bankFileTooLarge());
        break;
      case files::FileError::Kind::notRegular:
        setSaveError(
            UIText::cannotReadBankFile(path + QStringLiteral(": ") + UIText::notARegularFile()));
        break;
      default:
        setSaveError(UIText::cannotReadBankFile(UIText::fileErrorText(read.error())));
        break;
    }
    return;
  }
  QByteArrayView view(*read);
  if (view.startsWith("\xEF\xBB\xBF")) view = view.sliced(3);
  const QByteArray content = view.toByteArray();
  // Tested before decoding, because the decoder would replace bad bytes instead of refusing the
  // file.
  if (!files::isValidUtf8(content)) {
    files::FileError invalid;
    invalid.kind = files::FileError::Kind::invalidUtf8;
    invalid.path = path;
    setSaveError(UIText::cannotReadBankFile(UIText::fileErrorText(invalid)));
    return;
  }
  // One byte order mark is already cut off above. This flag keeps the decoder from dropping a
  // second one, which stays in the text as a character.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
  setPasted(QString(decoder(content)));
  // Needed even when the file equals the pasted text: setPasted then returns early, and it is this
  // call that clears an old error.
  check();
}

std::optional<QString> CustomBankImportModel::save() {
  if (!result_) check();
  if (!result_) return std::nullopt;
  const std::optional<qint64> existing = existingCount();
  // Tests whether there is a count, not its value, so a file with 0 questions still follows the
  // chosen mode. With no readable file a merge has nothing to merge into and becomes an overwrite;
  // mode_ itself stays unchanged.
  const CustomBankImport::SaveMode mode = existing ? mode_ : CustomBankImport::SaveMode::overwrite;
  const auto saved = CustomBankImport::save(*result_, mode, root_, clock_);
  if (!saved) {
    setSaveError(saved.error().localizedDescription());
    return std::nullopt;
  }
  // Copied before the signals below, since a slot that sets new pasted text would reset result_.
  const QString company = result_->document.company;
  setSavedMessage(UIText::bankSavedMessage(saved->entryCount, company));
  setSaveError(std::nullopt);
  return company;
}

}  // namespace orvane
