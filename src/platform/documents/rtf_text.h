#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace orvane::platform {

// Groups deeper than this make the document unreadable: RTF from untrusted files must not
// drive the reader's memory without bound.
inline constexpr int kRtfNestingLimit = 200;

// The plain text of an RTF document: paragraphs and line breaks as "\n", tabs as "\t",
// "\uN" (with "\ucN" fallbacks skipped) and "\'hh" bytes decoded through the "\ansicpg" code
// page (Windows-1252 when absent); font tables, pictures, fields' instructions, headers and
// other destinations are skipped. None when the data is not RTF or nests too deep.
std::optional<QString> rtfText(const QByteArray& rtf);

}  // namespace orvane::platform
