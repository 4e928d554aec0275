#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace orvane {

// The opaque machine identifier sent to the cloud service: an application-specific digest of
// the systemd machine ID (the ID itself never leaves the computer). Nothing when the computer
// has no readable machine ID.
std::optional<QString> machineIdentifierHash();

// The digest for a given machine ID file content (32 hexadecimal digits and a line break);
// nothing when it is not one.
std::optional<QString> machineIdentifierHashOf(const QByteArray& machineIdFile);

}  // namespace orvane
