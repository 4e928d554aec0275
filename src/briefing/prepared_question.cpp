/*
 * Writes a prepared question as a JSON object and reads it back, failing at the first key that is
 * missing or ill-typed.
 */
#include "briefing/prepared_question.h"

#include "briefing/stored_json.h"

namespace orvane {

QJsonObject PreparedQuestion::toJson() const {
  return {{"id", stored_json::uuidText(id)}, {"text", text}};
}

std::expected<PreparedQuestion, json::JsonError> PreparedQuestion::fromJson(
    const QJsonValue& value) {
  // There is no key to blame yet, so the error's key stays empty and stored_json::nested can fill
  // in the position alone.
  if (!value.isObject())
    return std::unexpected(stored_json::wrongType({}, QStringLiteral("object expected")));
  const QJsonObject object = value.toObject();
  auto id = stored_json::requireUuid(object, QStringLiteral("id"));
  if (!id) return std::unexpected(id.error());
  auto text = json::requireString(object, QStringLiteral("text"));
  if (!text) return std::unexpected(text.error());
  return PreparedQuestion{*id, *text};
}

}  // namespace orvane
