/*
 * Keeps the list of missed questions in memory and mirrors it to one JSON file. The constructor
 * loads the file once; after that record, setStatus and removeCompany each edit a copy of the
 * list, hand it to setItems, which signals a real change, and then call save to rewrite the whole
 * file. A file that could not be read or decoded is only flagged at load, unless it is not a
 * regular file, and save must move it aside before writing over its name. Queries filter the
 * in-memory list and never touch the disk.
 */
#include "interview/records/missed_question_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "foundation/json.h"
#include "foundation/log.h"
#include "foundation/scheduler.h"
#include "foundation/text.h"
#include "interview/bank/custom_bank_import.h"
#include "interview/bank/interview_text.h"
#include "model/company_key.h"
#include "model/data_layout.h"
#include "model/text/ui_text_storage.h"

namespace orvane {

namespace {

const QString kLogCategory = QStringLiteral("missed");

// Key names of the stored file, shared by encodeList and decodeItem. Apart from the company they
// are required on reading, so renaming one makes existing files undecodable.
constexpr const char* kAskedAtKey = "askedAt";
constexpr const char* kCompanyKey = "company";
constexpr const char* kIdKey = "id";
constexpr const char* kQuestionKey = "question";
constexpr const char* kSessionKey = "session";
constexpr const char* kStatusKey = "status";

QString key(const char* name) { return QString::fromLatin1(name); }

// Passes when there is no application object, so the store can be used without one. Q_ASSERT does
// nothing in ordinary release builds.
void assertMainThread() {
  Q_ASSERT(!QCoreApplication::instance() ||
           QThread::currentThread() == QCoreApplication::instance()->thread());
}

// Expects companyKey to be normalized already, so a caller does that once per query. An empty key
// or an entry without a company matches nothing; otherwise a blank name could select, or in
// removeCompany delete, unrelated entries.
bool sameCompany(const MissedQuestion& item, const QString& companyKey) {
  if (!item.company || companyKey.isEmpty()) return false;
  return normalizedCompanyKey(*item.company) == companyKey;
}

// Strict on purpose of the file format: a missing field, a wrong type, a bad date or an unknown
// status rejects the element, and decodeList then rejects the list.
std::optional<MissedQuestion> decodeItem(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject object = value.toObject();
  const auto id = json::requireString(object, key(kIdKey));
  const auto question = json::requireString(object, key(kQuestionKey));
  const auto session = json::requireString(object, key(kSessionKey));
  const auto askedAtText = json::requireString(object, key(kAskedAtKey));
  const auto statusText = json::requireString(object, key(kStatusKey));
  if (!id || !question || !session || !askedAtText || !statusText) return std::nullopt;
  const QUuid uuid(*id);
  // QUuid turns malformed text into the null id instead of reporting an error, so this is the
  // check for a bad id.
  if (uuid.isNull()) return std::nullopt;
  const std::optional<QDateTime> askedAt = json::parseIso8601(*askedAtText);
  if (!askedAt) return std::nullopt;
  const std::optional<MissedQuestion::Status> status = MissedQuestion::statusFromRaw(*statusText);
  if (!status) return std::nullopt;
  std::optional<QString> company;
  // The company is the one optional field. Absent and null both mean no company; a value of
  // another type, such as a number, rejects the element.
  if (object.contains(key(kCompanyKey))) {
    const QJsonValue companyValue = object.value(key(kCompanyKey));
    if (companyValue.isString()) {
      company = companyValue.toString();
    } else if (!companyValue.isNull()) {
      return std::nullopt;
    }
  }
  return MissedQuestion{.id = uuid,
                        .question = *question,
                        .company = company,
                        .session = *session,
                        .askedAt = *askedAt,
                        .status = *status};
}

}  // namespace

QString MissedQuestion::statusToRaw(Status status) {
  switch (status) {
    case Status::open:
      return QStringLiteral("open");
    case Status::added:
      return QStringLiteral("added");
    case Status::dismissed:
      return QStringLiteral("dismissed");
  }
  // Reached only by a value outside the enum, since the switch covers the three named ones.
  return QStringLiteral("open");
}

std::optional<MissedQuestion::Status> MissedQuestion::statusFromRaw(const QString& raw) {
  // Searches through statusToRaw so that both directions share one spelling. A new status must be
  // added to this list too, or it would be written but not read back, and the whole file would
  // fail to decode.
  for (Status status : {Status::open, Status::added, Status::dismissed}) {
    if (statusToRaw(status) == raw) return status;
  }
  return std::nullopt;
}

QByteArray MissedQuestion::encodeList(const QList<MissedQuestion>& items) {
  QJsonArray array;
  for (const MissedQuestion& item : items) {
    QJsonObject object;
    object.insert(key(kAskedAtKey), json::formatIso8601(item.askedAt));
    // Without a company the key is left out rather than written as null.
    if (item.company) object.insert(key(kCompanyKey), *item.company);
    object.insert(key(kIdKey), item.id.toString(QUuid::WithoutBraces).toUpper());
    object.insert(key(kQuestionKey), item.question);
    object.insert(key(kSessionKey), item.session);
    object.insert(key(kStatusKey), statusToRaw(item.status));
    array.append(object);
  }
  // Only strings: the writer cannot fail on them.
  return json::writePretty(array).value_or(QByteArray("[]"));
}

// An empty array is a valid, empty list; nullopt is kept for content that does not decode,
// including a JSON object at the top level.
std::optional<QList<MissedQuestion>> MissedQuestion::decodeList(const QByteArray& bytes) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError || !document.isArray()) return std::nullopt;
  QList<MissedQuestion> items;
  for (const QJsonValue& value : document.array()) {
    std::optional<MissedQuestion> item = decodeItem(value);
    if (!item) return std::nullopt;
    items.append(std::move(*item));
  }
  return items;
}

