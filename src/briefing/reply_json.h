#pragma once

// Reading the JSON that the cloud AI writes for briefings. Its replies are not trusted to follow
// their schema: the object is cut out of whatever prose or fence surrounds it, and every field has
// a default, so a bad field or list element never loses the rest.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane {

// The reply from its first "{" through its last "}", both included; none when either is missing
// or the last "}" comes before the first "{".
std::optional<QString> replyJsonSlice(const QString& reply);

// The slice of the reply parsed as JSON; none when there is no slice, it is not valid JSON or its
// top level is not an object.
std::optional<QJsonObject> replyJsonObject(const QString& reply);

// "name_check" -> "nameCheck", "source_url" -> "sourceUrl", "_a_b_" -> "_aB_"; a key without an
// underscore between words is kept as it is.
QString keyFromSnakeCase(const QString& key);

// The value with the keys of every object in it, nested ones included, read from snake case.
QJsonValue withKeysFromSnakeCase(const QJsonValue& value);

// The text under `key`; `fallback` when it is missing, null or not a string.
QString lenientText(const QJsonObject& object, const QString& key, const QString& fallback = {});

// The texts under `key`; empty when it is missing, not an array or any element is not a string.
QStringList lenientTextList(const QJsonObject& object, const QString& key);

// The elements under `key` that are objects, each made into a T by `decode`, in order; the other
// elements are stepped over. Empty when the key is missing, null or not an array.
template <class T, class Decode>
QList<T> decodeLossyArray(const QJsonObject& object, const QString& key, Decode decode) {
  QList<T> values;
  const QJsonValue array = object.value(key);
  if (!array.isArray()) return values;
  for (const QJsonValue& element : array.toArray()) {
    if (element.isObject()) values.append(decode(element.toObject()));
  }
  return values;
}

}  // namespace orvane
