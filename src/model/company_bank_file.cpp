/*
 * Maps a company name to its Markdown file in the bank folder and creates that file once. create()
 * checks the name first, asks fileFor() for the path, and then makes the folder and writes the
 * text from initialMarkdown(). fileFor() is the single place where the path is chosen, including
 * files stored under older cuts of a long name. Failures come back as a CompanyBankFileError,
 * whose kind tells which of its other fields has a meaning.
 */
#include "model/company_bank_file.h"

#include <QFileInfo>
#include <QStringList>

#include "model/safe_file_name.h"
#include "model/text/ui_text.h"
#include "model/text/ui_text_storage.h"

namespace orvane {

QString CompanyBankFileError::localizedDescription() const {
  // `problem` is not looked at for this kind, and `fileError` is not looked at for the other one.
  if (kind == Kind::fileSystem)
    return UIText::companyBankFileNotCreated(UIText::fileErrorText(fileError));
  switch (problem) {
    case CompanyNameProblem::empty:
      return UIText::enterCompanyNameFirst();
    case CompanyNameProblem::leadingDot:
      return UIText::companyNameLeadingDot();
    case CompanyNameProblem::forbiddenCharacter:
      return UIText::companyNameForbiddenCharacter();
  }
  // Reached only when `problem` holds none of the listed values; without it the function could end
  // with no return value.
  return UIText::enterCompanyNameFirst();
}

std::optional<QString> CompanyBankFile::sanitizedName(const QString& name) {
  return companyFileComponent(name);
}

QString CompanyBankFile::initialMarkdown(const QString& jobRequirements,
                                         const QString& briefingNotes, const QString& notes) {
  QStringList sections;
  const std::pair<const char16_t*, const QString*> parts[] = {
      {u"招聘要求", &jobRequirements}, {u"说明会记录", &briefingNotes}, {u"备注", &notes}};
  for (const auto& [heading, body] : parts) {
    const QString trimmed = body->trimmed();
    if (!trimmed.isEmpty()) {
      sections.append(QStringLiteral("## ") + QString::fromUtf16(heading) + QStringLiteral("\n\n") +
                      trimmed);
    }
  }
  // With three blank texts the list is empty and the result is a lone line break, so the new file
  // is not quite empty.
  return sections.join(QStringLiteral("\n\n")) + u'\n';
}

std::optional<QString> CompanyBankFile::fileFor(const QString& bankFolder,
                                                const QString& companyName) {
  const auto component = companyFileComponent(companyName);
  if (!component) return std::nullopt;
  const QString folder = bankFolder + u'/' + QString::fromUtf8(kFolderName) + u'/';
  // The current form is checked first, so it wins when an older file also exists.
  const QString file = folder + *component + QStringLiteral(".md");
  // A long name cut otherwise by an earlier version: the file written then is still the company's.
  if (QFileInfo::exists(file)) return file;
  for (const QString& legacy : legacyCompanyFileComponents(companyName)) {
    const QString old = folder + legacy + QStringLiteral(".md");
    if (QFileInfo::exists(old)) return old;
  }
  // No file exists under any form: the current form is returned as the place for a new one, so a
  // result does not prove that the file is there.
  return file;
}

std::expected<QString, CompanyBankFileError> CompanyBankFile::create(const QString& name,
                                                                     const QString& jobRequirements,
                                                                     const QString& briefingNotes,
                                                                     const QString& notes,
                                                                     const QString& bankFolder) {
  const auto component = checkedCompanyFileComponent(name);
  if (!component) {
    return std::unexpected(CompanyBankFileError{.kind = CompanyBankFileError::Kind::invalidName,
                                                .problem = component.error(),
                                                .fileError = {}});
  }

  // The stored form is passed on, not the typed name. The dereference relies on a checked
  // component being accepted again by companyFileComponent().
  const QString target = *fileFor(bankFolder, *component);
  // An existing bank is the user's: adding the company again must not touch it.
  if (QFileInfo::exists(target)) return *component;

  auto fileSystemError = [](files::FileError error) {
    // `problem` is only a filler here, as localizedDescription() does not read it for file system
    // errors.
    return std::unexpected(CompanyBankFileError{.kind = CompanyBankFileError::Kind::fileSystem,
                                                .problem = CompanyNameProblem::empty,
                                                .fileError = std::move(error)});
  };
  // This comes after the name check, so an unusable name leaves no folder behind.
  if (auto made = files::makeDirectories(QFileInfo(target).path()); !made) {
    return fileSystemError(made.error());
  }
  const QString markdown = initialMarkdown(jobRequirements, briefingNotes, notes);
  // Exclusive creation covers what the exists() test above cannot see: a file that appears in
  // between, or a dangling link. Such a case ends as an error and nothing is replaced.
  if (auto written = files::createExclusive(target, markdown.toUtf8()); !written) {
    return fileSystemError(written.error());
  }
  return *component;
}

}  // namespace orvane
