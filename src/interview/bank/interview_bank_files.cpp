/*
 * Finds the files one bank load reads and stamps each with stat, which looks at a name without
 * opening it, so a pipe there cannot block; two equal results mean nothing seen has changed.
 */
#include "interview/bank/interview_bank_files.h"

#include <sys/stat.h>

#include <QFile>

#include "interview/bank/interview_bank.h"
#include "model/company_bank_file.h"

namespace orvane {

BankFileStamp BankFileStamp::of(const QString& path) {
  BankFileStamp stamp{.path = path};
  struct stat status {};
  // The defaults stay, size -1 and time 0, so a missing file compares unequal to an empty one,
  // whose size is 0.
  if (::stat(QFile::encodeName(path).constData(), &status) != 0) return stamp;
  stamp.size = static_cast<qint64>(status.st_size);
  stamp.modifiedNanoseconds = static_cast<qint64>(status.st_mtim.tv_sec) * 1'000'000'000 +
                              static_cast<qint64>(status.st_mtim.tv_nsec);
  return stamp;
}

InterviewBankFiles InterviewBankFiles::find(const std::optional<QString>& company,
                                            const QString& folder) {
  InterviewBankFiles files;
  // A blank name is no company: it would take every notes block and name no file.
  files.company = company && !company->trimmed().isEmpty() ? company : std::nullopt;
  files.folder = folder;
  if (auto master = InterviewBank::masterFileUrl(folder)) files.master = BankFileStamp::of(*master);
  if (files.company) {
    if (auto path = CompanyBankFile::fileFor(folder, *files.company)) {
      files.companyFile = BankFileStamp::of(*path);
    }
  }
  return files;
}

}  // namespace orvane
