/*
 * Keeps the persona library in memory and mirrors it to a JSON file. The constructor loads that
 * file or falls back to the built-in personas, and each later change passes through commit, which
 * edits a copy, announces it and saves it. A file that could not be read is moved aside before the
 * first save, so its content is not overwritten. Problems with reading and saving are held as
 * separate messages for the interface.
 */
#include "interview/persona/assist_profile_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QThread>
#include <cerrno>
#include <cstdio>

#include "foundation/env.h"
#include "foundation/log.h"
#include "foundation/scheduler.h"
#include "model/data_layout.h"
#include "model/text/app_language.h"
#include "model/text/ui_text_profiles.h"
#include "model/text/ui_text_storage.h"

namespace orvane {

namespace {

const QString kLogCategory = QStringLiteral("profiles");

// Passes when no application object exists, as in a plain unit test. Q_ASSERT does nothing in
// builds with QT_NO_DEBUG.
void assertMainThread() {
  Q_ASSERT(!QCoreApplication::instance() ||
           QThread::currentThread() == QCoreApplication::instance()->thread());
}

}  // namespace

// The environment value wins over the data folder; a relative one is resolved against the working
// directory at the time of the call.
QString AssistProfileStore::defaultFilePath(const DataLayout& layout) {
  if (const std::optional<QString> path = env::value(kFileEnvironmentKey)) {
    return QDir::current().absoluteFilePath(*path);
  }
  return QDir(layout.supportRoot).filePath(QString::fromLatin1(kFileName));
}

AssistProfileStore::AssistProfileStore(QString filePath, const Scheduler& scheduler,
                                       QObject* parent)
    : QObject(parent), filePath_(std::move(filePath)), scheduler_(scheduler) {
  // Set first, so every early return below leaves a usable library.
  library_ = AssistProfileLibrary::builtInDefault();
  const std::expected<QByteArray, files::FileError> bytes =
      files::readRegularFileAtMost(filePath_, kMaximumFileBytes);
  if (!bytes) {
    // A missing file is the normal first start: no problem is reported and nothing needs moving
    // aside.
    if (bytes.error().kind != files::FileError::Kind::missing) {
      unreadableFileOnDisk_ = true;
      readProblem_ = UIText::personaFileUnreadable(filePath_);
      log::error(kLogCategory, QStringLiteral("Profile file unreadable, using the built-in "
                                              "profiles: ") +
                                   bytes.error().message());
    }
    // A pipe or a device holds nothing to keep: out of the way now, not at the first save.
    if (bytes.error().kind == files::FileError::Kind::notRegular) {
      const auto kept = files::setAsideUnreadable(filePath_, scheduler_.wallNow());
      if (kept && !kept->isEmpty()) {
        unreadableFileOnDisk_ = false;
        readProblem_ = UIText::personaFileSetAside(*kept);
        setAsideAtLoad_ =
            files::SetAside{.reason = UIText::fileErrorText(bytes.error()), .keptAt = *kept};
        log::info(kLogCategory, QStringLiteral("Unreadable profile file kept as ") + *kept);
      }
    }
    return;
  }
  const auto decoded = AssistProfileLibrary::decode(*bytes);
  // A file that decodes to zero personas counts as unreadable too, so it is kept aside at the next
  // save instead of being replaced.
  if (!decoded || decoded->profiles.isEmpty()) {
    unreadableFileOnDisk_ = true;
    readProblem_ = UIText::personaFileUnreadable(filePath_);
    log::error(kLogCategory,
               QStringLiteral("Profile file holds no readable profiles, using the built-in "
                              "profiles: ") +
                   filePath_);
    return;
  }
  library_ = *decoded;
}

std::expected<void, files::FileError> AssistProfileStore::writeLibrary(
    const AssistProfileLibrary& library, const QString& path) {
  if (auto made = files::makeDirectories(QFileInfo(path).absolutePath()); !made) {
    return std::unexpected(made.error());
  }
  return files::writeAtomic(path, library.encode());
}

// Succeeds at once when nothing is flagged. On failure the flag stays set, so the next commit that
// changes something tries again.
std::expected<void, files::FileError> AssistProfileStore::setAsideUnreadableFile() {
  if (!unreadableFileOnDisk_) return {};
  const auto target = files::setAsideUnreadable(filePath_, scheduler_.wallNow());
  if (!target) return std::unexpected(target.error());
  // An empty path means nothing was kept, so there is no new location to report, but the way is
  // still clear for writing.
  if (!target->isEmpty()) {
    log::info(kLogCategory, QStringLiteral("Unreadable profile file kept as ") + *target);
    readProblem_ = UIText::personaFileSetAside(*target);
    emit readProblemChanged();
  }
  unreadableFileOnDisk_ = false;
  return {};
}

void AssistProfileStore::setSaveError(const QString& message) {
  if (saveError_ == message) return;
  saveError_ = message;
  emit saveErrorChanged();
}

// Returns whether the library changed, not whether it was saved. Selecting the persona already
// selected, for example, leaves the copy equal, so there is no signal and no write. After a failed
// save the change stays in memory, and the next successful commit writes it along with the rest.
bool AssistProfileStore::commit(const std::function<void(AssistProfileLibrary&)>& mutation) {
  AssistProfileLibrary copy = library_;
  mutation(copy);
  if (copy == library_) return false;
  library_ = std::move(copy);
  emit libraryChanged();

  // The order matters: if moving the unreadable file fails, the write is skipped and that file
  // stays untouched.
  auto saved = setAsideUnreadableFile();
  if (saved) saved = writeLibrary(library_, filePath_);
  if (!saved) {
    setSaveError(UIText::profileSaveFailed(UIText::fileErrorText(saved.error())));
  } else {
    setSaveError(QString());
  }
  return true;
}

void AssistProfileStore::select(const QUuid& id) {
  commit([&](AssistProfileLibrary& library) { library.select(id); });
}

void AssistProfileStore::updateProfile(const AssistProfile& profile) {
  commit([&](AssistProfileLibrary& library) { library.update(profile); });
}

void AssistProfileStore::setDefaultProfile(const std::optional<QUuid>& id) {
  commit([&](AssistProfileLibrary& library) { library.setDefault(id); });
}

void AssistProfileStore::bindCompany(const QString& company,
                                     const std::optional<QUuid>& profileId) {
  commit([&](AssistProfileLibrary& library) { library.bind(company, profileId); });
}

void AssistProfileStore::addProfile() {
  commit([](AssistProfileLibrary& library) { library.add(std::nullopt); });
}

void AssistProfileStore::addProfile(const AssistProfile& templateProfile) {
  commit([&](AssistProfileLibrary& library) { library.add(templateProfile); });
}

void AssistProfileStore::duplicateProfile(const QUuid& id) {
  commit([&](AssistProfileLibrary& library) { library.duplicate(id); });
}

void AssistProfileStore::deleteProfile(const QUuid& id) {
  commit([&](AssistProfileLibrary& library) { library.remove(id); });
}

void AssistProfileStore::restoreBuiltInProfiles() {
  assertMainThread();
  commit([](AssistProfileLibrary& library) { library.restoreBuiltIns(); });
}

// A persona bound to the company comes first, then the default one; with neither, the selection
// stays. True means the selection was switched, so a target that is already selected gives false.
bool AssistProfileStore::activateProfileForCompany(const std::optional<QString>& company) {
  std::optional<AssistProfile> target;
  if (company) target = library_.boundProfile(*company);
  if (!target) target = library_.defaultProfile();
  if (!target) return false;
  if (target->id == library_.selectedProfile().id) return false;
  select(target->id);
  return true;
}

// Empty while a built-in persona is in effect, which includes an empty library, where
// selectedProfile falls back to the job-interview one.
std::optional<AssistProfile> AssistProfileStore::customSelectedProfile() const {
  assertMainThread();
  const AssistProfile selected = library_.selectedProfile();
  if (AssistProfile::isBuiltInId(selected.id)) return std::nullopt;
  return selected;
}

// Built-in personas are never edited here: with one selected, a non-empty draft becomes a new
// persona based on the job-interview preset. With the user's own persona selected, the draft is
// applied to a copy of it, so fields the draft does not touch keep their values.
void AssistProfileStore::applyProfileDraft(const ProfileDraft& draft) {
  const std::optional<AssistProfile> own = customSelectedProfile();
  if (!own) {
    if (draft.isEmpty()) return;
    AssistProfile made = AssistProfile::jobInterviewPreset();
    made.name = UIText::myProfileName();
    draft.apply(made);
    addProfile(made);
    return;
  }
  // An unchanged draft ends here, before anything is applied or committed.
  if (ProfileDraft(*own) == draft) return;
  AssistProfile changed = *own;
  draft.apply(changed);
  updateProfile(changed);
}

}  // namespace orvane
