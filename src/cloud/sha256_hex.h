#pragma once

#include <QString>

namespace orvane {

// SHA-256 of the UTF-8 bytes of `text` as 64 lowercase hexadecimal digits.
QString sha256Hex(const QString& text);

}  // namespace orvane
