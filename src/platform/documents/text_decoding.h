#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace orvane::platform {

// `bytes` decoded from `charset` (an ICU converter name such as "Shift_JIS", "EUC-JP",
// "UTF-16" or "windows-1252"); none when the charset is unknown or any byte sequence is
// invalid or unmapped in it. A byte order mark that the charset defines is dropped.
std::optional<QString> decodedStrictly(const QByteArray& bytes, const char* charset);

// As above, but invalid sequences become U+FFFD; none only when the charset is unknown.
std::optional<QString> decodedLeniently(const QByteArray& bytes, const char* charset);

// The ICU converter name of a Windows code page number (932, 1252, …); none for an unknown one.
std::optional<QByteArray> charsetOfCodePage(int codePage);

}  // namespace orvane::platform
