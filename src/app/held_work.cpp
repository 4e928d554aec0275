/*
 * Copies work that the stores still hold unsaved into fallback folders, and tells the quit
 * question which records are left. A change in one of the three stores posts keep(), which
 * compares held() with copies_ by key and fingerprint, deletes copies of what is gone, writes what
 * is new or changed, and then emits the signals. savedElsewhere() settles keys so that held()
 * leaves them out, while keepForGood() drops a copy from the bookkeeping but leaves its files on
 * disk. The question about records rests on a fingerprint of its own, which does not affect the
 * copies.
 */
#include "app/held_work.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <QPointer>

#include "app/transcript_fallback.h"
#include "briefing/briefing_store.h"
#include "foundation/scheduler.h"
#include "interview/reply/reply_assist_store.h"
#include "model/text/ui_text_capture.h"
#include "session/translation_session_store.h"

namespace orvane {

namespace {

// A zero byte closes each stem, suffix and content, so that neighbouring fields do not run
// together: stem "ab" with suffix "c" and stem "a" with suffix "bc" hash differently. The order of
// the items counts too.
QByteArray fingerprintOf(const QList<kept_files::Item>& items) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (const auto& item : items) {
    hash.addData(item.stem.toUtf8());
    hash.addData(QByteArrayView("\0", 1));
    for (const auto& file : item.files) {
      hash.addData(file.suffix.toUtf8());
      hash.addData(QByteArrayView("\0", 1));
      hash.addData(file.content);
      hash.addData(QByteArrayView("\0", 1));
    }
  }
  return hash.result();
}

QString transcriptKey(const UnsavedTranscript& transcript) {
  return QStringLiteral("transcript:") + transcript.baseFileName;
}

}  // namespace

// Nothing is kept here: what a store already holds waits for its next change or for a direct
// keep().
HeldWork::HeldWork(Dependencies dependencies)
    : session_(dependencies.session),
      records_(dependencies.records),
      briefings_(dependencies.briefings),
      scheduler_(dependencies.scheduler),
      folders_(std::move(dependencies.folders)) {
  connect(&session_, &TranslationSessionStore::unsavedTranscriptsChanged, this,
          &HeldWork::scheduleKeep);
  connect(&records_, &ReplyAssistStore::heldMeetingRecordsChanged, this, &HeldWork::scheduleKeep);
  connect(&briefings_, &BriefingStore::recordsChanged, this, &HeldWork::scheduleKeep);
  connect(&briefings_, &BriefingStore::saveErrorChanged, this, &HeldWork::scheduleKeep);
}

// Meetings first, then briefings: records() and markRecordsTaken() both hash this list, and
// another order would give another fingerprint.
QList<kept_files::Item> HeldWork::recordItems() const {
  QList<kept_files::Item> items;
  for (const auto& record : records_.heldMeetingRecords()) {
    items.append(kept_files::singleFileItem(record.fileName, record.text.toUtf8()));
  }
  for (const auto& record : briefings_.unsavedRecords()) {
    items.append(kept_files::singleFileItem(record.fileName, record.content));
  }
  return items;
}

// An empty fingerprint means that nothing was marked yet. The match covers the whole list, so one
// new or changed record makes records() report all the held ones again.
bool HeldWork::recordsTaken(const QList<kept_files::Item>& items) const {
  return !takenFingerprint_.isEmpty() && fingerprintOf(items) == takenFingerprint_;
}

QuitCoordinator::HeldRecords HeldWork::records() const {
  const auto items = recordItems();
  if (items.isEmpty() || recordsTaken(items)) return {};
  QuitCoordinator::HeldRecords held;
  QStringList texts;
  const auto meetings = records_.heldMeetingRecords();
  if (!meetings.isEmpty()) {
    held.failures.append(records_.meetingRecordSaveFailure().value_or(QString()));
    for (const auto& record : meetings) texts.append(record.text.trimmed());
  }
  const auto briefings = briefings_.unsavedRecords();
  if (!briefings.isEmpty()) {
    held.failures.append(briefings_.saveError());
    for (const auto& record : briefings) texts.append(record.text.trimmed());
  }
  held.failures.removeAll(QString());
  held.count = int(meetings.size() + briefings.size());
  held.text = texts.join(QStringLiteral("\n\n"));
  held.items = items;
  return held;
}

void HeldWork::markRecordsTaken() { takenFingerprint_ = fingerprintOf(recordItems()); }

