/*
 * Converts a briefing record to and from JSON and derives its time-ordered views. Reading goes key
 * by key and stops at the first failure, so a caller gets either a complete record or one error,
 * not a half-filled record. Segments stay in the order they were appended; the transcript and the
 * earliest start are worked out from them again on each call, so no cached value has to be kept in
 * step when a segment is added.
 */
#include "briefing/briefing_record.h"

#include <QJsonArray>
#include <QStringList>
#include <QTimeZone>
#include <algorithm>
#include <utility>

#include "briefing/briefing_text.h"
#include "briefing/stored_json.h"

namespace orvane {

namespace {

QString key(const char* name) { return QString::fromLatin1(name); }

// A key that may be missing or null; otherwise `read` decides.
bool isAbsent(const QJsonObject& object, const char* name) {
  const QJsonValue value = object.value(key(name));
  return value.isUndefined() || value.isNull();
}

}  // namespace

QDateTime briefingDistantPast() { return QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc()); }

QList<BriefingSegment> BriefingRecord::segmentsInStartOrder() const {
  // Sorts a copy, so the member keeps its append order, which is also the order toJson() writes.
  QList<BriefingSegment> ordered = segments;
  // Stability keeps equal starts in stored order: 10:05 A, 9:30 B, 10:05 C gives B, A, C, where
  // std::sort could put C before A.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return a.startedAt < b.startedAt; });
  return ordered;
}

QString BriefingRecord::fullTranscript() const {
  QStringList texts;
  for (const BriefingSegment& segment : segmentsInStartOrder()) {
    // Trimming comes before the emptiness test, so a segment of mere whitespace adds no extra
    // blank line to the joined text.
    const QString text = briefing_text::trimmed(segment.text);
    if (!text.isEmpty()) texts.append(text);
  }
  return texts.join(QStringLiteral("\n\n"));
}

QDateTime BriefingRecord::firstSegmentStart() const {
  // first() below needs a non-empty list.
  if (segments.isEmpty()) return briefingDistantPast();
  QDateTime first = segments.first().startedAt;
  for (const BriefingSegment& segment : segments) first = std::min(first, segment.startedAt);
  return first;
}

QJsonObject BriefingRecord::toJson() const {
  QJsonArray questions;
  for (const PreparedQuestion& question : preparedQuestions) questions.append(question.toJson());
  QJsonArray segmentArray;
  for (const BriefingSegment& segment : segments) segmentArray.append(segment.toJson());
  QJsonObject object{{"id", stored_json::uuidText(id)},
                     {"company", company},
                     {"position", position},
                     {"companyURL", companyUrl},
                     {"preparedQuestions", questions},
                     {"segments", segmentArray}};
  if (minutes) object.insert(key("minutes"), minutes->toJson());
  if (minutesTier) object.insert(key("minutesTier"), toRaw(*minutesTier));
  if (minutesGeneratedAt) {
    object.insert(key("minutesGeneratedAt"), stored_json::dateText(*minutesGeneratedAt));
  }
  return object;
}

std::expected<BriefingRecord, json::JsonError> BriefingRecord::fromJson(const QJsonValue& value) {
  if (!value.isObject()) {
    json::JsonError error;
    error.kind = json::JsonError::Kind::notAnObject;
    return std::unexpected(error);
  }
  const QJsonObject object = value.toObject();
  BriefingRecord record;

  auto id = stored_json::requireUuid(object, key("id"));
  if (!id) return std::unexpected(id.error());
  record.id = *id;
  // Pairs each target field with its stored key. The list order decides which error is reported
  // when several keys are bad. An empty text passes, but the key must be there.
  for (auto [field, name] :
       {std::pair{&record.company, "company"}, std::pair{&record.position, "position"},
        std::pair{&record.companyUrl, "companyURL"}}) {
    auto text = json::requireString(object, key(name));
    if (!text) return std::unexpected(text.error());
    *field = *text;
  }
  auto questions = stored_json::requireList<PreparedQuestion>(object, key("preparedQuestions"),
                                                              PreparedQuestion::fromJson);
  if (!questions) return std::unexpected(questions.error());
  record.preparedQuestions = std::move(*questions);
  auto segments =
      stored_json::requireList<BriefingSegment>(object, key("segments"), BriefingSegment::fromJson);
  if (!segments) return std::unexpected(segments.error());
  record.segments = std::move(*segments);

  // The three optional keys are checked independently, so minutes without a tier or a date still
  // read.
  if (!isAbsent(object, "minutes")) {
    record.minutes = BriefingMinutes::fromJson(object.value(key("minutes")));
    // An empty result carries no error of its own, so one naming the key is built here.
    if (!record.minutes) {
      return std::unexpected(
          stored_json::wrongType(key("minutes"), QStringLiteral("object expected")));
    }
  }
  if (!isAbsent(object, "minutesTier")) {
    const QJsonValue tier = object.value(key("minutesTier"));
    record.minutesTier = briefingTierFromRaw(tier.toString());
    // toString() turns a non-string into an empty text, so the type is tested as well and a number
    // such as 1 is refused whatever the tier lookup makes of that text.
    if (!tier.isString() || !record.minutesTier) {
      return std::unexpected(stored_json::wrongType(
          key("minutesTier"), QStringLiteral("\"standard\" or \"deep\" expected")));
    }
  }
  if (!isAbsent(object, "minutesGeneratedAt")) {
    auto generatedAt = stored_json::requireDate(object, key("minutesGeneratedAt"));
    if (!generatedAt) return std::unexpected(generatedAt.error());
    record.minutesGeneratedAt = *generatedAt;
  }
  return record;
}

}  // namespace orvane
