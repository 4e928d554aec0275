#pragma once

// Everything kept about one briefing of one company: the company and position, the questions the
// user prepared, the transcript as segments in the order they were appended, and the minutes
// once generated. One record per file; the file is read strictly (only the minutes inside it are
// read leniently), and keys it does not define are dropped when it is written again.

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>
#include <expected>
#include <optional>

#include "briefing/briefing_minutes.h"
#include "briefing/briefing_segment.h"
#include "briefing/briefing_tier.h"
#include "briefing/prepared_question.h"
#include "foundation/json.h"

namespace orvane {

struct BriefingRecord {
  QUuid id;
  QString company;  // as typed or recognised; grouped by its company key, never by this text
  QString position;
  QString companyUrl;  // stored as "companyURL"; empty when the user gave none
  QList<PreparedQuestion> preparedQuestions;
  QList<BriefingSegment> segments;  // in the order appended, not necessarily by time
  // Set together by the minutes job.
  std::optional<BriefingMinutes> minutes;
  std::optional<BriefingTier> minutesTier;
  std::optional<QDateTime> minutesGeneratedAt;

  bool operator==(const BriefingRecord&) const = default;

  // The segments by start time, equal starts in stored order.
  QList<BriefingSegment> segmentsInStartOrder() const;
  // The texts of segmentsInStartOrder(), each trimmed, blank ones left out, one blank line
  // between them.
  QString fullTranscript() const;
  // The earliest start of a segment; 0001-01-01T00:00:00Z without segments.
  QDateTime firstSegmentStart() const;

  // The six required keys always; "minutes", "minutesTier" and "minutesGeneratedAt" only when
  // present, never as null.
  QJsonObject toJson() const;
  static std::expected<BriefingRecord, json::JsonError> fromJson(const QJsonValue& value);
};

// The start of a record without segments.
QDateTime briefingDistantPast();

}  // namespace orvane