QString MissedQuestionStore::defaultFilePath(const DataLayout& layout) {
  return QDir(layout.supportRoot).filePath(QString::fromLatin1(kFileName));
}

// The scheduler is held by reference and must outlive the store. The list is filled directly
// rather than through setItems, as nothing can be connected to the signal yet.
MissedQuestionStore::MissedQuestionStore(QString filePath, const Scheduler& scheduler,
                                         QObject* parent)
    : QObject(parent), filePath_(std::move(filePath)), scheduler_(scheduler) {
  const std::expected<QByteArray, files::FileError> bytes =
      files::readRegularFileAtMost(filePath_, kMaximumFileBytes);
  if (!bytes) {
    // A missing file is the normal first start and is neither logged nor flagged.
    if (bytes.error().kind != files::FileError::Kind::missing) {
      unreadableFileOnDisk_ = true;
      log::error(kLogCategory, QStringLiteral("Missed-question file unreadable, starting empty: ") +
                                   bytes.error().message());
    }
    // A pipe or a device holds nothing to keep: out of the way now, not at the first save.
    if (bytes.error().kind == files::FileError::Kind::notRegular) {
      const auto kept = files::setAsideUnreadable(filePath_, scheduler_.wallNow());
      if (kept && !kept->isEmpty()) {
        // Already moved, so the first save has nothing left to set aside. If the move failed, the
        // flag stays set and save tries again.
        unreadableFileOnDisk_ = false;
        setAsideAtLoad_ =
            files::SetAside{.reason = UIText::fileErrorText(bytes.error()), .keptAt = *kept};
        log::info(kLogCategory, QStringLiteral("Unreadable missed-question file kept as ") + *kept);
      }
    }
    return;
  }
  std::optional<QList<MissedQuestion>> decoded = MissedQuestion::decodeList(*bytes);
  if (!decoded) {
    // The file stays where it is until a save needs its name; loading alone changes nothing on
    // disk.
    unreadableFileOnDisk_ = true;
    log::error(
        kLogCategory,
        QStringLiteral("Missed-question file does not decode, starting empty: ") + filePath_);
    return;
  }
  items_ = std::move(*decoded);
}

// Signals only when the list differs. Callers save after this returns, so a directly connected
// slot sees the new list before saveError is updated.
void MissedQuestionStore::setItems(QList<MissedQuestion> items) {
  if (items == items_) return;
  items_ = std::move(items);
  emit itemsChanged();
}

void MissedQuestionStore::setSaveError(const QString& message) {
  if (saveError_ == message) return;
  saveError_ = message;
  emit saveErrorChanged();
}

