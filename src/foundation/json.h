#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <expected>
#include <optional>

// Our own JSON writer (sorted keys, exact number text, chosen escapes), the parse entry point,
// lenient and strict field readers and ISO 8601 date text.
namespace orvane::json {

struct JsonError {
  enum class Kind {
    notRepresentable,  // NaN or infinity: JSON has no text for them
    parseFailed,       // the bytes are not JSON
    notAnObject,       // valid JSON, but the top level is not an object
    missingKey,        // a required field is absent
    wrongType,         // a required field holds another type (null included)
  };
  Kind kind = Kind::parseFailed;
  QString key;            // the field, for missingKey / wrongType
  qsizetype offset = -1;  // byte offset, for parseFailed
  QString detail;         // parser message or the type found

  QString message() const;
  bool operator==(const JsonError&) const = default;
};

struct WriteOptions {
  // Write "/" as "\/", as the platform writer we replace does.
  bool escapeSlashes = true;
};

// Object keys are sorted ascending by UTF-16 code units. A number with a whole value within
// ±2^53 (or stored as an exact 64-bit integer) is written as an integer; any other number as the
// shortest text that reads back as the same double. NaN and infinities are an error.
std::expected<QByteArray, JsonError> writeCompact(const QJsonValue& value,
                                                  WriteOptions options = {});
// Two-space indent, one value per line, `"key" : value`; empty containers stay "[]" / "{}".
// No trailing newline.
std::expected<QByteArray, JsonError> writePretty(const QJsonValue& value,
                                                 WriteOptions options = {});

// Parses UTF-8 JSON whose top level must be an object.
std::expected<QJsonObject, JsonError> parseObject(const QByteArray& bytes);

// Lenient readers: nullopt when the key is absent, null, or holds another type.
std::optional<QString> optionalString(const QJsonObject& object, const QString& key);
std::optional<bool> optionalBool(const QJsonObject& object, const QString& key);
// Whole numbers only (1.5 gives nullopt), within the qint64 range.
std::optional<qint64> optionalInt(const QJsonObject& object, const QString& key);
std::optional<double> optionalDouble(const QJsonObject& object, const QString& key);
std::optional<QJsonArray> optionalArray(const QJsonObject& object, const QString& key);
std::optional<QJsonObject> optionalObject(const QJsonObject& object, const QString& key);

// Strict readers: missingKey when absent, wrongType otherwise (null is a wrong type).
std::expected<QString, JsonError> requireString(const QJsonObject& object, const QString& key);
std::expected<bool, JsonError> requireBool(const QJsonObject& object, const QString& key);
std::expected<qint64, JsonError> requireInt(const QJsonObject& object, const QString& key);
std::expected<double, JsonError> requireDouble(const QJsonObject& object, const QString& key);
std::expected<QJsonArray, JsonError> requireArray(const QJsonObject& object, const QString& key);
std::expected<QJsonObject, JsonError> requireObject(const QJsonObject& object, const QString& key);

// A whole-valued number as qint64, or nullopt (fraction, out of range, not a number).
std::optional<qint64> integerOf(const QJsonValue& value);

// UTC internet date-time: "2026-12-16T02:48:49Z", or "2026-12-16T02:48:49.123Z" with
// fractional seconds (milliseconds). An invalid date gives an empty string.
QString formatIso8601(const QDateTime& dateTime, bool fractionalSeconds = false);
// Accepts "YYYY-MM-DDTHH:MM:SS", optional fractional seconds (1–9 digits, kept to the
// millisecond), then "Z" or "±hh:mm". The result is in UTC.
std::optional<QDateTime> parseIso8601(const QString& text);

}  // namespace orvane::json
