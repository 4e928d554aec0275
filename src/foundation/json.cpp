/*
 * Writes JSON values as UTF-8 bytes, reads typed members out of JSON objects, and converts
 * timestamps to and from ISO 8601 text. Writing walks the value recursively and appends to a
 * single buffer with sorted keys, so equal objects give equal bytes; a number without a JSON form
 * stops the walk and its error replaces the partial text. Reading begins with parseObject, whose
 * object goes to the optional or the require functions. Both groups use the same small converters
 * and so agree on what counts as each type: the first answers any mismatch with nullopt, the
 * second says which key failed and why.
 */
#include "foundation/json.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QVariant>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace orvane::json {

namespace {

// Up to this magnitude every whole number has its own double. Beyond it neighbours are 2 or more
// apart, so printing all the digits would suggest a precision that is not there.
constexpr double kMaxExactInteger = 9007199254740992.0;  // 2^53

// Callers pass only the fields that their kind uses. An offset of -1 means that there is no
// position in a text to point at.
JsonError makeError(JsonError::Kind kind, QString key = {}, qsizetype offset = -1,
                    QString detail = {}) {
  JsonError error;
  error.kind = kind;
  error.key = std::move(key);
  error.offset = offset;
  error.detail = std::move(detail);
  return error;
}

const char* typeName(QJsonValue::Type type) {
  switch (type) {
    case QJsonValue::Null:
      return "null";
    case QJsonValue::Bool:
      return "bool";
    case QJsonValue::Double:
      return "number";
    case QJsonValue::String:
      return "string";
    case QJsonValue::Array:
      return "array";
    case QJsonValue::Object:
      return "object";
    case QJsonValue::Undefined:
      break;
  }
  return "undefined";
}

void appendHexEscape(QByteArray& out, char16_t unit) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  out += kHex[(unit >> 12) & 0xF];
  out += kHex[(unit >> 8) & 0xF];
  out += kHex[(unit >> 4) & 0xF];
  out += kHex[unit & 0xF];
}

// The code point must not be a surrogate and must not exceed 0x10FFFF; this is not checked here,
// appendString sorts such units out first. Example: U+00E9 takes the second branch and gives 0xC0
// | 0x03 = 0xC3 and 0x80 | 0x29 = 0xA9.
void appendUtf8(QByteArray& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void appendString(QByteArray& out, const QString& text, const WriteOptions& options) {
  out += '"';
  const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t unit = units[i];
    // The `continue` statements belong to the loop, so a unit handled here skips the code after
    // the switch. The `break` in the default case only leaves the switch.
    switch (unit) {
      case u'"':
        out += "\\\"";
        continue;
      case u'\\':
        out += "\\\\";
        continue;
      case u'/':
        // JSON reads both forms as the same character, so the option changes the bytes but not the
        // value.
        out += options.escapeSlashes ? "\\/" : "/";
        continue;
      case u'\n':
        out += "\\n";
        continue;
      case u'\r':
        out += "\\r";
        continue;
      case u'\t':
        out += "\\t";
        continue;
      case u'\b':
        out += "\\b";
        continue;
      case u'\f':
        out += "\\f";
        continue;
      default:
        break;
    }
    // JSON forbids raw characters below 0x20 in strings. Those with a short escape were handled
    // above; the rest need the hex form.
    if (unit < 0x20) {
      appendHexEscape(out, unit);
    } else if (QChar::isHighSurrogate(unit) && i + 1 < size &&
               QChar::isLowSurrogate(units[i + 1])) {
      // Two units make one code point: D83D DE00 gives U+1F600, written as four bytes. The extra
      // step of `i` skips the second half, which would otherwise be taken for a lone surrogate.
      appendUtf8(out, QChar::surrogateToUcs4(unit, units[i + 1]));
      ++i;
    } else if (QChar::isSurrogate(unit)) {
      // A lone surrogate has no UTF-8 form; the escape keeps it instead of replacing it.
      appendHexEscape(out, unit);
    } else {
      appendUtf8(out, unit);
    }
  }
  out += '"';
}

std::expected<void, JsonError> appendNumber(QByteArray& out, const QJsonValue& value) {
  // Qt keeps integers (and integral doubles that fit) as exact 64-bit integers.
  const QVariant variant = value.toVariant();
  if (variant.typeId() == QMetaType::LongLong) {
    out += QByteArray::number(variant.toLongLong());
    return {};
  }
  const double number = value.toDouble();
  // JSON has no form for infinity or NaN. The key stays empty, since this function sees just the
  // value and not where it stands.
  if (!std::isfinite(number)) {
    return std::unexpected(
        makeError(JsonError::Kind::notRepresentable, {}, -1, QString::number(number)));
  }
  // Whole doubles in the exact range are written without exponent or fraction, so the same number
  // looks the same whether it was stored as an integer or a double.
  if (number == std::trunc(number) && std::fabs(number) <= kMaxExactInteger) {
    out += QByteArray::number(static_cast<qint64>(number));
    return {};
  }
  char buffer[64];
  // Gives the shortest digits that read back as the same double, whatever the locale. That takes
  // at most 24 characters, so the buffer cannot run out and the result's error code needs no
  // check.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  // to_chars writes no terminating NUL, so the length comes from the end pointer.
  out.append(buffer, result.ptr - buffer);
  return {};
}

