/*
 * Turns the lines of an event stream into a growing answer text. Data lines are collected until an
 * empty line joins and decodes them as one JSON payload, which then extends the text, completes
 * the stream or fails it. The text lasts across events, while the collected data is emptied at
 * each dispatch.
 */
#include "cloud/server_sent_events.h"

#include <QJsonObject>

#include "foundation/text.h"

namespace orvane {

namespace {

using json::JsonError;

// Absent and null read as nothing; any other type than a string fails.
std::expected<std::optional<QString>, JsonError> optionalStringField(const QJsonObject& object,
                                                                     const QString& key) {
  // value() gives Undefined for an absent key, so that case needs its own test beside null.
  const QJsonValue value = object.value(key);
  if (value.isUndefined() || value.isNull()) return std::optional<QString>();
  if (!value.isString()) {
    return std::unexpected(
        JsonError{JsonError::Kind::wrongType, key, -1, QStringLiteral("string")});
  }
  return std::optional<QString>(value.toString());
}

std::expected<std::optional<bool>, JsonError> optionalBoolField(const QJsonObject& object,
                                                                const QString& key) {
  const QJsonValue value = object.value(key);
  if (value.isUndefined() || value.isNull()) return std::optional<bool>();
  if (!value.isBool()) {
    return std::unexpected(JsonError{JsonError::Kind::wrongType, key, -1, QStringLiteral("bool")});
  }
  return std::optional<bool>(value.toBool());
}

}  // namespace

bool hasVisibleText(const QString& text) {
  // Goes by code points, so a character outside the basic plane is judged whole and not as two
  // surrogates.
  for (const char32_t c : text.toStdU32String()) {
    if (!text::isWhitespace(c)) return true;
  }
  return false;
}

std::expected<ServerSentEvents::Payload, JsonError> ServerSentEvents::Payload::decode(
    const QByteArray& utf8) {
  auto object = json::parseObject(utf8);
  if (!object) return std::unexpected(object.error());
  // The first wrong type ends decoding: {"delta":5,"done":"yes"} reports delta.
  auto delta = optionalStringField(*object, QStringLiteral("delta"));
  if (!delta) return std::unexpected(delta.error());
  auto done = optionalBoolField(*object, QStringLiteral("done"));
  if (!done) return std::unexpected(done.error());
  auto error = optionalStringField(*object, QStringLiteral("error"));
  if (!error) return std::unexpected(error.error());
  return Payload{*delta, *done, *error};
}

std::expected<std::optional<QString>, CloudFailure> ServerSentEvents::consume(QStringView line) {
  if (line.isEmpty()) return dispatchEvent();
  const qsizetype colon = line.indexOf(u':');
  // A line that starts with a colon has an empty field name and is skipped like any other non-data
  // field.
  const QStringView field = colon < 0 ? line : line.left(colon);
  if (field != u"data") return std::optional<QString>();
  QStringView value = colon < 0 ? QStringView() : line.mid(colon + 1);
  // Drops one space at most: "data:  x" keeps " x".
  if (value.startsWith(u' ')) value = value.mid(1);
  data_.append(value.toString());
  return std::optional<QString>();
}

std::expected<std::optional<QString>, CloudFailure> ServerSentEvents::dispatchEvent() {
  const QString joined = data_.join(u'\n');
  // Cleared before decoding, so a payload that fails leaves nothing behind for the next event.
  data_.clear();
  // A blank line without data ends here. Two bare "data" lines join to one LF, which isn't empty
  // and goes on to fail decoding.
  if (joined.isEmpty()) return std::optional<QString>();

  auto payload = Payload::decode(joined.toUtf8());
  if (!payload) return std::unexpected(CloudFailure(payload.error()));
  // Tested before the delta, so text in a closing event is not added, and an error counts only
  // together with done.
  if (payload->done.value_or(false)) {
    if (payload->error) return std::unexpected(CloudFailure(CloudError::stream(*payload->error)));
    completed_ = true;
    return std::optional<QString>();
  }
  if (!payload->delta || payload->delta->isEmpty()) return std::optional<QString>();
  text_ += *payload->delta;
  return std::optional<QString>(text_);
}

std::expected<QString, CloudFailure> ServerSentEvents::finish() const {
  if (completed_ && hasVisibleText(text_)) return text_;
  return std::unexpected(CloudFailure(CloudError::incompleteStream()));
}

}  // namespace orvane