QList<HeldWork::Held> HeldWork::held() const {
  QList<Held> found;
  QSet<QString> keys;
  const auto add = [&](const QString& key, kept_files::Item item) {
    // The first entry of a key wins: a running transcript whose base file name matches a held
    // one's is left out.
    if (settled_.contains(key) || keys.contains(key)) return;
    keys.insert(key);
    found.append({.key = key, .item = std::move(item)});
  };
  for (const UnsavedTranscript& transcript : session_.unsavedTranscripts()) {
    add(transcriptKey(transcript), transcript_files::keptItem(transcript));
  }
  if (const auto running = session_.unsavedRunningTranscript()) {
    add(transcriptKey(*running), transcript_files::keptItem(*running));
  }
  for (const auto& record : records_.heldMeetingRecords()) {
    add(QStringLiteral("meeting:") + QString::number(record.id),
        kept_files::singleFileItem(record.fileName, record.text.toUtf8()));
  }
  for (const auto& record : briefings_.unsavedRecords()) {
    add(QStringLiteral("briefing:") + record.fileName,
        kept_files::singleFileItem(record.fileName, record.content));
  }
  return found;
}

QString HeldWork::failureText() const {
  QStringList failures;
  if (const auto& failure = session_.transcriptSaveFailure()) {
    failures.append(UIText::couldNotSaveTranscriptLibrary(*failure));
  }
  if (const auto& failure = records_.meetingRecordSaveFailure()) failures.append(*failure);
  failures.append(briefings_.saveError());
  failures.removeAll(QString());
  failures.removeDuplicates();
  return failures.join(QLatin1Char('\n'));
}

// Many changes before the posted call runs end in one keep(). The flag falls before keep() starts,
// so a change that arrives during it posts another round, and the QPointer covers a HeldWork
// destroyed in the meantime.
void HeldWork::scheduleKeep() {
  if (keepScheduled_) return;
  keepScheduled_ = true;
  scheduler_.post([self = QPointer(this)] {
    if (!self) return;
    self->keepScheduled_ = false;
    self->keep();
  });
}

// The key carries the file name, whose stem is read as the briefing's id. A briefing that the
// store no longer knows counts as deleted, so its copy goes without copiesRemoved.
bool HeldWork::isDeletedBriefing(const QString& key) const {
  const QString prefix = QStringLiteral("briefing:");
  if (!key.startsWith(prefix)) return false;
  const kept_files::Item item = kept_files::singleFileItem(key.mid(prefix.size()), {});
  return !briefings_.record(QUuid::fromString(item.stem)).has_value();
}

void HeldWork::removeCopy(const Copy& copy) {
  for (const QString& path : copy.paths) ::unlink(QFile::encodeName(path).constData());
}

void HeldWork::keep() {
  const QList<Held> current = held();
  QSet<QString> currentKeys;
  for (const Held& entry : current) currentKeys.insert(entry.key);
  // Taken before copies are dropped, to find at the end the folders that this pass emptied.
  const QStringList foldersBefore = keptFolders();

  // Gone from memory: the data folder took it (or the user removed it).
  QStringList removedFrom;
  for (auto it = copies_.begin(); it != copies_.end();) {
    if (currentKeys.contains(it.key())) {
      ++it;
      continue;
    }
    removeCopy(*it);
    if (!settled_.contains(it.key()) && !isDeletedBriefing(it.key()) &&
        !removedFrom.contains(it->folder)) {
      removedFrom.append(it->folder);
    }
    names_.remove(it.key());
    it = copies_.erase(it);
  }
  for (const QString& key : QSet<QString>(inMemoryOnly_)) {
    if (!currentKeys.contains(key)) inMemoryOnly_.remove(key);
  }

  QStringList newlyKeptIn;
  bool newlyInMemory = false;
  for (const Held& entry : current) {
    const QByteArray fingerprint = fingerprintOf({entry.item});
    const auto found = copies_.constFind(entry.key);
    // The recorded fingerprint still matches, so nothing is written. An entry without a copy is
    // tried again on every pass.
    if (found != copies_.constEnd() && found->fingerprint == fingerprint) continue;
    // A copy grows in place; only when its folder no longer takes it does it move on.
    QStringList order = folders_;
    QSet<QString> replaceable;
    if (found != copies_.constEnd()) {
      // With folders A, B, C and a copy in B, the order becomes B, A, C.
      order.removeAll(found->folder);
      order.prepend(found->folder);
      replaceable = QSet<QString>(found->paths.begin(), found->paths.end());
    }
    const auto kept = transcript_fallback::write({entry.item}, order, replaceable);
    if (!kept) {
      // An older copy stays where it is: it holds less, but not nothing.
      lastKeepFailure_ = kept.error();
      // Membership in the set limits the signal to the first failure. A later success clears it,
      // so a new failure after that is said again.
      if (!inMemoryOnly_.contains(entry.key)) {
        inMemoryOnly_.insert(entry.key);
        newlyInMemory = true;
      }
      names_.insert(entry.key, entry.item.names(1).join(QStringLiteral(", ")));
      continue;
    }
    inMemoryOnly_.remove(entry.key);
    const QStringList paths = kept->paths.value(0);
    // Said for each first copy: it follows the failure that the store has just said, which
    // would otherwise stand on screen without where the work went. A copy that moved on to
    // another folder is said as well.
    bool moved = true;
    // Old files go only after the new write succeeded. `found` has to be read before the insert
    // below, which may invalidate it.
    if (found != copies_.constEnd()) {
      moved = found->folder != kept->folder;
      for (const QString& path : found->paths) {
        if (!paths.contains(path)) ::unlink(QFile::encodeName(path).constData());
      }
    }
    if (moved && !newlyKeptIn.contains(kept->folder)) newlyKeptIn.append(kept->folder);
    copies_.insert(entry.key, {.folder = kept->folder, .paths = paths, .fingerprint = fingerprint});
    QStringList names;
    // Skips the folder and its slash: "/a/kept/x.md" in "/a/kept" is cut at 8 and gives "x.md".
    for (const QString& path : paths) names.append(path.mid(kept->folder.size() + 1));
    names_.insert(entry.key, names.join(QStringLiteral(", ")));
  }

  // A folder left without files of this run has nothing for the next start to say.
  const QStringList foldersNow = keptFolders();
  for (const QString& folder : foldersBefore) {
    if (!foldersNow.contains(folder)) transcript_fallback::unmark(folder);
  }

  const QString reason = failureText();
  // Emitted last, when copies_ and names_ are up to date, so a slot that asks for keptFolders()
  // gets the result of this pass.
  for (const QString& folder : newlyKeptIn) emit keptIn(folder, reason);
  if (newlyInMemory) emit heldInMemoryOnly(reason, lastKeepFailure_);
  for (const QString& folder : removedFrom) emit copiesRemoved(folder);
}

