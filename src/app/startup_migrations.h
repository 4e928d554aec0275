#pragma once

#include <QString>
#include <QStringList>
#include <expected>
#include <functional>

#include "cloud/legacy_storage_migration.h"

namespace orvane {

class UserDefaults;
struct DataLayout;
struct LanguageOption;

// The start-up settings reset: settings that were simplified away fall back to their defaults,
// each group once per user.
struct StartupSettingsReset {
  static constexpr const char* kSimplifiedV1Key = "orvane.simplifiedSettings.v1";
  static constexpr const char* kFloatingCaptionKey = "orvane.simplifiedSettings.v2.floatingCaption";
  static const QStringList& simplifiedKeys();
  static const QStringList& floatingCaptionKeys();
};
void migrateSettingsDefaults(UserDefaults& defaults);

// The start-up migrations in their order: the earlier product's data and settings (under the
// release identifier, once), the display forms, then the settings reset.
void runStartupMigrations(UserDefaults& defaults,
                          const LegacyStorageMigration::Locations& locations);

// Folders written open to other accounts before files were kept private are closed at every
// launch: the settings folder, the records root and the support root of `layout`; of a support
// root the user chose (`customFolder`) only the application's own folders in it. Failures are
// logged.
void closeDataFoldersToOthers(const DataLayout& layout, bool customFolder,
                              const QString& settingsFolder);

// Written at every launch from the current target language.
inline constexpr const char* kGistLanguageKey = "orvane.gistLanguage";
void storeGistLanguage(UserDefaults& defaults, const LanguageOption& target);

// Deletes, once, the stored keys of AI providers no longer offered: every keyring item of each
// retired service and its key file. The done flag is set only when every deletion succeeded or
// found nothing, so a locked keyring or an unreadable key folder is tried again next launch.
// Blocking: run it on a background pool.
class RetiredKeyCleanup {
 public:
  static constexpr const char* kDoneKey = "retiredProviderKeyCleanupDone";
  // Removes every keyring item of a service; a service with no item is no failure. The error
  // text never holds a secret.
  using RemoveService = std::function<std::expected<void, QString>(const QString& service)>;

  static const QStringList& retiredServices();

  // True when it did the work now and all of it succeeded.
  static bool run(UserDefaults& defaults, const RemoveService& removeService,
                  const QString& keyDirectory);

  // The two halves of run() for a background pool. The deletions of `names` touch nothing
  // but their arguments, so they may go on after the application has gone; what they could not
  // do, one text per kind of failure, none when all succeeded.
  static QStringList removeServices(const QStringList& names, const RemoveService& removeService,
                                    const QString& keyDirectory);
  // On the main thread: sets the done flag when nothing is left, else logs what is; whether done.
  static bool finish(UserDefaults& defaults, const QStringList& left);
};

}  // namespace orvane
