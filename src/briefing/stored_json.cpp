/*
 * Fixes one written form for the ids and dates of stored briefings and builds the errors that name
 * the key at fault. The require functions fetch the text first, so a missing key keeps its own
 * error, and then check the form. An error gains its outer path through nested on the way up.
 */
#include "briefing/stored_json.h"

namespace orvane::stored_json {

QString uuidText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

std::optional<QUuid> uuidFromText(const QString& text) {
  if (text.size() != 36) return std::nullopt;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    // The dashes cut the 36 characters into groups of 8, 4, 4, 4 and 12.
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const bool hex =
        (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    if (dash ? c != u'-' : !hex) return std::nullopt;
  }
  // The form is already settled, so a null id here means the text was all zeros, not that parsing
  // failed.
  return QUuid::fromString(text);
}

QString dateText(const QDateTime& date) { return json::formatIso8601(date); }

// The length test comes first so that text[19] exists; a date without a zone has 19 units and is
// refused.
std::optional<QDateTime> dateFromText(const QString& text) {
  // Whole seconds only, as written: "YYYY-MM-DDTHH:MM:SS" is 19 units, then the zone.
  if (text.size() < 20 || text[19] == u'.') return std::nullopt;
  return json::parseIso8601(text);
}

json::JsonError wrongType(const QString& key, const QString& expected) {
  json::JsonError error;
  error.kind = json::JsonError::Kind::wrongType;
  error.key = key;
  error.detail = expected;
  return error;
}

std::expected<QUuid, json::JsonError> requireUuid(const QJsonObject& object, const QString& key) {
  const auto text = json::requireString(object, key);
  if (!text) return std::unexpected(text.error());
  const auto id = uuidFromText(*text);
  if (!id) return std::unexpected(wrongType(key, QStringLiteral("not a UUID")));
  return *id;
}

std::expected<QDateTime, json::JsonError> requireDate(const QJsonObject& object,
                                                      const QString& key) {
  const auto text = json::requireString(object, key);
  if (!text) return std::unexpected(text.error());
  const auto date = dateFromText(*text);
  if (!date) return std::unexpected(wrongType(key, QStringLiteral("not an ISO 8601 date")));
  return *date;
}

json::JsonError nested(const QString& prefix, json::JsonError error) {
  // "startedAt" inside "segments[1]" becomes "segments[1].startedAt"; an empty key leaves just
  // "segments[1]".
  error.key = error.key.isEmpty() ? prefix : prefix + u'.' + error.key;
  return error;
}

}  // namespace orvane::stored_json
