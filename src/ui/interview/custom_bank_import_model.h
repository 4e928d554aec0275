#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "interview/bank/custom_bank_check.h"
#include "interview/bank/custom_bank_import.h"

namespace orvane {

class Scheduler;

// The state and logic behind the custom bank sheet for one presentation: the step, the company,
// the pasted bank, the last check and the messages. Main thread. Every setter notifies only on
// a real change; a new `pasted` text drops the last check and both messages.
class CustomBankImportModel : public QObject {
  Q_OBJECT

 public:
  enum class Step { prompt, importing };
  // Larger files are refused before (and while) reading them.
  static constexpr qint64 kMaxFileBytes = 2'000'000;

  // `root` is the interview bank folder; `clock` stamps the backups a save makes.
  CustomBankImportModel(const std::optional<QString>& company, QString root, const Scheduler& clock,
                        QObject* parent = nullptr);

  Step step() const { return step_; }
  void setStep(Step step);
  const QString& company() const { return company_; }
  void setCompany(const QString& company);
  const QString& pasted() const { return pasted_; }
  void setPasted(const QString& pasted);
  const std::optional<CustomBankCheck>& result() const { return result_; }
  CustomBankImport::SaveMode mode() const { return mode_; }
  void setMode(CustomBankImport::SaveMode mode);
  const std::optional<QString>& savedMessage() const { return savedMessage_; }
  const std::optional<QString>& saveError() const { return saveError_; }
  bool didCopy() const { return didCopy_; }
  void setDidCopy(bool didCopy);
  const QString& root() const { return root_; }

  // The questions in the existing bank file of the checked company; none without a check, for
  // an invalid name or a file that cannot be read as UTF-8. Read from disk on every call.
  std::optional<qint64> existingCount() const;

  void check();
  // Takes a regular file of at most kMaxFileBytes of UTF-8 text as the pasted bank and checks
  // it; anything else leaves its reason in saveError and keeps the rest.
  void loadFile(const QString& path);
  // The company saved for, none when nothing was saved.
  std::optional<QString> save();

 signals:
  void stepChanged();
  void companyChanged();
  void pastedChanged();
  void resultChanged();
  void modeChanged();
  void savedMessageChanged();
  void saveErrorChanged();
  void didCopyChanged();

 private:
  void setResult(std::optional<CustomBankCheck> result);
  void setSavedMessage(std::optional<QString> message);
  void setSaveError(std::optional<QString> message);

  const Scheduler& clock_;
  Step step_ = Step::prompt;
  QString company_;
  QString pasted_;
  std::optional<CustomBankCheck> result_;
  CustomBankImport::SaveMode mode_ = CustomBankImport::SaveMode::merge;
  std::optional<QString> savedMessage_;
  std::optional<QString> saveError_;
  bool didCopy_ = false;
  QString root_;
};

}  // namespace orvane
