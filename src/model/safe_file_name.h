#pragma once

#include <QString>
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
// at most 80 characters and kMaxCompanyComponentUtf8Bytes bytes, cut only between characters.
// Nothing when the trimmed name is empty, "." or "..", begins with "." (a hidden file), or holds a
// line break, a control character, NUL or a lone surrogate.
std::optional<QString> companyFileComponent(const QString& name);

// True when `name` is already in its file-name form, i.e. a file called name + ".md" is a
// company's bank file.
bool isCompanyFileComponent(const QString& name);

}  // namespace orvane
