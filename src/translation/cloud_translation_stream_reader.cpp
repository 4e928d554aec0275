/*
 * Turns the raw bytes of a streamed reply into deltas for the callback and one final outcome.
 * feed() cuts the bytes at line feeds, readLine() picks out the data lines and acts on them, and
 * decodeFrame() parses their JSON. A line that is still open at the end of a call waits in buffer_
 * for the next one, so pieces may break anywhere, even inside a character.
 */
#include "translation/cloud_translation_stream_reader.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cstring>

namespace orvane {
namespace {

constexpr QByteArrayView kDataField = "data:";

// Absent for a missing or null value; false when the value has another type.
template <class T, class Read>
bool readOptional(const QJsonObject& object, QLatin1String key, std::optional<T>& out, Read read) {
  const QJsonValue value = object.value(key);
  if (value.isUndefined() || value.isNull()) return true;
  out = read(value);
  // The value is present here, so an empty result can only mean that the reader refused it.
  return out.has_value();
}

std::optional<QString> stringOf(const QJsonValue& value) {
  return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

std::optional<bool> boolOf(const QJsonValue& value) {
  return value.isBool() ? std::optional(value.toBool()) : std::nullopt;
}

// An object that lacks a count gives nullopt too, which makes the whole frame unreadable, its
// "done" included.
std::optional<TranslationUsage> usageOf(const QJsonValue& value) {
  return value.isObject() ? TranslationUsage::fromJson(value.toObject()) : std::nullopt;
}

}  // namespace

CloudTranslationStreamReader::CloudTranslationStreamReader(DeltaCallback onDelta)
    : onDelta_(std::move(onDelta)) {}

std::optional<CloudTranslationStreamReader::Frame> CloudTranslationStreamReader::decodeFrame(
    QByteArrayView json) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray(), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  const QJsonObject object = document.object();
  Frame frame;
  // The chain stops at the first key of a wrong type, and the partly filled frame is then thrown
  // away.
  const bool readable = readOptional(object, QLatin1String("delta"), frame.delta, stringOf) &&
                        readOptional(object, QLatin1String("done"), frame.done, boolOf) &&
                        readOptional(object, QLatin1String("text"), frame.text, stringOf) &&
                        readOptional(object, QLatin1String("error"), frame.error, stringOf) &&
                        readOptional(object, QLatin1String("usage"), frame.usage, usageOf);
  if (!readable) return std::nullopt;
  return frame;
}

std::optional<CloudTranslationStreamReader::Outcome> CloudTranslationStreamReader::feed(
    QByteArrayView bytes) {
  const char* const end = bytes.data() + bytes.size();
  const char* position = bytes.data();
  // An empty view ends here at once, so memchr never gets its possibly null pointer.
  while (position != end) {
    const auto* lineFeed =
        static_cast<const char*>(std::memchr(position, '\n', size_t(end - position)));
    // The line feed is not counted. With 65536 bytes buffered, a piece that starts with a line
    // feed adds 0 and fits, while one more byte of text makes 65537 and ends the call.
    const qsizetype length = (lineFeed ? lineFeed : end) - position;
    // Bytes join the line one at a time in the reading this follows: the line is over the
    // limit as soon as one byte would go beyond it.
    if (buffer_.size() + length > kLineLimit) {
      return std::unexpected(CloudTranslationError::skipped);
    }
    if (!lineFeed) {
      buffer_.append(position, length);
      break;
    }
    std::optional<Outcome> outcome;
    // A line that lies whole within this piece is read in place, without a copy.
    if (buffer_.isEmpty()) {
      outcome = readLine(QByteArrayView(position, length));
    } else {
      buffer_.append(position, length);
      // readLine() gets a view into buffer_, so the buffer may be emptied only after it returns.
      outcome = readLine(buffer_);
      buffer_.resize(0);  // keeps its capacity for the next line
    }
    if (outcome) return outcome;
    position = lineFeed + 1;
  }
  return std::nullopt;
}

std::optional<CloudTranslationStreamReader::Outcome> CloudTranslationStreamReader::readLine(
    QByteArrayView line) {
  // Comes after the limit check in feed(), so a carriage return counts towards the length of the
  // line.
  if (line.endsWith('\r')) line.chop(1);
  if (!line.startsWith(kDataField)) return std::nullopt;
  // Spaces after the colon stay in the slice; the JSON parser skips them.
  const std::optional<Frame> frame = decodeFrame(line.sliced(kDataField.size()));
  if (!frame) return std::nullopt;
  // Runs before the check for "done", so a delta in the closing frame still reaches the callback
  // ahead of the outcome. An empty std::function would throw when called, hence the last
  // condition.
  if (frame->delta && !frame->delta->isEmpty() && onDelta_) onDelta_(*frame->delta);
  // A missing "done" compares unequal to true, just as false does, and the reading goes on.
  if (frame->done != true) return std::nullopt;
  // An error wins over any text in the same frame.
  if (frame->error) return std::unexpected(CloudTranslationError::skipped);
  if (frame->text && !frame->text->isEmpty()) {
    return CloudTranslationResult{*frame->text, frame->usage};
  }
  return std::unexpected(CloudTranslationError::skipped);
}

}  // namespace orvane
