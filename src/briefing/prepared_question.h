#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>
#include <expected>

#include "foundation/json.h"

namespace orvane {

// A question the user prepared before a briefing. Stored strictly: both keys required.
struct PreparedQuestion {
  QUuid id;
  QString text;

  bool operator==(const PreparedQuestion&) const = default;

  QJsonObject toJson() const;
  static std::expected<PreparedQuestion, json::JsonError> fromJson(const QJsonValue& value);
};

}  // namespace orvane
