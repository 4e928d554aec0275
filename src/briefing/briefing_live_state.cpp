/*
 * Writes the live state as JSON and reads it back in two ways. fromJson takes stored state and
 * gives up at the first wrong or missing field, returning the error. parseReply takes what the
 * model wrote, keeps the usable elements and fails only when no object can be found. toJson,
 * fromJson and parseReply spell the same keys separately, so a renamed key has to change in each
 * of them or the round trip through jsonText breaks.
 */
#include "briefing/briefing_live_state.h"

#include <QJsonArray>

#include "briefing/reply_json.h"
#include "briefing/stored_json.h"

namespace orvane {

namespace {

// Names are decoded as Latin-1, so keep them ASCII; a UTF-8 name would turn into different
// characters and match nothing.
QString key(const char* name) { return QString::fromLatin1(name); }

// Only wholeness is checked, not range: -1 passes, 1.5 is an error.
std::expected<qint64, json::JsonError> requireIndex(const QJsonValue& value) {
  if (const auto index = json::integerOf(value)) return *index;
  return std::unexpected(stored_json::wrongType({}, QStringLiteral("whole number expected")));
}

std::expected<QString, json::JsonError> requireText(const QJsonValue& value) {
  if (value.isString()) return value.toString();
  return std::unexpected(stored_json::wrongType({}, QStringLiteral("string expected")));
}

// Both fields must be present, but an empty string is a valid quote.
std::expected<BriefingLiveState::Answered, json::JsonError> answeredFromJson(
    const QJsonValue& value) {
  if (!value.isObject()) {
    return std::unexpected(stored_json::wrongType({}, QStringLiteral("object expected")));
  }
  const QJsonObject object = value.toObject();
  const auto i = json::requireInt(object, key("i"));
  if (!i) return std::unexpected(i.error());
  const auto quote = json::requireString(object, key("quote"));
  if (!quote) return std::unexpected(quote.error());
  return BriefingLiveState::Answered{*i, *quote};
}

std::expected<BriefingLiveState::Suggestion, json::JsonError> suggestionFromJson(
    const QJsonValue& value) {
  if (!value.isObject()) {
    return std::unexpected(stored_json::wrongType({}, QStringLiteral("object expected")));
  }
  const QJsonObject object = value.toObject();
  BriefingLiveState::Suggestion suggestion;
  // Pairs the address of each member with its key, so one loop fills the three; the first missing
  // or mistyped text ends the read.
  for (auto [field, name] : {std::pair{&suggestion.ja, "ja"}, std::pair{&suggestion.zh, "zh"},
                             std::pair{&suggestion.why, "why"}}) {
    const auto text = json::requireString(object, key(name));
    if (!text) return std::unexpected(text.error());
    *field = *text;
  }
  return suggestion;
}

// The elements of `value` when it is an array of objects only; none otherwise.
std::optional<QList<QJsonObject>> objectsOnly(const QJsonValue& value) {
  // A missing key arrives here as an undefined value, which is no array, and so ends like a
  // mistyped one.
  if (!value.isArray()) return std::nullopt;
  QList<QJsonObject> objects;
  for (const QJsonValue& element : value.toArray()) {
    if (!element.isObject()) return std::nullopt;
    objects.append(element.toObject());
  }
  return objects;
}

// Empty for a missing key and for a value of another type: a quote of 5 reads as "".
QString textOrEmpty(const QJsonObject& object, const char* name) {
  return lenientText(object, key(name));
}

}  // namespace

QJsonObject BriefingLiveState::toJson() const {
  QJsonArray answeredArray;
  for (const Answered& entry : answered) {
    // The index goes in as a 64-bit integer, not a double, so 9007199254740993 (2^53 + 1) is
    // written exactly.
    answeredArray.append(QJsonObject{{"i", QJsonValue(entry.i)}, {"quote", entry.quote}});
  }
  QJsonArray askedArray;
  for (const qint64 index : asked) askedArray.append(QJsonValue(index));
  QJsonArray suggestionArray;
  for (const Suggestion& s : suggestions) {
    suggestionArray.append(QJsonObject{{"ja", s.ja}, {"zh", s.zh}, {"why", s.why}});
  }
  return {{"points", QJsonArray::fromStringList(points)},
          {"answered", answeredArray},
          {"asked", askedArray},
          {"suggestions", suggestionArray}};
}

std::expected<BriefingLiveState, json::JsonError> BriefingLiveState::fromJson(
    const QJsonValue& value) {
  if (!value.isObject()) {
    json::JsonError error;
    error.kind = json::JsonError::Kind::notAnObject;
    return std::unexpected(error);
  }
  const QJsonObject object = value.toObject();
  BriefingLiveState state;
  // Fields are read in a fixed order and the first failure returns, so a value with several bad
  // fields reports just the earliest of them.
  auto points = stored_json::requireList<QString>(object, key("points"), requireText);
  if (!points) return std::unexpected(points.error());
  state.points = std::move(*points);
  auto answered = stored_json::requireList<Answered>(object, key("answered"), answeredFromJson);
  if (!answered) return std::unexpected(answered.error());
  state.answered = std::move(*answered);
  auto asked = stored_json::requireList<qint64>(object, key("asked"), requireIndex);
  if (!asked) return std::unexpected(asked.error());
  state.asked = std::move(*asked);
  auto suggestions =
      stored_json::requireList<Suggestion>(object, key("suggestions"), suggestionFromJson);
  if (!suggestions) return std::unexpected(suggestions.error());
  state.suggestions = std::move(*suggestions);
  return state;
}

QString BriefingLiveState::jsonText() const {
  const auto bytes = json::writeCompact(toJson());
  return bytes ? QString::fromUtf8(*bytes) : QStringLiteral("{}");
}

std::optional<BriefingLiveState> BriefingLiveState::parseReply(const QString& reply) {
  const auto object = replyJsonObject(reply);
  if (!object) return std::nullopt;
  // From here on the result is a state, even an empty one: a reply object with none of the keys is
  // not a failure.
  BriefingLiveState state;
  // toArray() gives an empty array for a missing or mistyped value, so "points": "一" yields no
  // points and no error.
  for (const QJsonValue& point : object->value(key("points")).toArray()) {
    if (point.isString() && !point.toString().isEmpty()) state.points.append(point.toString());
  }
  for (const QJsonValue& index : object->value(key("asked")).toArray()) {
    if (const auto whole = json::integerOf(index)) state.asked.append(*whole);
  }
  if (const auto entries = objectsOnly(object->value(key("answered")))) {
    for (const QJsonObject& entry : *entries) {
      const auto i = json::integerOf(entry.value(key("i")));
      // Without a whole index the quote belongs to no question, so this entry alone is skipped.
      if (i) state.answered.append(Answered{*i, textOrEmpty(entry, "quote")});
    }
  }
  if (const auto entries = objectsOnly(object->value(key("suggestions")))) {
    for (const QJsonObject& entry : *entries) {
      const QString ja = textOrEmpty(entry, "ja");
      // ja is the one text a suggestion must have; zh and why may stay empty.
      if (ja.isEmpty()) continue;
      state.suggestions.append(Suggestion{ja, textOrEmpty(entry, "zh"), textOrEmpty(entry, "why")});
    }
  }
  return state;
}

}  // namespace orvane
