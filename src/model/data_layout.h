#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "model/text/app_language.h"

namespace orvane {

class UserDefaults;

// The outcome of the one-time check whether an existing installation keeps its records in the
// Documents folder.
enum class RecordsLocationOutcome { keptInDocuments, failed, applicationSupport, unchanged };

// The data folder: the support root, under which every store keeps its item, and the records
// root for interview and meeting records. A pure function of two settings and the bundle
// identifier; resolving it never touches the disk.
struct DataLayout {
  static constexpr const char* kDataFolderKey = "orvane.dataFolder";
  static constexpr const char* kRecordsInDocumentsKey = "orvane.recordsInDocuments";
  static constexpr const char* kRecordsFolderName = "面试记录";
  static constexpr const char* kReleaseBundleIdentifier = "com.orvane.app";

  QString supportRoot;
  QString recordsRoot;

  bool operator==(const DataLayout&) const = default;

  // One stored kind of data, as the data folder settings list it.
  struct Item {
    QString title;
    QString detail;
    QString relativePath;  // empty for the root itself
    bool inRecordsRoot = false;

    bool operator==(const Item&) const = default;
    // "support/" or "records/" + relativePath.
    QString id() const;
    QString path(const DataLayout& layout) const;
  };

  // The per-user folders in the roles of Application Support and Documents.
  struct BaseFolders {
    QString applicationSupport;  // $XDG_DATA_HOME
    QString documents;           // the XDG documents folder

    static BaseFolders standard();
  };

  // "Orvane" for the release identifier, else "Orvane-" + identifier ("unbundle" when empty).
  static QString baseFolderName(const QString& bundleIdentifier);
  static QString applicationSupportFolder(const QString& bundleIdentifier,
                                          const BaseFolders& bases = BaseFolders::standard());
  static QString documentsFolder(const QString& bundleIdentifier,
                                 const BaseFolders& bases = BaseFolders::standard());

  // The folder stored under "orvane.dataFolder"; none when absent or empty.
  static std::optional<QString> customFolder(const UserDefaults& defaults);
  static bool usesCustomFolder(const UserDefaults& defaults);

  // The Documents base folder when "orvane.recordsInDocuments" is true, else
  // Application Support base folder + "面试记录".
  static QString defaultRecordsRoot(const UserDefaults& defaults, const QString& bundleIdentifier,
                                    const BaseFolders& bases = BaseFolders::standard());

  // The layout of a custom folder (records in its "面试记录"), or the default layout.
  static DataLayout forFolder(const std::optional<QString>& customFolder,
                              const UserDefaults& defaults, const QString& bundleIdentifier,
                              const BaseFolders& bases = BaseFolders::standard());

  // The layout in force, read afresh on every call.
  static DataLayout current(const UserDefaults& defaults, const QString& bundleIdentifier,
                            const BaseFolders& bases = BaseFolders::standard());
  // current() with the application's bundle identifier and the standard folders.
  static DataLayout current(const UserDefaults& defaults);

  // The item table, built once in the UI language of its first use.
  static const QList<Item>& items();
  // The item table for `language` (titles converted for Traditional Chinese).
  static QList<Item> makeItems(AppLanguage language);

  // Decides once whether the records of the default layout stay in `documentsFolder`: a folder
  // that can be listed keeps them there, a missing one sends them to Application Support, and
  // any other failure leaves the question open for the next start.
  static RecordsLocationOutcome settleRecordsLocation(UserDefaults& defaults,
                                                      const QString& documentsFolder);
};

}  // namespace orvane
