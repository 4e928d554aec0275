#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

class UserDefaults;

// Carries the data and settings of the earlier product, "Brenvik", over on the first start of
// the released build: its data folder is merge-copied into ours (nothing moved, deleted or
// overwritten; key files get the new prefix, keys of retired providers stay behind) and its
// settings are added where ours have none. Runs once, whatever its outcome; never fails.
// Blocking file work: run it at start-up, before the stores exist.
struct LegacyStorageMigration {
  static constexpr const char* kDoneKey = "legacyStorageMigrationDone";
  static constexpr const char* kReleaseBundleIdentifier = "com.orvane.app";
  static constexpr const char* kLegacyFolderName = "Brenvik";
  static constexpr const char* kFolderName = "Orvane";
  static constexpr const char* kKeyFolderName = "APIKeys";
  static constexpr const char* kLegacyPrefix = "Brenvik.";
  static constexpr const char* kPrefix = "Orvane.";

  // Key names (without ".key") of providers no longer offered.
  static const QStringList& retiredKeyNames();

  struct Locations {
    QString bundleIdentifier;
    // $XDG_DATA_HOME: the earlier data folder is "Brenvik" in it, ours "Orvane".
    QString applicationSupport;
    // The earlier product's settings, kept as ours are: $XDG_CONFIG_HOME/Brenvik/defaults.json.
    QString legacyDefaultsFile;

    static Locations standard();
  };

  // Only under the release bundle identifier and while `defaults` has no true
  // "legacyStorageMigrationDone"; sets it afterwards.
  static void migrateLegacyStorage(UserDefaults& defaults,
                                   const Locations& locations = Locations::standard());

  static void copyLegacyDataFolder(const QString& applicationSupport);
  // One folder level of the merge; `insideKeyFolder` renames "Brenvik.*" and skips retired keys.
  static void mergeLegacyFolder(const QString& from, const QString& to, bool insideKeyFolder);
  static void migrateLegacyDefaults(UserDefaults& defaults, const QString& legacyDefaultsFile);
};

}  // namespace orvane
