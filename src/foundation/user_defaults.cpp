/*
 * Keeps typed settings as two JSON objects, stored values and launch arguments, and answers reads
 * from the arguments first. Typed and lenient reads copy a value out through rawValue and judge
 * its type afterwards, without the lock. Setters funnel into setRawValues, which changes memory
 * under mutex_, then calls persist, then emits. persist snapshots the state under mutex_ but does
 * the disk work under writeMutex_ alone, so a slow disk doesn't hold up readers. Where both locks
 * are needed, writeMutex_ comes first.
 */
#include "foundation/user_defaults.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/json.h"
#include "foundation/log.h"

namespace orvane {

namespace {

const QString kLogCategory = QStringLiteral("defaults");
const QString kDataTag = QStringLiteral("$data");

// An object counts as data if the tag is its sole key and the text under it is valid Base64.
// Anything else gives nullopt and stays an ordinary dictionary, which is why readDictionary asks
// this function too.
std::optional<QByteArray> dataOf(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject object = value.toObject();
  if (object.size() != 1) return std::nullopt;
  const QJsonValue encoded = object.value(kDataTag);
  if (!encoded.isString()) return std::nullopt;
  // Without the abort flag Qt skips invalid characters, so "!!" would decode to an empty array and
  // pass as data.
  auto decoded = QByteArray::fromBase64Encoding(encoded.toString().toLatin1(),
                                                QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;
  return decoded.decoded;
}

// JSON has no text for NaN or infinities; one such number would make the whole file unwritable.
bool representable(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::Double:
      return std::isfinite(value.toDouble());
    case QJsonValue::Array: {
      const QJsonArray array = value.toArray();
      return std::all_of(array.begin(), array.end(),
                         [](const QJsonValue& element) { return representable(element); });
    }
    case QJsonValue::Object: {
      const QJsonObject object = value.toObject();
      return std::all_of(object.begin(), object.end(),
                         [](const QJsonValue& element) { return representable(element); });
    }
    // Null and undefined must pass here, because they are how a removal reaches storeLocked.
    default:
      return true;
  }
}

template <class T>
Read<T> classify(const QJsonValue& value, std::optional<T> converted) {
  // Tested before the conversion, so that a missing key is absent and not a wrong type. A null in
  // the file is not undefined and ends up as wrongType.
  if (value.isUndefined()) return {};
  if (!converted) return {ValueState::wrongType, std::nullopt};
  return {ValueState::present, std::move(converted)};
}

// "5" is parsed as [5] and gives the number 5. "1,2" becomes [1,2], two elements, so it stays
// text, as does "hello world", which fails to parse, and an empty argument, which gives no
// element.
QJsonValue parseArgumentValue(const QString& text) {
  if (text == u"YES") return true;
  if (text == u"NO") return false;
  // Wrapped in an array so that scalars parse too; exactly one element must come out.
  QJsonParseError error{};
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray("[") + text.toUtf8() + QByteArray("]"), &error);
  if (error.error == QJsonParseError::NoError && document.array().size() == 1) {
    const QJsonValue value = document.array().first();
    // A bare null stays the text "null"; as a JSON null it would be a key that exists but that no
    // typed read could return.
    if (!value.isNull()) return value;
  }
  return text;
}

}  // namespace

UserDefaults::UserDefaults(std::optional<QString> path) : path_(std::move(path)) {}

UserDefaults::~UserDefaults() = default;

std::unique_ptr<UserDefaults> UserDefaults::inMemory() {
  // make_unique cannot reach the private constructor, hence the plain new. Without a path, persist
  // returns at once.
  return std::unique_ptr<UserDefaults>(new UserDefaults(std::nullopt));
}