void appendIndent(QByteArray& out, int depth) { out.append(qsizetype(depth) * 2, ' '); }

// Calls itself once per nesting level; `depth` matters for the indent alone. On an error `out` is
// left with partial text, which write() drops.
std::expected<void, JsonError> appendValue(QByteArray& out, const QJsonValue& value,
                                           const WriteOptions& options, bool pretty, int depth) {
  switch (value.type()) {
    case QJsonValue::Null:
    // An undefined value is written as null, so that the output stays well-formed.
    case QJsonValue::Undefined:
      out += "null";
      return {};
    case QJsonValue::Bool:
      out += value.toBool() ? "true" : "false";
      return {};
    case QJsonValue::Double:
      return appendNumber(out, value);
    case QJsonValue::String:
      appendString(out, value.toString(), options);
      return {};
    case QJsonValue::Array: {
      const QJsonArray array = value.toArray();
      // Empty arrays and objects stay on one line in the pretty form too, because they return
      // before a line break is added.
      if (array.isEmpty()) {
        out += "[]";
        return {};
      }
      out += '[';
      bool first = true;
      for (const QJsonValue& element : array) {
        // The comma goes before every element but the first, so none is left dangling before the
        // closing bracket.
        if (!first) out += ',';
        first = false;
        if (pretty) {
          out += '\n';
          appendIndent(out, depth + 1);
        }
        if (auto r = appendValue(out, element, options, pretty, depth + 1); !r) return r;
      }
      if (pretty) {
        out += '\n';
        appendIndent(out, depth);
      }
      out += ']';
      return {};
    }
    case QJsonValue::Object: {
      const QJsonObject object = value.toObject();
      if (object.isEmpty()) {
        out += "{}";
        return {};
      }
      QStringList keys = object.keys();
      std::sort(keys.begin(), keys.end());  // QString orders by UTF-16 code units
      out += '{';
      bool first = true;
      for (const QString& key : keys) {
        if (!first) out += ',';
        first = false;
        if (pretty) {
          out += '\n';
          appendIndent(out, depth + 1);
        }
        appendString(out, key, options);
        out += pretty ? " : " : ":";
        if (auto r = appendValue(out, object.value(key), options, pretty, depth + 1); !r) {
          return r;
        }
      }
      if (pretty) {
        out += '\n';
        appendIndent(out, depth);
      }
      out += '}';
      return {};
    }
  }
  return {};
}

std::expected<QByteArray, JsonError> write(const QJsonValue& value, WriteOptions options,
                                           bool pretty) {
  QByteArray out;
  if (auto r = appendValue(out, value, options, pretty, 0); !r) {
    return std::unexpected(r.error());
  }
  return out;
}

// Looks up `key` for a strict reader: the value, or missingKey.
std::expected<QJsonValue, JsonError> lookup(const QJsonObject& object, const QString& key) {
  // A key that is present with the value null is found here. require() then reports it as
  // wrongType, so missingKey means that the key is truly absent.
  const auto it = object.constFind(key);
  if (it == object.constEnd()) {
    return std::unexpected(makeError(JsonError::Kind::missingKey, key));
  }
  return it.value();
}

// The detail names types and not the value. For 1.5 read by requireInt it is "expected whole
// number, found number".
JsonError wrongType(const QString& key, const QJsonValue& found, const char* expected) {
  return makeError(JsonError::Kind::wrongType, key, -1,
                   QStringLiteral("expected %1, found %2")
                       .arg(QLatin1String(expected), QLatin1String(typeName(found.type()))));
}

// Looks the key up first and converts second, so an absent key is reported as missing and not as a
// wrong type. `convert` signals a mismatch with nullopt; the name in `expected` is used for the
// message alone.
template <class T, class Convert>
std::expected<T, JsonError> require(const QJsonObject& object, const QString& key,
                                    const char* expected, Convert convert) {
  auto value = lookup(object, key);
  if (!value) return std::unexpected(value.error());
  std::optional<T> converted = convert(*value);
  if (!converted) return std::unexpected(wrongType(key, *value, expected));
  return *std::move(converted);
}

