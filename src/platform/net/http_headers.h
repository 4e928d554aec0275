#pragma once

#include <QByteArray>
#include <QList>
#include <optional>
#include <utility>

namespace orvane::platform {

// Header fields in the order they are sent or arrived; names keep their spelling.
using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

// The value of the first field named `name` (compared without regard to case).
std::optional<QByteArray> findHeader(const HttpHeaders& headers, const QByteArray& name);

// Replaces every field named `name` by one field at the end.
void setHeader(HttpHeaders& headers, const QByteArray& name, const QByteArray& value);

}  // namespace orvane::platform
