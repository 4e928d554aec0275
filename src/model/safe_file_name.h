#pragma once

#include <QString>
#include <QStringList>
#include <expected>
#include <optional>
#include <string>

// Turning user-typed names into single file-name components. Every reader and writer of a
// company's bank file goes through companyFileComponent, so that a name maps to the same file
// everywhere and never leaves its folder.
namespace orvane {

// The longest ending any file named after a company gets: a bank backup,
// "<name>.<stamp>-<n>.bak.md", with room for a four-digit count.
inline constexpr const char* kLongestCompanyFileEnding = ".20250131-235959-9999.bak.md";
// Longest company component in UTF-8 bytes: a file name holds 255 bytes, and the longest ending
// must still fit after it.
inline constexpr qsizetype kMaxCompanyComponentUtf8Bytes =
    255 - std::char_traits<char>::length(kLongestCompanyFileEnding);
inline constexpr qsizetype kMaxCompanyComponentCharacters = 80;
// The byte ceiling of earlier versions; files they wrote are still found under it.
inline constexpr qsizetype kLegacyCompanyComponentUtf8Bytes = 200;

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

// The forms earlier versions gave a long name, other than the form above: a cut ending in white
// space was kept then, and names were cut at kLegacyCompanyComponentUtf8Bytes. Only for finding a
// file written then: nothing is written under them. Empty for a name without a form.
QStringList legacyCompanyFileComponents(const QString& name);

// True when the file-name form of `name` keeps less of it than its trimmed self: the name is
// too long for a file name and is stored cut.
bool companyNameIsShortened(const QString& name);

// True when `name` is already in its file-name form, i.e. a file called name + ".md" is a
// company's bank file.
bool isCompanyFileComponent(const QString& name);

}  // namespace orvane
