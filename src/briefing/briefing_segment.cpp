/*
 * Writes one transcript segment as JSON and reads it back, with both directions using the same
 * five keys. Reading checks them in a fixed order and returns the first error, so a segment with
 * several bad keys reports only one.
 */
#include "briefing/briefing_segment.h"

#include "briefing/stored_json.h"

namespace orvane {

QJsonObject BriefingSegment::toJson() const {
  return {{"id", stored_json::uuidText(id)},
          {"startedAt", stored_json::dateText(startedAt)},
          {"endedAt", stored_json::dateText(endedAt)},
          {"text", text},
          {"source", source}};
}

std::expected<BriefingSegment, json::JsonError> BriefingSegment::fromJson(const QJsonValue& value) {
  // The key is left empty, since a segment does not know its place in the list that holds it.
  if (!value.isObject())
    return std::unexpected(stored_json::wrongType({}, QStringLiteral("object expected")));
  const QJsonObject object = value.toObject();
  auto id = stored_json::requireUuid(object, QStringLiteral("id"));
  if (!id) return std::unexpected(id.error());
  auto startedAt = stored_json::requireDate(object, QStringLiteral("startedAt"));
  if (!startedAt) return std::unexpected(startedAt.error());
  auto endedAt = stored_json::requireDate(object, QStringLiteral("endedAt"));
  if (!endedAt) return std::unexpected(endedAt.error());
  auto text = json::requireString(object, QStringLiteral("text"));
  if (!text) return std::unexpected(text.error());
  auto source = json::requireString(object, QStringLiteral("source"));
  if (!source) return std::unexpected(source.error());
  // Filled by position, so the order must match the member declarations: swapping the two dates or
  // the two texts would still compile.
  return BriefingSegment{*id, *startedAt, *endedAt, *text, *source};
}

}  // namespace orvane
