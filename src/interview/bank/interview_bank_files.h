#pragma once

// The files one bank load reads, each with its size and modification time, so that a reload
// that finds them unchanged can keep the bank it built before.

#include <QString>
#include <QtGlobal>
#include <optional>

namespace orvane {

struct BankFileStamp {
  QString path;
  qint64 size = -1;                // -1 when the file could not be looked at
  qint64 modifiedNanoseconds = 0;  // since the epoch

  bool operator==(const BankFileStamp&) const = default;

  // The file as it is now. Any thread.
  static BankFileStamp of(const QString& path);
};

struct InterviewBankFiles {
  std::optional<QString> company;  // a blank name is already none
  QString folder;
  std::optional<BankFileStamp> master;       // the general file, when the folder has one
  std::optional<BankFileStamp> companyFile;  // the company's own file, when its name has one

  bool operator==(const InterviewBankFiles&) const = default;

  // Where the bank of `company` in `folder` is read from, looked up now. Any thread. A company
  // file that does not exist is stamped as such: creating it later changes the stamp.
  static InterviewBankFiles find(const std::optional<QString>& company, const QString& folder);
};

}  // namespace orvane
