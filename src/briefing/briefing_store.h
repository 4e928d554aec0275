#pragma once

// The one home of briefing records and company interview drafts: every record in memory in one
// ordered list, mirrored to one file each, grouped into companies on demand; drafts are read
// from disk on every use and never cached. Made once by the application. Main thread only; every
// file read and write happens inside the call that needs it.

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

#include "briefing/briefing_record.h"
#include "briefing/briefing_segment.h"
#include "briefing/company_interview_draft.h"
#include "briefing/imported_transcript.h"
#include "briefing/prepared_question.h"

namespace orvane {

class Scheduler;
class BackgroundPool;
struct DataLayout;

class BriefingStore : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kSupportDirEnvironmentKey = "ORVANE_SUPPORT_DIR";
  static constexpr const char* kFolderName = "Briefings";
  static constexpr const char* kRecordsFolderName = "records";
  static constexpr const char* kDraftsFolderName = "drafts";

  // The records of one company key, in the record order; never empty.
  struct Company {
    QString key;
    QString name;  // the company text of the first record, as stored
    QList<BriefingRecord> records;

    bool operator==(const Company&) const = default;
    // The latest segment end of all records; the distant past without segments.
    QDateTime lastActivity() const;
  };

  // "Briefings" under ORVANE_SUPPORT_DIR when it is set, else under the layout's support root.
  static QString defaultDirectory(const DataLayout& layout);

  // Loads the "records" folder of `directory` once. `scheduler` dates draft saves and the files
  // set aside.
  BriefingStore(QString directory, const Scheduler& scheduler, QObject* parent = nullptr);

  const QString& directory() const { return directory_; }
  // Latest earliest segment first; records without segments last; stable among equals.
  const QList<BriefingRecord>& records() const { return records_; }
  // Empty when nothing was skipped at load / after a successful write.
  const QString& loadError() const { return loadError_; }
  const QString& saveError() const { return saveError_; }
  // Grows after each successful draft save and each forgetRecords: readers of drafts re-read.
  qint64 draftRevision() const { return draftRevision_; }

  std::optional<BriefingRecord> record(const QUuid& id) const;
  // A record whose last write failed lives only in memory until it is written again.
  bool hasUnsavedRecords() const { return !unsaved_.isEmpty(); }
  // Such a record as its file would hold it, and its talk as the user reads it.
  struct HeldRecord {
    QString fileName;
    QByteArray content;
    QString text;
  };
  // The records whose last write failed, in the record order.
  QList<HeldRecord> unsavedRecords() const;

  // Adds a finished live or imported segment to the record it continues, or to a new record.
  // The record's id; none when the text is blank.
  std::optional<QUuid> appendSegment(const BriefingSegment& segment, const QString& company,
                                     const QString& position, const QString& companyUrl,
                                     const QList<PreparedQuestion>& preparedQuestions);
  // Replaces the record with the same id (or adds it) and saves it.
  void upsert(const BriefingRecord& record);
  void rename(const QUuid& id, const QString& company);
  // Removes the record and its file; the company's draft stays.
  void deleteRecord(const QUuid& id);
  // False only for a blank company; changed records are saved, unchanged ones not rewritten
  // unless their last write failed.
  bool importTranscripts(const QList<ImportedTranscript>& transcripts, const QString& company,
                         const QString& position);
  // The same, with the changed records encoded and written on `pool`: the store holds them at
  // once, their files when the task ends. A save, removal or forgetting of one of them meanwhile
  // is written after it, so the newest state wins on disk.
  QCoro::Task<bool> importTranscriptsInBackground(QList<ImportedTranscript> transcripts,
                                                  QString company, QString position,
                                                  BackgroundPool& pool);
  // Records whose files are being written off the main thread.
  bool isWriting() const { return !writing_.isEmpty(); }
  // Drops the records from memory only: their files were already moved away.
  void forgetRecords(const QSet<QUuid>& ids);

  QString recordUrl(const QUuid& id) const;
  // One file per company key: every spelling with the same key shares it.
  QString draftUrl(const QString& company) const;
  // Read from disk each time; none when missing or unreadable.
  std::optional<CompanyInterviewDraft> loadDraft(const QString& company) const;
  // Stamps `updatedAt`. A file there that cannot be read is set aside first, never overwritten.
  void saveDraft(const CompanyInterviewDraft& draft);

  // Latest activity first; equal activity in the order of the companies' first records.
  QList<Company> companies() const;
  std::optional<Company> company(const QString& key) const;

  // What AI prompts learn about a company: the position, the minutes' digest and the confirmed
  // draft, at most `limit` characters.
  QString companyBackground(const QString& company, int limit) const;
  // The minutes' wanted traits: at most 8, each cut to 60 characters.
  QStringList targetTraits(const QString& company) const;

 signals:
  void recordsChanged();
  void loadErrorChanged();
  void saveErrorChanged();
  void draftRevisionChanged();

 private:
  void load();
  void save(const BriefingRecord& record);
  void setSaveError(const QString& message);
  void raiseDraftRevision();
  void sortRecords();
  // A record written off the main thread is saved again, or its file removed when it is gone,
  // once that write is done.
  bool deferWhileWriting(const QUuid& id);

  QString directory_;
  const Scheduler& scheduler_;
  QList<BriefingRecord> records_;
  QSet<QUuid> unsaved_;
  QSet<QUuid> writing_;
  QSet<QUuid> rewrite_;
  QString loadError_;
  QString saveError_;
  qint64 draftRevision_ = 0;
};

}  // namespace orvane
