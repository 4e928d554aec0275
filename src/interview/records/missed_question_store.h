#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <expected>
#include <optional>

#include "foundation/files.h"

namespace orvane {

class Scheduler;
struct DataLayout;

// A heard interview question that the bank had no answer for.
struct MissedQuestion {
  enum class Status { open, added, dismissed };

  static QString statusToRaw(Status status);
  static std::optional<Status> statusFromRaw(const QString& raw);

  QUuid id;
  QString question;
  std::optional<QString> company;
  QString session;
  QDateTime askedAt;  // UTC, whole seconds once stored
  Status status = Status::open;

  bool operator==(const MissedQuestion&) const = default;

  // The stored JSON array: pretty, sorted keys, UTC dates with "Z", upper-case ids.
  static QByteArray encodeList(const QList<MissedQuestion>& items);
  // Any bad element fails the whole array.
  static std::optional<QList<MissedQuestion>> decodeList(const QByteArray& bytes);
};

// The one list of missed questions; the application creates one and hands it out. Every change is
// saved at once; a failed save keeps the change in memory and says so through saveError. Main
// thread only.
class MissedQuestionStore : public QObject {
  Q_OBJECT
  Q_PROPERTY(QList<MissedQuestion> items READ items NOTIFY itemsChanged)
  Q_PROPERTY(QString saveError READ saveError NOTIFY saveErrorChanged)

 public:
  static constexpr const char* kFileName = "interview-missed.json";
  static constexpr qsizetype kMaxItems = 500;
  static constexpr qsizetype kMaxQuestionLength = 300;
  static constexpr qsizetype kMinKeyLength = 4;

  // The file in the support root.
  static QString defaultFilePath(const DataLayout& layout);

  // Reads `filePath`; a missing, unreadable or undecodable file gives an empty list, and such a
  // file is set aside before the first save replaces it. `scheduler` dates that file. Only a
  // regular file of at most kMaximumFileBytes is read: a pipe or a device at the name is never
  // waited on, and is set aside at once.
  MissedQuestionStore(QString filePath, const Scheduler& scheduler, QObject* parent = nullptr);
  static constexpr qint64 kMaximumFileBytes = qint64(64) << 20;

  const QString& filePath() const { return filePath_; }
  // Oldest first.
  const QList<MissedQuestion>& items() const { return items_; }
  // Empty after a successful save.
  QString saveError() const { return saveError_; }
  // What stood at the file's name and was no file, renamed as the list was read; for the start
  // to say.
  const std::optional<files::SetAside>& setAsideAtLoad() const { return setAsideAtLoad_; }

  // True when a new entry was added (also when its save failed).
  bool record(const QString& question, const std::optional<QString>& company,
              const QString& session, const QDateTime& askedAt);

  // Any status, stored order.
  QList<MissedQuestion> itemsForCompany(const QString& company) const;
  // Open entries of one session, oldest first.
  QList<MissedQuestion> openItemsForSession(const QString& session) const;
  // Open entries of one company, newest first.
  QList<MissedQuestion> openItemsForCompany(const QString& company) const;

  // An empty set changes and saves nothing.
  void setStatus(MissedQuestion::Status status, const QSet<QUuid>& ids);
  void removeCompany(const QString& company);

  void save();

 signals:
  void itemsChanged();
  void saveErrorChanged();

 private:
  void setItems(QList<MissedQuestion> items);
  void setSaveError(const QString& message);
  std::expected<void, files::FileError> setAsideUnreadableFile();

  QString filePath_;
  const Scheduler& scheduler_;
  QList<MissedQuestion> items_;
  QString saveError_;
  bool unreadableFileOnDisk_ = false;
  std::optional<files::SetAside> setAsideAtLoad_;
};

}  // namespace orvane