// The type test in these converters is needed because Qt's toString, toBool and the like return a
// default on a mismatch, which would look like real data. An undefined value fails each test, and
// the optional readers rely on that for absent keys.
std::optional<QString> stringOf(const QJsonValue& v) {
  if (!v.isString()) return std::nullopt;
  return v.toString();
}
std::optional<bool> boolOf(const QJsonValue& v) {
  if (!v.isBool()) return std::nullopt;
  return v.toBool();
}
// Accepts whole numbers as well, since JSON has a single number type.
std::optional<double> doubleOf(const QJsonValue& v) {
  if (!v.isDouble()) return std::nullopt;
  return v.toDouble();
}
std::optional<QJsonArray> arrayOf(const QJsonValue& v) {
  if (!v.isArray()) return std::nullopt;
  return v.toArray();
}
std::optional<QJsonObject> objectOf(const QJsonValue& v) {
  if (!v.isObject()) return std::nullopt;
  return v.toObject();
}

// Reads exactly `count` decimal digits at `pos`.
std::optional<int> digits(const QString& text, qsizetype& pos, int count) {
  // `pos` moves only after the full count has been read, so a failed call leaves it where it was.
  if (pos + count > text.size()) return std::nullopt;
  int value = 0;
  for (int i = 0; i < count; ++i) {
    const char16_t c = text[pos + i].unicode();
    // Compares with ASCII digits, because QChar::isDigit also accepts the digits of other scripts,
    // for which the subtraction below gives nonsense.
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  pos += count;
  return value;
}

// Moves `pos` on a match only, so parseIso8601 can try one character after another at the same
// place.
bool expect(const QString& text, qsizetype& pos, char16_t c) {
  if (pos >= text.size() || text[pos].unicode() != c) return false;
  ++pos;
  return true;
}

}  // namespace

QString JsonError::message() const {
  switch (kind) {
    case Kind::notRepresentable:
      return QStringLiteral("number %1 cannot be written as JSON").arg(detail);
    case Kind::parseFailed:
      // The detail is filled in last, so a percent sign with a digit in it is not taken for a
      // placeholder.
      return QStringLiteral("invalid JSON at offset %1: %2").arg(offset).arg(detail);
    case Kind::notAnObject:
      return QStringLiteral("JSON top level is not an object");
    case Kind::missingKey:
      return QStringLiteral("key \"%1\" is missing").arg(key);
    case Kind::wrongType:
      return QStringLiteral("key \"%1\" has the wrong type (%2)").arg(key, detail);
  }
  return {};
}

std::expected<QByteArray, JsonError> writeCompact(const QJsonValue& value, WriteOptions options) {
  return write(value, options, false);
}

// No line break follows the last bracket; a caller that wants one has to add it.
std::expected<QByteArray, JsonError> writePretty(const QJsonValue& value, WriteOptions options) {
  return write(value, options, true);
}

std::expected<QJsonObject, JsonError> parseObject(const QByteArray& bytes) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError) {
    return std::unexpected(
        makeError(JsonError::Kind::parseFailed, {}, error.offset, error.errorString()));
  }
  // An array at the top level parses without error, so it has to be refused separately.
  if (!document.isObject()) {
    return std::unexpected(makeError(JsonError::Kind::notAnObject));
  }
  return document.object();
}

std::optional<qint64> integerOf(const QJsonValue& value) {
  if (!value.isDouble()) return std::nullopt;
  const QVariant variant = value.toVariant();
  if (variant.typeId() == QMetaType::LongLong) return variant.toLongLong();
  const double number = value.toDouble();
  // 2^63 is exactly representable and just out of range; anything below it converts exactly.
  if (!std::isfinite(number) || number != std::trunc(number) || number < -9223372036854775808.0 ||
      number >= 9223372036854775808.0) {
    return std::nullopt;
  }
  // The range test above is what makes this cast defined; casting a double outside the range of
  // qint64 is undefined behaviour.
  return static_cast<qint64>(number);
}

// An absent key yields an undefined value, so absent, null and wrongly typed members all come back
// as nullopt. Where the difference matters, the require functions report it.
std::optional<QString> optionalString(const QJsonObject& object, const QString& key) {
  return stringOf(object.value(key));
}
std::optional<bool> optionalBool(const QJsonObject& object, const QString& key) {
  return boolOf(object.value(key));
}
std::optional<qint64> optionalInt(const QJsonObject& object, const QString& key) {
  return integerOf(object.value(key));
}
std::optional<double> optionalDouble(const QJsonObject& object, const QString& key) {
  return doubleOf(object.value(key));
}
std::optional<QJsonArray> optionalArray(const QJsonObject& object, const QString& key) {
  return arrayOf(object.value(key));
}
std::optional<QJsonObject> optionalObject(const QJsonObject& object, const QString& key) {
  return objectOf(object.value(key));
}

