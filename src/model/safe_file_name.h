#pragma once

#include <QString>
#include <expected>
#include <optional>

// Turning user-typed names into single file-name components. Every reader and writer of a
// company's bank file goes through companyFileComponent, so that a name maps to the same file
// everywhere and never leaves its folder.
namespace orvane {

// Longest company component in UTF-8 bytes. File names are limited to 255 bytes, and a bank
// backup appends " yyyy-MM-dd HHmmss k.md" to the name.
inline constexpr qsizetype kMaxCompanyComponentUtf8Bytes = 200;
inline constexpr qsizetype kMaxCompanyComponentCharacters = 80;

// The file-name form of a company name (without ".md"): trimmed, "/" as "／" and ":" as "：",
// at most 80 characters and kMaxCompanyComponentUtf8Bytes bytes, cut only between characters
// and trimmed again after the cut.
// Nothing when the trimmed name is empty, "." or "..", begins with "." (a hidden file), or holds a
// line break, a control character, NUL or a lone surrogate.
std::optional<QString> companyFileComponent(const QString& name);

// Why a name has no file-name form.
enum class CompanyNameProblem {
  empty,               // nothing but white space
  leadingDot,          // "." first: a hidden file, or a way out of the folder
  forbiddenCharacter,  // a line break, tab, control character, NUL or lone surrogate
};

// companyFileComponent with the reason of a refusal.
std::expected<QString, CompanyNameProblem> checkedCompanyFileComponent(const QString& name);

// The form earlier versions gave a name whose cut ended in white space (kept then, so that such
// a file's name was not its own form); none when it is the form above. Only for finding a file
// written then: nothing is written under it.
std::optional<QString> legacyCompanyFileComponent(const QString& name);

// True when the file-name form of `name` keeps less of it than its trimmed self: the name is
// too long for a file name and is stored cut.
bool companyNameIsShortened(const QString& name);

// True when `name` is already in its file-name form, i.e. a file called name + ".md" is a
// company's bank file.
bool isCompanyFileComponent(const QString& name);

}  // namespace orvane