// The fields are filled without mutex_, since no other thread can know the object before it is
// returned.
std::unique_ptr<UserDefaults> UserDefaults::openFile(const QString& path, const QDateTime& now) {
  std::unique_ptr<UserDefaults> defaults(new UserDefaults(path));
  std::optional<QString> problem;
  files::FileError failure;
  // A pipe or a device at the name would block the start before anything could be said.
  if (auto bytes = files::readRegularFileAtMost(path, kMaximumFileBytes)) {
    QByteArrayView view(*bytes);
    if (view.startsWith("\xEF\xBB\xBF")) view = view.sliced(3);
    const QByteArray content = view.toByteArray();
    // Checked apart from the parse, so that bad encoding is reported as its own kind and not as
    // invalid content.
    if (!files::isValidUtf8(content)) {
      failure =
          files::FileError{.kind = files::FileError::Kind::invalidUtf8, .path = path, .detail = {}};
      problem = failure.message();
    } else if (auto object = json::parseObject(content)) {
      defaults->persistent_ = *std::move(object);
    } else {
      failure = files::FileError{
          .kind = files::FileError::Kind::invalidContent, .path = path, .detail = {}};
      problem = path + QStringLiteral(": ") + object.error().message();
    }
  } else if (bytes.error().kind != files::FileError::Kind::missing) {
    // A missing file does not come here: it leaves problem unset, and the store starts out empty.
    failure = bytes.error();
    problem = failure.message();
  }
  if (!problem) return defaults;
  // Renamed, never overwritten: the user may still recover what the file held.
  const auto aside = files::setAsideUnreadable(path, now);
  // An empty name is treated like a failed rename, so setAside_ is filled only when there is a
  // place to name.
  if (aside && !aside->isEmpty()) {
    defaults->setAside_ = SetAside{.reason = *problem, .keptAt = *aside, .problem = failure};
    log::error(kLogCategory,
               QStringLiteral("settings not loaded, file kept as %1: %2").arg(*aside, *problem));
    // A fresh file, so that the next launch finds settings it can read.
    ++defaults->generation_;
    // persist skips the write when both generations are equal, and both start at 0; the increment
    // above is what gets the empty object written.
    defaults->persist();
    return defaults;
  }
  // Once this is set, persist returns early, so later changes stay in memory and the file is not
  // touched.
  defaults->loadError_ = problem;
  defaults->loadProblem_ = failure;
  log::error(kLogCategory,
             QStringLiteral("settings not loaded, file left as it is: %1").arg(*problem));
  return defaults;
}

std::optional<QString> UserDefaults::loadError() const {
  std::lock_guard lock(mutex_);
  return loadError_;
}

std::optional<files::FileError> UserDefaults::loadProblem() const {
  std::lock_guard lock(mutex_);
  return loadProblem_;
}

std::optional<UserDefaults::SetAside> UserDefaults::setAside() const {
  std::lock_guard lock(mutex_);
  return setAside_;
}

std::optional<files::FileError> UserDefaults::lastWriteError() const {
  std::lock_guard lock(mutex_);
  return lastWriteError_;
}

// The caller must hold mutex_, which is not recursive. An argument wins by being present, whatever
// its type: with "-a text" over a stored 1, readInteger reports wrongType and does not fall back
// to 1.
QJsonValue UserDefaults::effectiveLocked(const QString& key) const {
  const auto argument = arguments_.constFind(key);
  if (argument != arguments_.constEnd()) return argument.value();
  return persistent_.value(key);
}

QJsonValue UserDefaults::rawValue(const QString& key) const {
  std::lock_guard lock(mutex_);
  return effectiveLocked(key);
}

QJsonValue UserDefaults::argumentValue(const QString& key) const {
  std::lock_guard lock(mutex_);
  return arguments_.value(key);
}

bool UserDefaults::contains(const QString& key) const {
  std::lock_guard lock(mutex_);
  return arguments_.contains(key) || persistent_.contains(key);
}

QStringList UserDefaults::keys() const {
  std::lock_guard lock(mutex_);
  QStringList all = persistent_.keys();
  for (const QString& key : arguments_.keys()) {
    // Stored keys are already in the list, so a key in both domains appears once.
    if (!persistent_.contains(key)) all.append(key);
  }
  all.sort();
  return all;
}

Read<bool> UserDefaults::readBool(const QString& key) const {
  const QJsonValue value = rawValue(key);
  return classify(value, value.isBool() ? std::optional(value.toBool()) : std::nullopt);
}

Read<qint64> UserDefaults::readInteger(const QString& key) const {
  const QJsonValue value = rawValue(key);
  // A whole number counts however it is written: 2.0 is accepted, while 1.5 and 1e300 are
  // wrongType.
  return classify(value, json::integerOf(value));
}

Read<double> UserDefaults::readDouble(const QString& key) const {
  const QJsonValue value = rawValue(key);
  // JSON has a single number type, so a stored 1 also reads as the double 1.0.
  return classify(value, value.isDouble() ? std::optional(value.toDouble()) : std::nullopt);
}

Read<QString> UserDefaults::readString(const QString& key) const {
  const QJsonValue value = rawValue(key);
  return classify(value, value.isString() ? std::optional(value.toString()) : std::nullopt);
}

Read<QByteArray> UserDefaults::readData(const QString& key) const {
  const QJsonValue value = rawValue(key);
  return classify(value, dataOf(value));
}

