#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>
#include <expected>

#include "foundation/json.h"

namespace orvane {

// One stretch of a briefing's transcript: captured live between a start and a stop, or taken
// from an imported file. Stored strictly: every key required.
struct BriefingSegment {
  // `source` of a captured segment; an imported one has "import:" and its file name.
  static constexpr const char* kLiveSource = "live";
  static constexpr const char* kImportSourcePrefix = "import:";

  QUuid id;
  QDateTime startedAt;
  QDateTime endedAt;
  QString text;
  QString source;

  bool operator==(const BriefingSegment&) const = default;

  QJsonObject toJson() const;
  static std::expected<BriefingSegment, json::JsonError> fromJson(const QJsonValue& value);
};

}  // namespace orvane