std::expected<QString, JsonError> requireString(const QJsonObject& object, const QString& key) {
  return require<QString>(object, key, "string", stringOf);
}
std::expected<bool, JsonError> requireBool(const QJsonObject& object, const QString& key) {
  return require<bool>(object, key, "bool", boolOf);
}
std::expected<qint64, JsonError> requireInt(const QJsonObject& object, const QString& key) {
  return require<qint64>(object, key, "whole number", integerOf);
}
std::expected<double, JsonError> requireDouble(const QJsonObject& object, const QString& key) {
  return require<double>(object, key, "number", doubleOf);
}
std::expected<QJsonArray, JsonError> requireArray(const QJsonObject& object, const QString& key) {
  return require<QJsonArray>(object, key, "array", arrayOf);
}
std::expected<QJsonObject, JsonError> requireObject(const QJsonObject& object, const QString& key) {
  return require<QJsonObject>(object, key, "object", objectOf);
}

QString formatIso8601(const QDateTime& dateTime, bool fractionalSeconds) {
  if (!dateTime.isValid()) return {};
  // Converted before it is split into date and time, because the shift can change the day:
  // 2026-03-07 00:30 at +01:00 becomes 2026-03-06T23:30:00Z.
  const QDateTime utc = dateTime.toUTC();
  const QDate date = utc.date();
  const QTime time = utc.time();
  QString text = QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d", date.year(), date.month(),
                                   date.day(), time.hour(), time.minute(), time.second());
  // Always three digits, so 7 ms is ".007". Without the option the milliseconds are cut off, not
  // rounded.
  if (fractionalSeconds) text += QString::asprintf(".%03d", time.msec());
  text += u'Z';
  return text;
}

// Reads strictly from left to right, with `pos` as the one cursor that digits() and expect()
// advance. Seconds and a zone are required, "T" and "Z" must be capitals, and the result is in UTC
// whatever offset the text had.
std::optional<QDateTime> parseIso8601(const QString& text) {
  qsizetype pos = 0;
  const auto year = digits(text, pos, 4);
  if (!year || !expect(text, pos, u'-')) return std::nullopt;
  const auto month = digits(text, pos, 2);
  if (!month || !expect(text, pos, u'-')) return std::nullopt;
  const auto day = digits(text, pos, 2);
  if (!day || !expect(text, pos, u'T')) return std::nullopt;
  const auto hour = digits(text, pos, 2);
  if (!hour || !expect(text, pos, u':')) return std::nullopt;
  const auto minute = digits(text, pos, 2);
  if (!minute || !expect(text, pos, u':')) return std::nullopt;
  const auto second = digits(text, pos, 2);
  if (!second) return std::nullopt;

  int millisecond = 0;
  if (expect(text, pos, u'.')) {
    int count = 0;
    while (pos < text.size() && text[pos].isDigit() && text[pos].unicode() < 0x80) {
      // Digits after the third are read but dropped, not rounded: ".1239" gives 123 ms.
      if (count < 3) millisecond = millisecond * 10 + (text[pos].unicode() - u'0');
      ++count;
      ++pos;
    }
    // A point needs 1 to 9 digits after it, so "12:00:00.Z" is refused.
    if (count == 0 || count > 9) return std::nullopt;
    // Fills short fractions up to milliseconds: ".5" has one digit, so 5 becomes 50 and then 500.
    for (int i = count; i < 3; ++i) millisecond *= 10;
  }

  int offsetSeconds = 0;
  // A time without a zone is refused, since it would not name a definite moment.
  if (!expect(text, pos, u'Z')) {
    int sign = 0;
    if (expect(text, pos, u'+')) {
      sign = 1;
    } else if (expect(text, pos, u'-')) {
      sign = -1;
    } else {
      return std::nullopt;
    }
    const auto offsetHours = digits(text, pos, 2);
    if (!offsetHours || !expect(text, pos, u':')) return std::nullopt;
    const auto offsetMinutes = digits(text, pos, 2);
    if (!offsetMinutes || *offsetHours > 23 || *offsetMinutes > 59) return std::nullopt;
    offsetSeconds = sign * (*offsetHours * 3600 + *offsetMinutes * 60);
  }
  // Refuses anything left over after the zone.
  if (pos != text.size()) return std::nullopt;

  const QDate date(*year, *month, *day);
  const QTime time(*hour, *minute, *second, millisecond);
  // digits() checks the form but not the range, so a date such as 2026-02-30 or an hour of 24 is
  // caught here.
  if (!date.isValid() || !time.isValid()) return std::nullopt;
  // The offset says how far the written time is ahead of UTC, so it is subtracted: 12:00:00+02:00
  // has an offset of 7200 s and gives 10:00:00 UTC.
  return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

}  // namespace orvane::json
