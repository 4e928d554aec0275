#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

#include "session/kept_files.h"
#include "session/transcript_files.h"
#include "ui/windows/quit_coordinator.h"

namespace orvane {

class BriefingStore;
class ReplyAssistStore;
class Scheduler;
class TranslationSessionStore;

// What the data folder did not take: the session's held transcripts (and the running one while
// its checkpoints fail), and the meeting and briefing records whose last write failed. The quit
// question asks about it. Each item is also kept in the first fallback folder that takes it as
// soon as its save failed, so that a kill loses nothing, and updated as it grows; once the data
// folder takes it, or the user saved it in a folder of their choice, its copy goes again. Main
// thread only; the stores must outlive it.
class HeldWork final : public QObject {
  Q_OBJECT

 public:
  struct Dependencies {
    TranslationSessionStore& session;
    ReplyAssistStore& records;
    BriefingStore& briefings;
    Scheduler& scheduler;
    // The fallback folders, first choice first.
    QStringList folders;
  };
  explicit HeldWork(Dependencies dependencies);

  // The records (not the transcripts: the session asks about those itself) that the user has not
  // taken elsewhere.
  QuitCoordinator::HeldRecords records() const;
  // The user saved or copied the records as they stand: a quit no longer asks for them, until
  // they change.
  void markRecordsTaken();

  // Brings the copies in line with what is held now: new and changed items are written, copies
  // of items the data folder took are removed. Changes of the stores bring it about on their
  // own, a moment later; the end calls it at once.
  void keep();
  // The user saved these items in a folder of their choice: their copies go.
  void savedElsewhere(const QList<kept_files::Item>& items);
  // For the session's limit of held transcripts: keeps `transcript` in a fallback folder for
  // good, as the session lets it go. False when no folder took it.
  bool keepForGood(const UnsavedTranscript& transcript);

  // The folders that hold copies of this run's items.
  QStringList keptFolders() const;
  // The names of the items that are kept in a fallback folder, and of those that no folder took.
  QStringList keptNames() const;
  QStringList inMemoryOnlyNames() const;
  // Why no fallback folder took the last item that failed.
  const QString& lastKeepFailure() const { return lastKeepFailure_; }

 signals:
  // The first copy of an item went to `folder`; `reason` is what the data folder's failures
  // said.
  void keptIn(const QString& folder, const QString& reason);
  // An item that no folder took: it lives in memory only.
  void heldInMemoryOnly(const QString& reason, const QString& failure);
  // The data folder took items whose copies were in `folder`: those copies are removed.
  void copiesRemoved(const QString& folder);

 private:
  struct Held {
    QString key;
    kept_files::Item item;
  };
  struct Copy {
    QString folder;
    QStringList paths;
    QByteArray fingerprint;
  };
  // Everything held, taken or not, except what the user saved elsewhere.
  QList<Held> held() const;
  QList<kept_files::Item> recordItems() const;
  bool recordsTaken(const QList<kept_files::Item>& items) const;
  // What the data folder's failures said, one per line.
  QString failureText() const;
  void scheduleKeep();
  void removeCopy(const Copy& copy);
  // A briefing record leaves memory unsaved only when the user deleted it.
  bool isDeletedBriefing(const QString& key) const;

  TranslationSessionStore& session_;
  ReplyAssistStore& records_;
  BriefingStore& briefings_;
  Scheduler& scheduler_;
  QStringList folders_;
  QByteArray takenFingerprint_;
  QHash<QString, Copy> copies_;
  // Names by key, for what is logged at the end.
  QHash<QString, QString> names_;
  QSet<QString> settled_;
  QSet<QString> inMemoryOnly_;
  // Folders holding files that this run let go of for good.
  QSet<QString> releasedIn_;
  QString lastKeepFailure_;
  bool keepScheduled_ = false;
};

}  // namespace orvane
