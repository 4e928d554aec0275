#pragma once

// The strict reading of stored briefing files: a missing, null or ill-typed required key fails
// the whole value, with the path of the key in the error ("segments[1].startedAt").

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>
#include <expected>
#include <optional>

#include "foundation/json.h"

namespace orvane::stored_json {

// The 36-character form in upper case.
QString uuidText(const QUuid& id);
// The 36-character form, either case; none for anything else.
std::optional<QUuid> uuidFromText(const QString& text);

// ISO 8601 in UTC, whole seconds: "2025-03-05T05:07:00Z".
QString dateText(const QDateTime& date);
// That form, or whole seconds with an offset ("…T14:07:00+09:00"); none for anything else,
// fractional seconds included.
std::optional<QDateTime> dateFromText(const QString& text);

std::expected<QUuid, json::JsonError> requireUuid(const QJsonObject& object, const QString& key);
std::expected<QDateTime, json::JsonError> requireDate(const QJsonObject& object,
                                                      const QString& key);

// The error of a value found inside `prefix` ("segments[1]"): the key becomes the whole path.
json::JsonError nested(const QString& prefix, json::JsonError error);

// A wrong-type error for `key` naming what was expected.
json::JsonError wrongType(const QString& key, const QString& expected);

// Every element of the array under `key` read strictly by `decode`; the first bad element fails
// the whole list.
template <class T, class Decode>
std::expected<QList<T>, json::JsonError> requireList(const QJsonObject& object, const QString& key,
                                                     Decode decode) {
  const auto array = json::requireArray(object, key);
  if (!array) return std::unexpected(array.error());
  QList<T> values;
  values.reserve(array->size());
  for (qsizetype i = 0; i < array->size(); ++i) {
    auto value = decode(array->at(i));
    if (!value) {
      return std::unexpected(
          nested(key + u'[' + QString::number(i) + u']', std::move(value.error())));
    }
    values.append(std::move(*value));
  }
  return values;
}

}  // namespace orvane::stored_json