Read<QJsonArray> UserDefaults::readArray(const QString& key) const {
  const QJsonValue value = rawValue(key);
  return classify(value, value.isArray() ? std::optional(value.toArray()) : std::nullopt);
}

Read<QJsonObject> UserDefaults::readDictionary(const QString& key) const {
  const QJsonValue value = rawValue(key);
  // Data is an object in JSON too and has to be ruled out here, so that no value reads as both
  // kinds.
  const bool isDictionary = value.isObject() && !dataOf(value);
  return classify(value, isDictionary ? std::optional(value.toObject()) : std::nullopt);
}

std::optional<bool> UserDefaults::boolValue(const QString& key) const {
  // The value is set in the present state alone, so dropping the state folds absent and wrongType
  // into nullopt.
  return readBool(key).value;
}
std::optional<qint64> UserDefaults::integerValue(const QString& key) const {
  return readInteger(key).value;
}
std::optional<double> UserDefaults::doubleValue(const QString& key) const {
  return readDouble(key).value;
}
std::optional<QString> UserDefaults::stringValue(const QString& key) const {
  return readString(key).value;
}
std::optional<QByteArray> UserDefaults::dataValue(const QString& key) const {
  return readData(key).value;
}
std::optional<QJsonArray> UserDefaults::arrayValue(const QString& key) const {
  return readArray(key).value;
}
std::optional<QJsonObject> UserDefaults::dictionaryValue(const QString& key) const {
  return readDictionary(key).value;
}

bool UserDefaults::convertedBool(const QString& key) const {
  const QJsonValue value = rawValue(key);
  if (value.isBool()) return value.toBool();
  if (value.isDouble()) return value.toDouble() != 0;
  if (value.isString()) {
    const QString text = value.toString().trimmed();
    if (text.compare(u"yes", Qt::CaseInsensitive) == 0 ||
        text.compare(u"true", Qt::CaseInsensitive) == 0) {
      return true;
    }
    bool ok = false;
    // Only integer text counts, so "0.5" is false here although convertedDouble reads it as 0.5.
    // Text beyond the range of qint64 clears ok and is false as well.
    const qint64 number = text.toLongLong(&ok);
    return ok && number != 0;
  }
  return false;
}

double UserDefaults::convertedDouble(const QString& key) const {
  const QJsonValue value = rawValue(key);
  if (value.isDouble()) return value.toDouble();
  if (value.isBool()) return value.toBool() ? 1.0 : 0.0;
  if (value.isString()) {
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0.0;
  }
  return 0.0;
}

QJsonObject UserDefaults::taggedData(const QByteArray& bytes) {
  return QJsonObject{{kDataTag, QString::fromLatin1(bytes.toBase64())}};
}

void UserDefaults::set(const QString& key, bool value) { store(key, value); }
void UserDefaults::set(const QString& key, qint64 value) { store(key, value); }
// Without this overload a plain int such as 1 would convert equally well to bool, qint64 and
// double, and the call would be ambiguous.
void UserDefaults::set(const QString& key, int value) { store(key, qint64(value)); }
void UserDefaults::set(const QString& key, double value) { store(key, value); }
void UserDefaults::set(const QString& key, const QString& value) { store(key, value); }
// Without this overload a string literal would pick bool, because a pointer converts to bool more
// readily than to QString.
void UserDefaults::set(const QString& key, const char* value) {
  store(key, QString::fromUtf8(value));
}
void UserDefaults::set(const QString& key, const QByteArray& value) {
  store(key, taggedData(value));
}
void UserDefaults::set(const QString& key, const QJsonArray& value) { store(key, value); }
void UserDefaults::set(const QString& key, const QJsonObject& value) { store(key, value); }
void UserDefaults::setRawValue(const QString& key, const QJsonValue& value) { store(key, value); }
// Undefined is the mark for removal; storeLocked turns it into one.
void UserDefaults::remove(const QString& key) { store(key, QJsonValue::Undefined); }

void UserDefaults::store(const QString& key, QJsonValue value) {
  setRawValues({{key, std::move(value)}});
}

void UserDefaults::setRawValues(const QList<std::pair<QString, QJsonValue>>& values) {
  QStringList changed;
  QStringList refused;
  {
    // One lock spans the whole batch, so neither a single read nor a snapshot in persist can catch
    // half of it.
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : values) {
      if (!representable(value)) {
        refused.append(key);
      } else if (storeLocked(key, value)) {
        changed.append(key);
      }
    }
  }
  for (const QString& key : refused) {
    log::error(kLogCategory,
               QStringLiteral("not stored: \"%1\" holds a number JSON cannot represent").arg(key));
  }
  // Setting equal values therefore does not retry an earlier failed write; that waits for the next
  // real change.
  if (changed.isEmpty()) return;
  persist();
  // Emitted even when the write failed, since the value in memory did change. A key listed twice
  // with two new values is announced twice.
  for (const QString& key : changed) emit valueChanged(key);
}

