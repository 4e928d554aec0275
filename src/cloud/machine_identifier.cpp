#include "cloud/machine_identifier.h"

#include <QMessageAuthenticationCode>
#include <algorithm>

#include "foundation/files.h"

namespace orvane {

namespace {

// Keys the digest to this application, as systemd advises for application-specific IDs.
constexpr char kApplicationKey[] = "com.orvane.app/machine-identifier";

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

std::optional<QString> machineIdentifierHashOf(const QByteArray& machineIdFile) {
  const QByteArray id = machineIdFile.trimmed().toLower();
  if (id.size() != 32 || !std::all_of(id.begin(), id.end(), isHexDigit)) return std::nullopt;
  if (id == QByteArray(32, '0')) return std::nullopt;
  const QByteArray digest =
      QMessageAuthenticationCode::hash(QByteArray(kApplicationKey), id, QCryptographicHash::Sha256);
  return QString::fromLatin1(digest.toHex());
}

std::optional<QString> machineIdentifierHash() {
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    // 33 bytes when well formed; read at start, so never waited on.
    if (auto content = files::readRegularFileAtMost(QString::fromLatin1(path), 4096)) {
      if (auto hash = machineIdentifierHashOf(*content)) return hash;
    }
  }
  return std::nullopt;
}

}  // namespace orvane
