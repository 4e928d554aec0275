#include "ui/interview/custom_bank_import_model.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QStringDecoder>
#include <cerrno>
#include <utility>

#include "foundation/files.h"
#include "interview/bank/bank_markdown.h"
#include "model/company_bank_file.h"
#include "model/text/ui_text_bank_views.h"

namespace orvane {

namespace {

template <class T>
bool assign(T& stored, T value) {
  if (stored == value) return false;
  stored = std::move(value);
  return true;
}

QString trimmedSpacesAndTabs(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  return text.sliced(begin, end - begin);
}

QString fileErrorText(files::FileError::Kind kind, int error, const QString& path) {
  files::FileError failure;
  failure.kind = kind;
  failure.sysErrno = error;
  failure.path = path;
  return failure.message();
}

QString systemReason(int error, const QString& path) {
  return fileErrorText(files::FileError::Kind::unreadable, error, path);
}

LimitedFileRead refused(QString reason) {
  LimitedFileRead read;
  read.reason = std::move(reason);
  return read;
}

LimitedFileRead tooLarge() {
  LimitedFileRead read;
  read.tooLarge = true;
  return read;
}

}  // namespace

LimitedFileRead readRegularFileAtMost(const QString& path, qint64 limit) {
  const QByteArray native = QFile::encodeName(path);
  // Non-blocking, so that opening a FIFO without a writer returns at once.
  int fd = -1;
  do {
    fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return refused(systemReason(errno, path));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return refused(systemReason(errno, path));
  if (S_ISDIR(st.st_mode)) return refused(systemReason(EISDIR, path));
  if (!S_ISREG(st.st_mode)) return refused(path + QStringLiteral(": ") + UIText::notARegularFile());
  if (st.st_size > limit) return tooLarge();
  QByteArray bytes;
  bytes.reserve(static_cast<qsizetype>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return refused(systemReason(errno, path));
    }
    if (got == 0) break;
    bytes.append(buffer, got);
    // A file that grew since the size was read is refused all the same.
    if (bytes.size() > limit) return tooLarge();
  }
  LimitedFileRead read;
  read.bytes = std::move(bytes);
  return read;
}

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
  if (trimmedSpacesAndTabs(company_).isEmpty() && !result_->document.company.isEmpty()) {
    setCompany(result_->document.company);
  }
  setSavedMessage(std::nullopt);
  setSaveError(std::nullopt);
}

void CustomBankImportModel::loadFile(const QString& path) {
  const LimitedFileRead read = readRegularFileAtMost(path, kMaxFileBytes);
  if (read.tooLarge) {
    setSaveError(UIText::bankFileTooLarge());
    return;
  }
  if (!read.bytes) {
    setSaveError(UIText::cannotReadBankFile(read.reason));
    return;
  }
  QByteArrayView view(*read.bytes);
  if (view.startsWith("\xEF\xBB\xBF")) view = view.sliced(3);
  const QByteArray content = view.toByteArray();
  if (!files::isValidUtf8(content)) {
    setSaveError(
        UIText::cannotReadBankFile(fileErrorText(files::FileError::Kind::invalidUtf8, 0, path)));
    return;
  }
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
  setPasted(QString(decoder(content)));
  check();
}

std::optional<QString> CustomBankImportModel::save() {
  if (!result_) check();
  if (!result_) return std::nullopt;
  const std::optional<qint64> existing = existingCount();
  const CustomBankImport::SaveMode mode = existing ? mode_ : CustomBankImport::SaveMode::overwrite;
  const auto saved = CustomBankImport::save(*result_, mode, root_, clock_);
  if (!saved) {
    setSaveError(saved.error().localizedDescription());
    return std::nullopt;
  }
  const QString company = result_->document.company;
  setSavedMessage(UIText::bankSavedMessage(saved->entryCount, company));
  setSaveError(std::nullopt);
  return company;
}

}  // namespace orvane
