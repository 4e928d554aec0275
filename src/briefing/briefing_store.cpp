/*
 * Keeps interview briefing records in memory and mirrors each one to its own JSON file, beside one
 * draft file per company. Changes go to records_ first, are announced by signal, and are then
 * written. A failed write leaves the id in unsaved_ and a message in saveError_, so a later save
 * can try again. Background imports mark ids in writing_; while an id is marked, saves and
 * deletions of it only note it in rewrite_, and the import settles them when its writes end.
 * Company groups, background text and target traits are computed on demand from records_, which
 * has to stay in record order for them to come out right.
 */
#include "briefing/briefing_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QPointer>
#include <algorithm>
#include <utility>

#include "briefing/briefing_merger.h"
#include "briefing/briefing_text.h"
#include "briefing/stored_json.h"
#include "cloud/sha256_hex.h"
#include "foundation/background.h"
#include "foundation/env.h"
#include "foundation/files.h"
#include "foundation/json.h"
#include "foundation/scheduler.h"
#include "model/data_layout.h"
#include "model/text/ui_text_briefing.h"
#include "model/text/ui_text_storage.h"

namespace orvane {

namespace {

constexpr mode_t kRecordsFolderMode = 0700;
constexpr int kMinutesDigestLimit = 1300;
// Both digest limits apply per section; companyBackground then cuts the joined text again to the
// caller's own limit.
constexpr int kDraftDigestLimit = 1000;
constexpr int kTraitLimit = 60;
constexpr int kTraitCount = 8;
// Records are read as the application starts: only a regular file of at most this size, so that
// a pipe at a record's name cannot hold the start.
constexpr qint64 kMaximumStoredFileBytes = qint64(64) << 20;

// Turns the JSON writer's error into its message text, so callers can pass it on to setSaveError
// like any other failure detail.
std::expected<QByteArray, QString> encoded(const QJsonObject& object) {
  auto bytes = json::writePretty(object);
  if (!bytes) return std::unexpected(bytes.error().message());
  return std::move(*bytes);
}

// Later earliest segment first; records without segments start in the distant past and so come
// last. Stable: equal starts keep their order.
void sortInRecordOrder(QList<BriefingRecord>& records) {
  // Each start time is taken once and paired with its index, so sorting moves small pairs instead
  // of whole records. Starts of 10:00, 12:00 and 11:00 at indexes 0, 1 and 2 sort to the index
  // order 1, 2, 0.
  QList<std::pair<QDateTime, qsizetype>> keys;
  keys.reserve(records.size());
  for (qsizetype i = 0; i < records.size(); ++i) keys.append({records[i].firstSegmentStart(), i});
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  // If every index still sits at its own position, the list was already sorted and is left
  // untouched, with no records moved.
  bool inOrder = true;
  for (qsizetype i = 0; i < keys.size() && inOrder; ++i) inOrder = keys[i].second == i;
  if (inOrder) return;
  QList<BriefingRecord> sorted;
  sorted.reserve(records.size());
  for (const auto& key : keys) sorted.append(std::move(records[key.second]));
  records = std::move(sorted);
}

// An unreadable file, invalid JSON and JSON that is not a record all give the same empty result;
// load counts each as one skipped file.
std::optional<BriefingRecord> readRecord(const QString& path) {
  const auto bytes = files::readRegularFileAtMost(path, kMaximumStoredFileBytes);
  if (!bytes) return std::nullopt;
  const auto object = json::parseObject(*bytes);
  if (!object) return std::nullopt;
  auto record = BriefingRecord::fromJson(*object);
  if (!record) return std::nullopt;
  return std::move(*record);
}

}  // namespace

// Uses the latest segment end, not the start. With no segments at all the distant past is
// returned, which places the company last in companies().
QDateTime BriefingStore::Company::lastActivity() const {
  QDateTime latest = briefingDistantPast();
  for (const auto& record : records) {
    for (const auto& segment : record.segments) latest = std::max(latest, segment.endedAt);
  }
  return latest;
}

QString BriefingStore::defaultDirectory(const DataLayout& layout) {
  // A value in the environment takes precedence over the layout's support root.
  const auto root = env::value(kSupportDirEnvironmentKey).value_or(layout.supportRoot);
  return QDir(root).filePath(QString::fromLatin1(kFolderName));
}

BriefingStore::BriefingStore(QString directory, const Scheduler& scheduler, QObject* parent)
    : QObject(parent), directory_(std::move(directory)), scheduler_(scheduler) {
  load();
}

void BriefingStore::load() {
  const QString folder = QDir(directory_).filePath(QString::fromLatin1(kRecordsFolderName));
  const auto entries = files::listDirectory(folder, /*skipHidden=*/false);
  // A folder that cannot be listed, such as one not yet created, leaves the store empty without
  // setting loadError_.
  if (!entries) return;
  qint64 skipped = 0;
  for (const auto& entry : *entries) {
    // The suffix comparison is case-sensitive, and files with other suffixes are passed over
    // without being counted as skipped.
    if (QFileInfo(entry.name).suffix() != QLatin1String("json")) continue;
    auto record = readRecord(entry.path);
    if (!record) {
      ++skipped;
      continue;
    }
    records_.append(std::move(*record));
  }
  // Directory order says nothing about time, so the record order that companies() depends on is
  // set up here.
  sortInRecordOrder(records_);
  if (skipped > 0) loadError_ = UIText::briefingRecordsSkipped(skipped, folder);
}

// Returns a copy. Callers may edit it freely, and nothing changes in the store until they pass it
// to upsert, which compares it with the stored one.
std::optional<BriefingRecord> BriefingStore::record(const QUuid& id) const {
  for (const auto& record : records_) {
    if (record.id == id) return record;
  }
  return std::nullopt;
}

void BriefingStore::sortRecords() { sortInRecordOrder(records_); }

// Gives the contents of records whose last write failed, under the file names they would have had,
// so that they can be kept elsewhere.
QList<BriefingStore::HeldRecord> BriefingStore::unsavedRecords() const {
  QList<HeldRecord> held;
  for (const BriefingRecord& record : records_) {
    if (!unsaved_.contains(record.id)) continue;
    const QString text =
        QStringLiteral("# ") + record.company + QStringLiteral("\n\n") + record.fullTranscript();
    // What cannot be encoded is still kept as text.
    const auto bytes = encoded(record.toJson());
    held.append({.fileName = QFileInfo(recordUrl(record.id)).fileName(),
                 .content = bytes ? *bytes : text.toUtf8(),
                 .text = text});
  }
  return held;
}

// An empty message clears the error. The signal is emitted only when the text really changes, so
// repeated successful saves stay quiet.
void BriefingStore::setSaveError(const QString& message) {
  if (saveError_ == message) return;
  saveError_ = message;
  emit saveErrorChanged();
}

void BriefingStore::raiseDraftRevision() {
  ++draftRevision_;
  emit draftRevisionChanged();
}

// True means a background write of this record is still running and the caller must leave the file
// alone. Only the id is noted: whether the file is then rewritten or removed is decided after the
// write, from what records_ holds at that time.
bool BriefingStore::deferWhileWriting(const QUuid& id) {
  if (!writing_.contains(id)) return false;
  rewrite_.insert(id);
  return true;
}

// Writes one record to disk without touching records_. The id leaves unsaved_ only after the
// atomic write has succeeded; a failure at the folder, encoding or writing step puts it there.
void BriefingStore::save(const BriefingRecord& record) {
  if (deferWhileWriting(record.id)) return;
  const auto failed = [this, &record](const QString& detail) {
    // Held as changed, so that the next save of the same content writes it.
    unsaved_.insert(record.id);
    setSaveError(UIText::briefingRecordSaveFailed(detail));
  };
  const QString folder = QDir(directory_).filePath(QString::fromLatin1(kRecordsFolderName));
  if (auto made = files::makeDirectories(folder, kRecordsFolderMode); !made) {
    return failed(UIText::fileErrorText(made.error()));
  }
  const auto bytes = encoded(record.toJson());
  if (!bytes) return failed(bytes.error());
  if (auto written = files::writeAtomic(recordUrl(record.id), *bytes); !written) {
    return failed(UIText::fileErrorText(written.error()));
  }
  unsaved_.remove(record.id);
  setSaveError({});
}

void BriefingStore::upsert(const BriefingRecord& record) {
  const auto existing = std::find_if(records_.begin(), records_.end(),
                                     [&](const BriefingRecord& r) { return r.id == record.id; });
  bool changed = true;
  if (existing != records_.end()) {
    // The comparison keeps an identical record from causing a sort and a signal.
    changed = *existing != record;
    if (changed) *existing = record;
  } else {
    records_.append(record);
  }
  if (changed) {
    sortRecords();
    emit recordsChanged();
  }
  // Runs even when nothing changed, which is how a record whose earlier write failed gets another
  // try. The argument is used because sorting may have moved the stored element, leaving the
  // iterator pointing at a different record.
  save(record);
}

// Adds the segment to a record the merger says it continues, or starts a new one, and returns that
// record's id. Blank text stores nothing and returns nullopt.
std::optional<QUuid> BriefingStore::appendSegment(
    const BriefingSegment& segment, const QString& company, const QString& position,
    const QString& companyUrl, const QList<PreparedQuestion>& preparedQuestions) {
  if (briefing_text::isBlank(segment.text)) return std::nullopt;
  const auto continued = BriefingMerger::continuableRecordId(company, segment.startedAt, records_);
  std::optional<BriefingRecord> target = continued ? record(*continued) : std::nullopt;
  if (target) {
    const bool live = segment.source == QLatin1String(BriefingSegment::kLiveSource);
    const bool held =
        std::any_of(target->segments.cbegin(), target->segments.cend(),
                    [&](const BriefingSegment& s) { return s.source == segment.source; });
    // Live segments are always added. A segment from another source is added only if the record
    // has none from that source yet; otherwise the record stays as it was, and its id is still
    // returned.
    if (live || !held) {
      target->segments.append(segment);
      // A segment may arrive later than one that started after it, so the list is put back in
      // start order; equal starts keep their order of arrival.
      std::stable_sort(target->segments.begin(), target->segments.end(),
                       [](const BriefingSegment& a, const BriefingSegment& b) {
                         return a.startedAt < b.startedAt;
                       });
      // Details already in the record win: the new values only fill fields that are still empty.
      if (target->position.isEmpty()) target->position = position;
      if (target->companyUrl.isEmpty()) target->companyUrl = companyUrl;
      if (target->preparedQuestions.isEmpty()) target->preparedQuestions = preparedQuestions;
    }
  } else {
    BriefingRecord created;
    created.id = QUuid::createUuid();
    created.company = company;
    created.position = position;
    created.companyUrl = companyUrl;
    created.preparedQuestions = preparedQuestions;
    created.segments = {segment};
    target = std::move(created);
  }
  upsert(*target);
  return target->id;
}

void BriefingStore::rename(const QUuid& id, const QString& company) {
  auto target = record(id);
  if (!target) return;
  const QString name = briefing_text::trimmed(company);
  // A name of nothing but whitespace is ignored and the old one stays.
  if (name.isEmpty()) return;
  target->company = name;
  upsert(*target);
}

void BriefingStore::deleteRecord(const QUuid& id) {
  const auto removed = records_.removeIf([&](const BriefingRecord& r) { return r.id == id; });
  unsaved_.remove(id);
  if (removed > 0) emit recordsChanged();
  // With a write in flight, removing the file now would let that write bring it back. The id is
  // noted instead, and the import removes the file once it finds no such record in memory.
  if (deferWhileWriting(id)) return;
  // A file already gone is what the caller wanted.
  QFile::remove(recordUrl(id));
}

bool BriefingStore::importTranscripts(const QList<ImportedTranscript>& transcripts,
                                      const QString& company, const QString& position) {
  // The merge works on a copy, so a refused import leaves records_ unchanged, and the loop below
  // can call upsert without altering the list it walks.
  QList<BriefingRecord> merged = records_;
  if (!BriefingMerger::mergeImportedTranscripts(transcripts, company, position, merged)) {
    return false;
  }
  for (const auto& candidate : merged) {
    const auto current = record(candidate.id);
    // Only new or altered records are saved, plus those whose last write failed, so repeating an
    // import also retries them.
    if (!current || *current != candidate || unsaved_.contains(candidate.id)) upsert(candidate);
  }
  return true;
}

// Does the same merge as importTranscripts but writes the files on the pool. Memory is updated and
// recordsChanged emitted before the first suspension. True means the merge was accepted, even if a
// file could not be written; such failures show up in saveError_ and unsaved_.
QCoro::Task<bool> BriefingStore::importTranscriptsInBackground(
    QList<ImportedTranscript> transcripts, QString company, QString position,
    BackgroundPool& pool) {
  QList<BriefingRecord> merged = records_;
  if (!BriefingMerger::mergeImportedTranscripts(transcripts, company, position, merged)) {
    co_return false;
  }
  QList<BriefingRecord> changed;
  for (const auto& candidate : merged) {
    const auto current = record(candidate.id);
    if (!current || *current != candidate || unsaved_.contains(candidate.id)) {
      changed.append(candidate);
    }
  }
  if (changed.isEmpty()) co_return true;
  struct Write {
    BriefingRecord record;
    QString path;
  };
  QList<Write> writes;
  for (const BriefingRecord& candidate : changed) {
    const auto existing =
        std::find_if(records_.begin(), records_.end(),
                     [&](const BriefingRecord& r) { return r.id == candidate.id; });
    if (existing != records_.end()) {
      *existing = candidate;
    } else {
      records_.append(candidate);
    }
    // A write of the same record still running: this one follows it.
    if (deferWhileWriting(candidate.id)) continue;
    // Marked before the work starts, so that any save or deletion made while the coroutine is
    // suspended is deferred. An id already marked was skipped above, so no record has two
    // background writes at once.
    writing_.insert(candidate.id);
    writes.append({candidate, recordUrl(candidate.id)});
  }
  sortRecords();
  emit recordsChanged();

  const QString folder = QDir(directory_).filePath(QString::fromLatin1(kRecordsFolderName));
  // The id of each record with its failure, empty when it was written.
  auto work = [writes, folder]() {
    QList<std::pair<QUuid, QString>> outcome;
    const auto made = files::makeDirectories(folder, kRecordsFolderMode);
    for (const Write& write : writes) {
      // A missing folder still yields one entry per record. Every write needs an outcome, because
      // the loop after the wait uses it to clear the id from writing_.
      if (!made) {
        outcome.append({write.record.id, UIText::fileErrorText(made.error())});
        continue;
      }
      const auto bytes = encoded(write.record.toJson());
      if (!bytes) {
        outcome.append({write.record.id, bytes.error()});
        continue;
      }
      const auto written = files::writeAtomic(write.path, *bytes);
      outcome.append(
          {write.record.id, written ? QString() : UIText::fileErrorText(written.error())});
    }
    return outcome;
  };
  // The store may be destroyed during the wait; the guarded pointer then becomes null, and no
  // member may be used after that.
  QPointer<BriefingStore> self(this);
  const auto outcome = co_await runInBackground(pool, work);
  if (!self) co_return true;
  for (const auto& [id, failure] : outcome) {
    writing_.remove(id);
    if (failure.isEmpty()) {
      unsaved_.remove(id);
      setSaveError({});
    } else {
      unsaved_.insert(id);
      setSaveError(UIText::briefingRecordSaveFailed(failure));
    }
  }
  // A second pass, run once all ids have left writing_: save would otherwise defer again, with
  // nothing left to pick the id up.
  for (const auto& [id, failure] : outcome) {
    if (!rewrite_.remove(id)) continue;
    // The record is looked up afresh, so the file gets the latest content, not what was imported.
    // If it was deleted or forgotten meanwhile, the file just written is removed.
    if (const auto current = record(id)) {
      save(*current);
    } else {
      unsaved_.remove(id);
      QFile::remove(recordUrl(id));
    }
  }
  co_return true;
}

// Drops records from memory without removing their files, unlike deleteRecord. The draft revision
// is raised even if no record matched.
void BriefingStore::forgetRecords(const QSet<QUuid>& ids) {
  const auto removed =
      records_.removeIf([&](const BriefingRecord& r) { return ids.contains(r.id); });
  unsaved_.subtract(ids);
  // A write still running would put a moved file back: it is removed again after it.
  for (const QUuid& id : ids) deferWhileWriting(id);
  if (removed > 0) emit recordsChanged();
  raiseDraftRevision();
}

QString BriefingStore::recordUrl(const QUuid& id) const {
  return QDir(directory_)
      .filePath(QString::fromLatin1(kRecordsFolderName) + u'/' + stored_json::uuidText(id) +
                QStringLiteral(".json"));
}

QString BriefingStore::draftUrl(const QString& company) const {
  // Spellings of a company that normalize to the same key share one draft file, and hashing keeps
  // characters of the name out of the path.
  const QString name = sha256Hex(BriefingMerger::normalizedCompanyKey(company)).left(32);
  return QDir(directory_)
      .filePath(QString::fromLatin1(kDraftsFolderName) + u'/' + name + QStringLiteral(".json"));
}

namespace {

// Saving needs the difference: a missing draft may simply be written, while an unreadable one must
// first be moved aside.
enum class DraftFile { missing, unreadable };

std::expected<CompanyInterviewDraft, DraftFile> readDraft(const QString& path) {
  const auto bytes = files::readRegularFileAtMost(path, kMaximumStoredFileBytes);
  if (!bytes) {
    return std::unexpected(bytes.error().kind == files::FileError::Kind::missing
                               ? DraftFile::missing
                               : DraftFile::unreadable);
  }
  const auto object = json::parseObject(*bytes);
  if (!object) return std::unexpected(DraftFile::unreadable);
  auto draft = CompanyInterviewDraft::fromJson(*object);
  if (!draft) return std::unexpected(DraftFile::unreadable);
  return std::move(*draft);
}

}  // namespace

std::optional<CompanyInterviewDraft> BriefingStore::loadDraft(const QString& company) const {
  auto draft = readDraft(draftUrl(company));
  if (!draft) return std::nullopt;
  return std::move(*draft);
}

void BriefingStore::saveDraft(const CompanyInterviewDraft& draft) {
  const auto failed = [this](const QString& detail) {
    setSaveError(UIText::briefingDraftSaveFailed(detail));
  };
  CompanyInterviewDraft stamped = draft;
  stamped.updatedAt = scheduler_.wallNow();
  const QString path = draftUrl(draft.company);
  if (auto made = files::makeDirectories(QFileInfo(path).absolutePath()); !made) {
    return failed(UIText::fileErrorText(made.error()));
  }
  // Encoded before the old file is touched, so a draft that cannot be encoded leaves the disk as
  // it was.
  const auto bytes = encoded(stamped.toJson());
  if (!bytes) return failed(bytes.error());
  // The user's adopted and edited items in a file we cannot read are kept, not replaced.
  if (const auto existing = readDraft(path);
      !existing && existing.error() == DraftFile::unreadable) {
    // If the unreadable file cannot be moved aside, saving stops here, because the write below
    // would replace it.
    if (auto aside = files::setAsideUnreadable(path, scheduler_.wallNow()); !aside) {
      return failed(UIText::fileErrorText(aside.error()));
    }
  }
  if (auto written = files::writeAtomic(path, *bytes); !written) {
    return failed(UIText::fileErrorText(written.error()));
  }
  setSaveError({});
  raiseDraftRevision();
}

// Groups records by normalized company name, with the most recently active company first. Records
// whose key is empty belong to no group.
QList<BriefingStore::Company> BriefingStore::companies() const {
  QList<Company> groups;
  // Maps a key to a position in groups, which stays valid as the list grows.
  QHash<QString, qsizetype> indexOfKey;
  // records_ is in the record order, so each group is too, and its first record names it.
  for (const auto& record : records_) {
    const QString key = BriefingMerger::normalizedCompanyKey(record.company);
    if (key.isEmpty()) continue;
    const auto found = indexOfKey.constFind(key);
    if (found == indexOfKey.cend()) {
      indexOfKey.insert(key, groups.size());
      groups.append(Company{.key = key, .name = record.company, .records = {record}});
    } else {
      groups[*found].records.append(record);
    }
  }
  // Ordering by last end can differ from record order. If A ran 09:00 to 12:00 and B 10:00 to
  // 11:00, B comes first in records_, but A comes first here.
  QList<std::pair<QDateTime, qsizetype>> order;
  order.reserve(groups.size());
  for (qsizetype i = 0; i < groups.size(); ++i) order.append({groups[i].lastActivity(), i});
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  QList<Company> sorted;
  sorted.reserve(groups.size());
  for (const auto& entry : order) sorted.append(std::move(groups[entry.second]));
  return sorted;
}

// Rebuilds all groups on each call. An empty key finds nothing, since companies() leaves such
// records out.
std::optional<BriefingStore::Company> BriefingStore::company(const QString& key) const {
  for (auto& candidate : companies()) {
    if (candidate.key == key) return std::move(candidate);
  }
  return std::nullopt;
}

QString BriefingStore::companyBackground(const QString& companyText, int limit) const {
  const auto found = company(BriefingMerger::normalizedCompanyKey(companyText));
  if (!found) return {};
  const auto withMinutes =
      std::find_if(found->records.cbegin(), found->records.cend(),
                   [](const BriefingRecord& r) { return r.minutes.has_value(); });
  // Records run from newest to oldest, so this is the latest one with minutes, or else simply the
  // latest. A group is created with its first record, so first() always has an element.
  const BriefingRecord& chosen =
      withMinutes != found->records.cend() ? *withMinutes : found->records.first();
  QStringList sections;
  if (!chosen.position.isEmpty()) sections.append(QStringLiteral("应聘职位：") + chosen.position);
  if (chosen.minutes) {
    const QString digest = chosen.minutes->backgroundDigest(kMinutesDigestLimit);
    if (!digest.isEmpty()) {
      const QString date =
          QLocale().toString(chosen.firstSegmentStart().toLocalTime().date(), QLocale::ShortFormat);
      sections.append(QStringLiteral("说明会纪要要点（") + date + QStringLiteral("）：\n") +
                      digest);
    }
  }
  if (const auto draft = loadDraft(found->name)) {
    const QString digest = draft->backgroundDigest(kDraftDigestLimit);
    if (!digest.isEmpty()) {
      sections.append(QStringLiteral("该公司专属面试稿（用户已确认的说法）：\n") + digest);
    }
  }
  // The cut falls on the end of the joined text, so the draft section is shortened before the
  // minutes, and the minutes before the position.
  return briefing_text::cutToCharacters(sections.join(QStringLiteral("\n\n")), limit);
}

QStringList BriefingStore::targetTraits(const QString& companyText) const {
  const auto found = company(BriefingMerger::normalizedCompanyKey(companyText));
  if (!found) return {};
  // The newest record with minutes decides alone: if its wanted list is empty, the result is empty
  // too, and older records are not consulted.
  for (const auto& record : found->records) {
    if (!record.minutes) continue;
    QStringList traits;
    for (const auto& wanted : record.minutes->idealPerson.wanted) {
      if (traits.size() == kTraitCount) break;
      traits.append(briefing_text::cutToCharacters(wanted, kTraitLimit));
    }
    return traits;
  }
  return {};
}

}  // namespace orvane
