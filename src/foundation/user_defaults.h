#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "foundation/files.h"

namespace orvane {

// How a typed read found the key.
enum class ValueState { absent, wrongType, present };

template <class T>
struct Read {
  ValueState state = ValueState::absent;
  std::optional<T> value;  // set exactly when state is present
};

// The application's settings: a typed key–value store persisted as one JSON object
// (production: $XDG_CONFIG_HOME/Orvane/defaults.json, mode 0600).
//
// Value kinds and their JSON form: bool (true/false), integer and double (numbers), string,
// data ({"$data": "<base64>"}), array, dictionary (object). Typed reads are strict: a bool is
// only a JSON bool ("true" or 1 are wrongType), an integer only a whole number, a double any
// number, data only the tagged form.
//
// Every change is written at once, atomically (the file is never half-written). A file that
// exists but cannot be read or parsed is never overwritten: it is renamed aside under a dated
// name and a fresh file takes its place (setAside()); when even the rename fails, the store
// keeps its values in memory only and reports loadError().
//
// Launch arguments ("-key value") form a second domain that wins over stored values on read
// and is never written.
//
// Thread-safe: any method may be called from any thread. valueChanged is emitted on the thread
// that made the change, after the change is stored and written, with no lock held; receivers
// on other threads get it queued.
class UserDefaults : public QObject {
  Q_OBJECT

 public:
  // An unreadable file that was renamed aside at open: why it could not be read, and where it
  // is now.
  struct SetAside {
    QString reason;  // in English, for the log
    QString keptAt;
    files::FileError problem = {};  // the same, for a higher layer to word
    bool operator==(const SetAside&) const = default;
  };

  // Larger than any settings file the application writes.
  static constexpr qint64 kMaximumFileBytes = qint64(64) << 20;

  // A store kept in `path`. A missing file is fine (it is created, with its folder, on the
  // first change); an unreadable one, or a pipe, device or oversized file at the name, is set
  // aside under a name dated `now` (setAside()), or, when that fails, left alone (loadError()).
  static std::unique_ptr<UserDefaults> openFile(
      const QString& path, const QDateTime& now = QDateTime::currentDateTime());
  // A store that never touches the disk (tests, previews).
  static std::unique_ptr<UserDefaults> inMemory();

  ~UserDefaults() override;

  // Why the file could not be loaded (it is then left alone), in English for the log; nullopt
  // when all is well.
  std::optional<QString> loadError() const;
  // The same, for a higher layer to word.
  std::optional<files::FileError> loadProblem() const;
  // The unreadable file found at open and renamed aside; nullopt when there was none.
  std::optional<SetAside> setAside() const;
  // The last failed write, cleared by the next successful one. The values stay in memory and
  // the next change writes them all again.
  std::optional<files::FileError> lastWriteError() const;

  // Typed reads. The argument domain is consulted first.
  Read<bool> readBool(const QString& key) const;
  Read<qint64> readInteger(const QString& key) const;
  Read<double> readDouble(const QString& key) const;
  Read<QString> readString(const QString& key) const;
  Read<QByteArray> readData(const QString& key) const;
  Read<QJsonArray> readArray(const QString& key) const;
  Read<QJsonObject> readDictionary(const QString& key) const;

  // nullopt when absent or of another type.
  std::optional<bool> boolValue(const QString& key) const;
  std::optional<qint64> integerValue(const QString& key) const;
  std::optional<double> doubleValue(const QString& key) const;
  std::optional<QString> stringValue(const QString& key) const;
  std::optional<QByteArray> dataValue(const QString& key) const;
  std::optional<QJsonArray> arrayValue(const QString& key) const;
  std::optional<QJsonObject> dictionaryValue(const QString& key) const;

  // The platform's lenient conversions, for the settings read "through the user defaults'
  // own Bool or Double conversion". Bool: a bool; a number is true when not 0; a string is
  // true for "YES"/"true" (any case) or a non-zero integer; everything else is false. Double: a
  // number; a bool as 1 or 0; a string holding a number; everything else is 0.
  bool convertedBool(const QString& key) const;
  double convertedDouble(const QString& key) const;

  bool contains(const QString& key) const;
  // The stored JSON form (data in its tagged form); Undefined when absent.
  QJsonValue rawValue(const QString& key) const;
  // The value given for `key` on the command line alone; Undefined when none was given.
  QJsonValue argumentValue(const QString& key) const;
  // Every key of both domains, sorted.
  QStringList keys() const;

  void set(const QString& key, bool value);
  void set(const QString& key, qint64 value);
  void set(const QString& key, int value);
  // NaN and infinities have no JSON form: they are refused (logged, nothing changes).
  void set(const QString& key, double value);
  void set(const QString& key, const QString& value);
  void set(const QString& key, const char* value);
  void set(const QString& key, const QByteArray& value);
  void set(const QString& key, const QJsonArray& value);
  void set(const QString& key, const QJsonObject& value);
  // Stores a JSON value as it is (copying between stores); null/undefined removes the key.
  void setRawValue(const QString& key, const QJsonValue& value);
  void remove(const QString& key);
  // Stores every pair as setRawValue would, then writes the file once; valueChanged follows for
  // each key that changed, in order, after the write. A value JSON cannot represent is refused
  // on its own (logged); the others are still stored.
  void setRawValues(const QList<std::pair<QString, QJsonValue>>& values);

  // Parses "-key value" pairs: the value as JSON when it is one JSON value, "YES"/"NO" as a
  // bool, otherwise as the text itself. Other arguments are skipped. Replaces the previous
  // argument domain.
  void setArgumentDomain(const QStringList& arguments);

  // The JSON form of a data value: {"$data": "<base64>"}.
  static QJsonObject taggedData(const QByteArray& bytes);

 signals:
  // The value under `key` in the domain that a call changed (set/remove: the stored domain;
  // setArgumentDomain: the argument domain) really changed.
  void valueChanged(const QString& key);
  // A write failed after the previous one succeeded (or after the open): emitted once per run of
  // failures, on the thread that tried, with lastWriteError() already set.
  void writeFailed();

 private:
  UserDefaults(std::optional<QString> path);

  QJsonValue effectiveLocked(const QString& key) const;
  void store(const QString& key, QJsonValue value);
  // Under mutex_: true when the stored domain changed.
  bool storeLocked(const QString& key, const QJsonValue& value);
  void persist();

  const std::optional<QString> path_;
  mutable std::mutex mutex_;  // guards everything below
  QJsonObject persistent_;
  QJsonObject arguments_;
  std::optional<QString> loadError_;
  std::optional<files::FileError> loadProblem_;
  std::optional<SetAside> setAside_;
  std::optional<files::FileError> lastWriteError_;
  std::uint64_t generation_ = 0;         // bumped on every change of persistent_
  std::uint64_t writtenGeneration_ = 0;  // the generation the file holds

  // Serialises writes so that a newer state is never overwritten by an older one.
  std::mutex writeMutex_;
};

}  // namespace orvane
