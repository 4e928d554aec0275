/*
 * Carries out start-up upkeep of settings, data folders and stored keys. The settings resets and
 * the key cleanup record themselves as flags in the UserDefaults they are given: the flag is read
 * first and written last, so an interrupted run is repeated rather than skipped. Closing folders
 * and storing the gist language keep no flag and do their work on each call. The key cleanup is
 * split in two: the deletions return texts about what is left, and the finishing half turns an
 * empty list into the done flag.
 */
#include "app/startup_migrations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <utility>
#include <vector>

#include "cloud/legacy_storage_migration.h"
#include "foundation/files.h"
#include "foundation/log.h"
#include "foundation/user_defaults.h"
#include "model/data_layout.h"
#include "model/data_migration.h"
#include "model/prompter_layout_storage.h"
#include "session/language_pair.h"

namespace orvane {

namespace {
const QString kLogCategory = QStringLiteral("RetiredKeys");
}  // namespace

// The list belongs to the v1 flag. A key added here later is not removed for a user whose flag is
// already set; it needs a group with a flag of its own.
const QStringList& StartupSettingsReset::simplifiedKeys() {
  static const QStringList keys = {
      QStringLiteral("isDubbingEnabled"),           QStringLiteral("appleVoiceOutputEnabled"),
      QStringLiteral("translatedVoiceVolume"),      QStringLiteral("paragraphBreakSilenceInterval"),
      QStringLiteral("savedTranscriptContentMode"), QStringLiteral("sessionDurationMode"),
      QStringLiteral("orvane.questionHold"),        QStringLiteral("orvane.showGist"),
  };
  return keys;
}

const QStringList& StartupSettingsReset::floatingCaptionKeys() {
  static const QStringList keys = {
      QStringLiteral("floatingCaptionDisplayMode"),
      QStringLiteral("floatingCaptionTextSize"),
      QStringLiteral("floatingCaptionLineCount"),
      QStringLiteral("keepsFloatingCaptionAboveOtherWindows"),
      QStringLiteral("floatingCaptionStability"),
      QStringLiteral("floatingCaptionTextAlignment"),
      QStringLiteral("floatingCaptionCustomPointSize"),
      QStringLiteral("floatingCaptionTextColorHex"),
      QStringLiteral("floatingCaptionBackgroundColorHex"),
      QStringLiteral("floatingCaptionBackgroundOpacity"),
      QStringLiteral("floatingCaptionStyle"),
      QStringLiteral("floatingCaptionWindowFrame"),
  };
  return keys;
}

void migrateSettingsDefaults(UserDefaults& defaults) {
  const auto resetOnce = [&defaults](const char* flag, const QStringList& keys) {
    const QString flagKey = QString::fromLatin1(flag);
    // A missing flag counts as false, so a new user passes through the reset once too and ends up
    // with the flag set.
    if (defaults.boolValue(flagKey).value_or(false)) return;
    for (const QString& key : keys) defaults.remove(key);
    // Comes after the removals: if the run stops between them, the flag is still unset and the
    // group is removed again at the next start.
    defaults.set(flagKey, true);
  };
  resetOnce(StartupSettingsReset::kSimplifiedV1Key, StartupSettingsReset::simplifiedKeys());
  resetOnce(StartupSettingsReset::kFloatingCaptionKey, StartupSettingsReset::floatingCaptionKeys());
}

void runStartupMigrations(UserDefaults& defaults,
                          const LegacyStorageMigration::Locations& locations) {
  // Must come before the reset, as it can bring in settings of the earlier product. A retired key
  // that arrived after the reset would stay, because the reset's flag would already be set.
  LegacyStorageMigration::migrateLegacyStorage(defaults, locations);
  migrateDisplayPreferences(defaults);
  migrateSettingsDefaults(defaults);
}

void closeDataFoldersToOthers(const DataLayout& layout, bool customFolder,
                              const QString& settingsFolder) {
  // The records root is listed on its own, and closed for a chosen folder too, since it need not
  // lie inside the support root.
  QStringList folders{settingsFolder, layout.recordsRoot};
  if (!customFolder) {
    folders.append(layout.supportRoot);
  } else {
    // With the support root /x/chosen and the item Transcripts, the folder is
    // /x/chosen/Transcripts. An item that is absent or is a plain file is passed over, so it
    // causes no logged failure.
    for (const QString& item : DataMigration::relocationItems()) {
      const QString folder = layout.supportRoot + u'/' + item;
      if (QFileInfo(folder).isDir()) folders.append(folder);
    }
  }
  for (const QString& folder : folders) {
    // A failure does not end the loop, so one stubborn folder does not keep the later ones open.
    if (auto closed = files::closeFolderToOthers(folder); !closed) {
      log::error(QStringLiteral("files"), closed.error().message());
    }
  }
}

void storeGistLanguage(UserDefaults& defaults, const LanguageOption& target) {
  defaults.set(QString::fromLatin1(kGistLanguageKey), gistLanguageName(target));
}

const QStringList& RetiredKeyCleanup::retiredServices() {
  return LegacyStorageMigration::retiredKeyNames();
}

// False has two meanings: the work was done at an earlier start, or something is left now. Only
// the log and the done flag tell them apart.
bool RetiredKeyCleanup::run(UserDefaults& defaults, const RemoveService& removeService,
                            const QString& keyDirectory) {
  if (defaults.boolValue(QString::fromLatin1(kDoneKey)).value_or(false)) return false;
  return finish(defaults, removeServices(retiredServices(), removeService, keyDirectory));
}

// The keyring item and the key file of a service are handled apart: a keyring failure does not
// stop the deletion of the file, and a service can appear in both kinds of text.
QStringList RetiredKeyCleanup::removeServices(const QStringList& names,
                                              const RemoveService& removeService,
                                              const QString& keyDirectory) {
  // Without a keyring every service fails alike: one line says what is left, not one per service.
  std::vector<std::pair<QString, QStringList>> keyringFailures;  // by reason, in order
  QStringList filesKept;
  QStringList unreadable;
  for (const QString& service : names) {
    if (const auto removed = removeService(service); !removed) {
      // Groups by error text, in order of first appearance. If A and B fail with "locked" and C
      // with "timeout", the entries are locked: A, B and timeout: C.
      auto reason = std::ranges::find(keyringFailures, removed.error(),
                                      &std::pair<QString, QStringList>::first);
      if (reason == keyringFailures.end()) {
        // The iterator has to be taken from insert(), since growing the vector invalidates the old
        // one.
        reason = keyringFailures.insert(reason, {removed.error(), {}});
      }
      reason->second.push_back(service);
    }
    const QString file = QDir(keyDirectory).filePath(service + QStringLiteral(".key"));
    const QFileInfo info(file);
    // exists() follows a link, so a link whose target is gone looks missing. The second test sends
    // it on to be deleted like a file.
    if (!info.exists() && !info.isSymLink()) {
      // A folder we may not look into cannot tell us the file is gone.
      const QFileInfo folder(keyDirectory);
      // A missing folder holds no key files and passes. One that exists must be both readable and
      // searchable before a missing file counts as gone.
      if (folder.exists() && !(folder.isReadable() && folder.isExecutable())) {
        unreadable.push_back(service);
      }
      continue;
    }
    if (!QFile::remove(file)) filesKept.push_back(service);
  }
  QStringList left;
  for (const auto& [reason, services] : keyringFailures) {
    // Both texts go in through one arg() call, so a percent sign with a digit inside the reason is
    // not taken for a placeholder.
    left.push_back(QStringLiteral("keyring items of %1 not removed (%2)")
                       .arg(services.join(QStringLiteral(", ")), reason));
  }
  if (!filesKept.isEmpty()) {
    left.push_back(
        QStringLiteral("key files of %1 not removed").arg(filesKept.join(QStringLiteral(", "))));
  }
  if (!unreadable.isEmpty()) {
    left.push_back(
        QStringLiteral("key folder unreadable for %1").arg(unreadable.join(QStringLiteral(", "))));
  }
  return left;
}

bool RetiredKeyCleanup::finish(UserDefaults& defaults, const QStringList& left) {
  // With the flag left unset, the next run asks for each service again, also those already
  // cleaned; that works because finding nothing counts as success.
  if (!left.isEmpty()) {
    log::error(kLogCategory,
               QStringLiteral("Retired key cleanup: %1; tried again at the next start")
                   .arg(left.join(QStringLiteral("; "))));
    return false;
  }
  defaults.set(QString::fromLatin1(kDoneKey), true);
  return true;
}

}  // namespace orvane
