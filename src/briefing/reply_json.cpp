/*
 * Takes an AI reply from loose text to usable fields: the outermost braces are cut out and parsed,
 * keys can then be respelled in camel case, and the lenient readers give a default where a field
 * doesn't fit. Conversion has to come before reading when the readers ask for camel-case names. No
 * state is kept between calls.
 */
#include "briefing/reply_json.h"

#include "foundation/json.h"
#include "foundation/text.h"

namespace orvane {

std::optional<QString> replyJsonSlice(const QString& reply) {
  const qsizetype open = reply.indexOf(u'{');
  // Braces are not paired up: two objects with prose between them come out as one slice, which the
  // parser then rejects.
  const qsizetype close = reply.lastIndexOf(u'}');
  if (open < 0 || close < 0 || close < open) return std::nullopt;
  return reply.mid(open, close - open + 1);
}

std::optional<QJsonObject> replyJsonObject(const QString& reply) {
  const auto slice = replyJsonSlice(reply);
  if (!slice) return std::nullopt;
  auto object = json::parseObject(slice->toUtf8());
  if (!object) return std::nullopt;
  return std::move(*object);
}

QString keyFromSnakeCase(const QString& key) {
  qsizetype first = 0;
  while (first < key.size() && key[first] == u'_') ++first;
  if (first == key.size()) return key;  // empty, or underscores only
  qsizetype last = key.size() - 1;
  while (last > first && key[last] == u'_') --last;
  const QStringView words = QStringView(key).mid(first, last - first + 1);
  // Skipping empty parts lets "a__b" count as two words and become "aB".
  const QList<QStringView> parts = words.split(u'_', Qt::SkipEmptyParts);
  if (parts.size() <= 1) return key;  // no word boundary: maybe camel case already
  // For "_SOURCE_URL_", first is 1 and last is 10; "source" and "Url" are joined and the outer
  // underscores go back on, giving "_sourceUrl_".
  QString joined = text::lowercased(parts.first().toString());
  for (qsizetype i = 1; i < parts.size(); ++i) {
    const QString part = parts[i].toString();
    // Takes a whole grapheme, so a surrogate pair or a letter with a combining mark isn't split
    // before upper-casing.
    const qsizetype head = text::graphemePrefix(part, 1).size();
    joined += part.left(head).toUpper() + text::lowercased(part.mid(head));
  }
  return key.left(first) + joined + key.mid(last + 1);
}

QJsonValue withKeysFromSnakeCase(const QJsonValue& value) {
  if (value.isArray()) {
    QJsonArray converted;
    for (const QJsonValue& element : value.toArray()) {
      converted.append(withKeysFromSnakeCase(element));
    }
    return converted;
  }
  if (value.isObject()) {
    const QJsonObject object = value.toObject();
    QJsonObject converted;
    for (auto it = object.begin(); it != object.end(); ++it) {
      // Keys come in sorted order and "U" sorts before "_", so between sourceUrl and source_url
      // the value of sourceUrl is kept.
      const QString key = it.key().contains(u'_') ? keyFromSnakeCase(it.key()) : it.key();
      // Two spellings of one key: the first in key order stays.
      if (!converted.contains(key)) converted.insert(key, withKeysFromSnakeCase(it.value()));
    }
    return converted;
  }
  return value;
}

QString lenientText(const QJsonObject& object, const QString& key, const QString& fallback) {
  const QJsonValue value = object.value(key);
  return value.isString() ? value.toString() : fallback;
}

QStringList lenientTextList(const QJsonObject& object, const QString& key) {
  const QJsonValue value = object.value(key);
  if (!value.isArray()) return {};
  const QJsonArray array = value.toArray();
  QStringList texts;
  texts.reserve(array.size());
  for (const QJsonValue& element : array) {
    // One element of another type empties the whole list, whereas decodeLossyArray skips just that
    // element.
    if (!element.isString()) return {};
    texts.append(element.toString());
  }
  return texts;
}

}  // namespace orvane
