#pragma once

#include <QString>
#include <expected>
#include <optional>

#include "foundation/files.h"
#include "model/safe_file_name.h"

// The question-bank file of a company added in the new-company form: "题库/<name>.md" in the
// bank folder, seeded with what the form collected and never overwritten.
namespace orvane {

struct CompanyBankFileError {
  enum class Kind {
    invalidName,  // the name has no usable file-name form
    fileSystem,   // creating the folder or writing the file failed
  };
  Kind kind = Kind::invalidName;
  CompanyNameProblem problem = CompanyNameProblem::empty;  // for invalidName
  files::FileError fileError;                              // for fileSystem

  // What the form shows: why the name cannot be used, or the file system's own message.
  QString localizedDescription() const;
  bool operator==(const CompanyBankFileError&) const = default;
};

class CompanyBankFile {
 public:
  static constexpr const char* kFolderName = "题库";

  // The company name as stored and as a file name (companyFileComponent).
  static std::optional<QString> sanitizedName(const QString& name);

  // "## 招聘要求", "## 说明会记录" and "## 备注" sections for the texts that are not blank,
  // separated by an empty line and ending in one line break.
  static QString initialMarkdown(const QString& jobRequirements, const QString& briefingNotes,
                                 const QString& notes);

  // Creates the company's bank file unless one exists; gives the stored company name.
  static std::expected<QString, CompanyBankFileError> create(const QString& name,
                                                             const QString& jobRequirements,
                                                             const QString& briefingNotes,
                                                             const QString& notes,
                                                             const QString& bankFolder);

  // The bank file of a company: "题库/" + its file-name form + ".md" in the bank folder; none
  // for a name without a usable form. Every reader and writer of company bank files asks here.
  static std::optional<QString> fileFor(const QString& bankFolder, const QString& companyName);
};

}  // namespace orvane
