/*
 * Hashes a string's UTF-8 bytes and spells the 32-byte digest in hex.
 */
#include "cloud/sha256_hex.h"

#include <QCryptographicHash>

namespace orvane {

QString sha256Hex(const QString& text) {
  return QString::fromLatin1(
      QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

}  // namespace orvane