void HeldWork::savedElsewhere(const QList<kept_files::Item>& items) {
  for (const Held& entry : held()) {
    if (!items.contains(entry.item)) continue;
    // Settled keys drop out of held(), so the keep() below finds their copies without an owner and
    // deletes them without emitting copiesRemoved.
    settled_.insert(entry.key);
    inMemoryOnly_.remove(entry.key);
  }
  // What the user saved needs no copy, and no word at the next start.
  keep();
}

// Hands the files over: the current copy leaves copies_ without being unlinked, so a later keep()
// no longer tracks it, and releasedIn_ holds the folder's mark in place. The session has to let
// the transcript go as well, since one that is still held gets a fresh copy at the next keep().
bool HeldWork::keepForGood(const UnsavedTranscript& transcript) {
  const QString key = transcriptKey(transcript);
  const kept_files::Item item = transcript_files::keptItem(transcript);
  const auto found = copies_.constFind(key);
  if (found != copies_.constEnd() && found->fingerprint == fingerprintOf({item})) {
    releasedIn_.insert(found->folder);
    copies_.remove(key);
    names_.remove(key);
    return true;
  }
  QSet<QString> replaceable;
  if (found != copies_.constEnd()) {
    replaceable = QSet<QString>(found->paths.begin(), found->paths.end());
  }
  const auto kept = transcript_fallback::write({item}, folders_, replaceable);
  if (!kept) {
    lastKeepFailure_ = kept.error();
    // An outdated copy, if there is one, stays tracked with its files.
    return false;
  }
  if (found != copies_.constEnd()) {
    for (const QString& path : found->paths) {
      if (!kept->paths.value(0).contains(path)) ::unlink(QFile::encodeName(path).constData());
    }
    copies_.remove(key);
  }
  names_.remove(key);
  inMemoryOnly_.remove(key);
  releasedIn_.insert(kept->folder);
  return true;
}

// Follows the order of folders_, not of the hash, and counts released files too, which is why
// keep() does not unmark a folder that holds only those.
QStringList HeldWork::keptFolders() const {
  QStringList folders;
  for (const QString& folder : folders_) {
    bool holds = releasedIn_.contains(folder);
    for (const Copy& copy : copies_) holds = holds || copy.folder == folder;
    if (holds) folders.append(folder);
  }
  return folders;
}

QStringList HeldWork::keptNames() const {
  QStringList names;
  for (auto it = copies_.cbegin(); it != copies_.cend(); ++it) names.append(names_.value(it.key()));
  // QHash has no fixed order; sorting makes the list repeatable.
  names.sort();
  return names;
}

QStringList HeldWork::inMemoryOnlyNames() const {
  QStringList names;
  for (const QString& key : inMemoryOnly_) names.append(names_.value(key));
  names.sort();
  return names;
}

}  // namespace orvane