// Compares with the stored domain alone, so a new value counts as a change even while an argument
// hides it.
bool UserDefaults::storeLocked(const QString& key, const QJsonValue& value) {
  const bool removing = value.isUndefined() || value.isNull();
  const auto existing = persistent_.constFind(key);
  const bool present = existing != persistent_.constEnd();
  if (removing) {
    if (!present) return false;
    persistent_.remove(key);
  } else {
    // The type is part of the comparison: 1 and 1.0 are the same JSON number, but "2" differs from
    // 2.
    if (present && existing.value() == value) return false;
    persistent_.insert(key, value);
  }
  ++generation_;
  return true;
}

// When two threads change values at once, the first one here may write both changes; the second
// then finds the generations equal and returns.
void UserDefaults::persist() {
  if (!path_) return;
  std::optional<files::FileError> failure;
  bool firstFailure = false;
  {
    // Held from before the snapshot until the result is recorded. If it covered the write alone,
    // an older snapshot could land on top of a newer one.
    std::lock_guard writeLock(writeMutex_);
    QJsonObject snapshot;
    std::uint64_t generation = 0;
    {
      std::lock_guard lock(mutex_);
      if (loadError_ || generation_ == writtenGeneration_) return;
      snapshot = persistent_;
      generation = generation_;
    }
    // Values are checked on the way in, so the writer cannot meet a number it cannot write.
    const QByteArray bytes =
        json::writePretty(snapshot, json::WriteOptions{.escapeSlashes = false}).value_or("{}");
    auto written = files::writeAtomic(*path_, bytes, 0600);
    // The folder is created only after a write reports it missing, which spares the usual save a
    // check; the write is then tried once more.
    if (!written && written.error().kind == files::FileError::Kind::missing) {
      const QString folder = QFileInfo(*path_).absolutePath();
      if (auto made = files::makeDirectories(folder, 0700)) {
        written = files::writeAtomic(*path_, bytes, 0600);
      } else {
        written = std::unexpected(made.error());
      }
    }
    std::lock_guard lock(mutex_);
    if (written) {
      // Takes the snapshot's generation, not the current generation_, so that a change made during
      // the write still counts as unwritten.
      writtenGeneration_ = generation;
      lastWriteError_.reset();
    } else {
      // Must be read before lastWriteError_ is replaced, as the old value tells whether this
      // failure starts a new run.
      firstFailure = !lastWriteError_.has_value();
      lastWriteError_ = written.error();
      failure = written.error();
    }
  }
  // Log and signal wait until both locks are released, so a receiver of writeFailed may call back
  // into the store.
  if (failure) {
    log::error(kLogCategory, QStringLiteral("settings not written: %1").arg(failure->message()));
  }
  if (firstFailure) emit writeFailed();
}

void UserDefaults::setArgumentDomain(const QStringList& arguments) {
  QJsonObject parsed;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    // "--option" is a command-line switch of its own, not a defaults key.
    if (argument.size() < 2 || argument[0] != u'-' || argument[1] == u'-') continue;
    // A key at the very end has no value and is dropped.
    if (i + 1 >= arguments.size()) break;
    // The next argument is the value even when it starts with a dash, so "-n -5" stores the number
    // -5. When a key is repeated, the last value wins.
    parsed.insert(argument.mid(1), parseArgumentValue(arguments[i + 1]));
    ++i;
  }

  std::vector<QString> changed;
  {
    std::lock_guard lock(mutex_);
    for (auto it = parsed.constBegin(); it != parsed.constEnd(); ++it) {
      // A new key compares as Undefined against its value and so counts as changed. The second
      // loop adds keys that vanished, so no key is listed twice.
      if (arguments_.value(it.key()) != it.value()) changed.push_back(it.key());
    }
    for (auto it = arguments_.constBegin(); it != arguments_.constEnd(); ++it) {
      if (!parsed.contains(it.key())) changed.push_back(it.key());
    }
    arguments_ = parsed;
  }
  // Only the old and new arguments were compared, so this signal also comes when the argument
  // equals the stored value.
  for (const QString& key : changed) emit valueChanged(key);
}

}  // namespace orvane