// Trims the question, refuses it if its key has fewer than four graphemes, looks for a repeat,
// then appends, trims the list to its limit and saves. The key is used only for comparing; the
// stored text keeps its wording.
bool MissedQuestionStore::record(const QString& question, const std::optional<QString>& company,
                                 const QString& session, const QDateTime& askedAt) {
  assertMainThread();
  const QString trimmed = interview_text::trimmedFully(question);
  const QString questionKey = CustomBankImport::questionKey(trimmed);
  if (text::graphemeCount(questionKey) < kMinKeyLength) return false;
  for (const MissedQuestion& item : items_) {
    // Status and company are not compared, so a dismissed question still blocks a repeat in the
    // same session, while another session gets its own entry.
    if (item.session == session && CustomBankImport::questionKey(item.question) == questionKey) {
      return false;
    }
  }
  // Whole seconds, as the file keeps them, so that a reload compares equal. A missing date would
  // make the whole file undecodable.
  QDateTime stamp = (askedAt.isValid() ? askedAt : scheduler_.wallNow()).toUTC();
  // Drops the milliseconds: 09:30:15.250 becomes 09:30:15.
  stamp.setTime(QTime(stamp.time().hour(), stamp.time().minute(), stamp.time().second()));
  QList<MissedQuestion> items = items_;
  items.append(MissedQuestion{.id = QUuid::createUuid(),
                              .question = text::graphemePrefix(trimmed, kMaxQuestionLength),
                              .company = company,
                              .session = session,
                              .askedAt = stamp,
                              .status = MissedQuestion::Status::open});
  // New entries go to the end, so the surplus is cut from the front: with 501 entries one is
  // removed. This follows the order of recording, not askedAt.
  if (items.size() > kMaxItems) items.remove(0, items.size() - kMaxItems);
  setItems(std::move(items));
  save();
  return true;
}

QList<MissedQuestion> MissedQuestionStore::itemsForCompany(const QString& company) const {
  const QString companyKey = normalizedCompanyKey(company);
  QList<MissedQuestion> result;
  for (const MissedQuestion& item : items_) {
    if (sameCompany(item, companyKey)) result.append(item);
  }
  return result;
}

QList<MissedQuestion> MissedQuestionStore::openItemsForSession(const QString& session) const {
  QList<MissedQuestion> result;
  for (const MissedQuestion& item : items_) {
    if (item.status == MissedQuestion::Status::open && item.session == session) {
      result.append(item);
    }
  }
  return result;
}

QList<MissedQuestion> MissedQuestionStore::openItemsForCompany(const QString& company) const {
  QList<MissedQuestion> result;
  for (const MissedQuestion& item : itemsForCompany(company)) {
    if (item.status == MissedQuestion::Status::open) result.append(item);
  }
  // Stable, because stamps in whole seconds make ties likely and tied entries should keep their
  // stored order.
  std::stable_sort(
      result.begin(), result.end(),
      [](const MissedQuestion& a, const MissedQuestion& b) { return a.askedAt > b.askedAt; });
  return result;
}

// Ids that match no entry are ignored. The save still happens even if nothing changed, which also
// writes out changes an earlier failed save left in memory.
void MissedQuestionStore::setStatus(MissedQuestion::Status status, const QSet<QUuid>& ids) {
  assertMainThread();
  if (ids.isEmpty()) return;
  QList<MissedQuestion> items = items_;
  for (MissedQuestion& item : items) {
    if (ids.contains(item.id)) item.status = status;
  }
  setItems(std::move(items));
  save();
}

// Removes entries of any status whose company has the same key. Entries without a company stay.
void MissedQuestionStore::removeCompany(const QString& company) {
  assertMainThread();
  const QString companyKey = normalizedCompanyKey(company);
  QList<MissedQuestion> items = items_;
  items.removeIf([&](const MissedQuestion& item) { return sameCompany(item, companyKey); });
  setItems(std::move(items));
  save();
}

// Does nothing unless the load flagged the file. On failure the flag stays set, so the next save
// tries again.
std::expected<void, files::FileError> MissedQuestionStore::setAsideUnreadableFile() {
  if (!unreadableFileOnDisk_) return {};
  const auto target = files::setAsideUnreadable(filePath_, scheduler_.wallNow());
  if (!target) return std::unexpected(target.error());
  if (!target->isEmpty()) {
    log::info(kLogCategory, QStringLiteral("Unreadable missed-question file kept as ") + *target);
  }
  unreadableFileOnDisk_ = false;
  return {};
}

// Each step runs only if the one before succeeded. If the old file cannot be moved aside, nothing
// is written, so its content is not overwritten. The full list is written each time, so one
// successful save makes up for earlier failed ones.
void MissedQuestionStore::save() {
  assertMainThread();
  std::expected<void, files::FileError> saved =
      files::makeDirectories(QFileInfo(filePath_).absolutePath());
  if (saved) saved = setAsideUnreadableFile();
  if (saved) saved = files::writeAtomic(filePath_, MissedQuestion::encodeList(items_));
  setSaveError(saved ? QString() : UIText::fileErrorText(saved.error()));
}

}  // namespace orvane
