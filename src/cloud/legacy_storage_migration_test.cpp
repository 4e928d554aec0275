/*
 * Runs the migration on temporary data and config folders with in-memory defaults, then checks
 * files, permissions, settings and the done flag. Each test lays out the earlier side and, where
 * it matters, ours, and calls migrate(), which goes through the full entry point, so the bundle
 * check and the flag apply every time. The helpers for data files take paths relative to the data
 * folder, which holds both "Brenvik" and "Orvane".
 */
#include "cloud/legacy_storage_migration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include "foundation/files.h"
#include "foundation/user_defaults.h"
#include "support/temp_dir.h"

namespace orvane {
namespace {

// Keeps the permission, set-ID and sticky bits and drops the file type. A path that cannot be
// examined gives 0, which matches none of the modes expected below.
mode_t modeOf(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

class LegacyStorageMigrationTest : public test::TempDirTest {
 protected:
  // Used in place of Locations::standard(), so the tests stay out of the user's real folders.
  LegacyStorageMigration::Locations locations(const char* bundle = "com.orvane.app") const {
    return {QString::fromLatin1(bundle), path(QStringLiteral("data")),
            path(QStringLiteral("config/Brenvik/defaults.json"))};
  }

  void migrate(const char* bundle = "com.orvane.app") {
    LegacyStorageMigration::migrateLegacyStorage(*defaults, locations(bundle));
  }

  // Relative to the data folder.
  bool exists(const QString& relative) const {
    return QFileInfo::exists(path(QStringLiteral("data/") + relative));
  }
  QByteArray read(const QString& relative) const {
    return readFile(QStringLiteral("data/") + relative);
  }
  void put(const QString& relative, const QByteArray& bytes) const {
    writeFile(QStringLiteral("data/") + relative, bytes);
  }

  void writeLegacyDefaults(const QByteArray& json) const {
    writeFile(QStringLiteral("config/Brenvik/defaults.json"), json);
  }

  // A flag that was never set reads as not migrated.
  bool migrated() const {
    return defaults->boolValue(LegacyStorageMigration::kDoneKey).value_or(false);
  }

  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
};

TEST_F(LegacyStorageMigrationTest, MergesTheDataFolderWithoutOverwritingAnything) {
  put("Brenvik/Transcripts/a.txt", "old a");
  put("Brenvik/Transcripts/b.txt", "old b");
  put("Brenvik/.hidden", "hidden");
  put("Brenvik/assist-profiles.json", "old profiles");
  // Has the old prefix and the ".key" ending but lies outside APIKeys, so it must not be renamed.
  put("Brenvik/Brenvik.notes.key", "outside the key folder");
  put("Brenvik/Briefings/x.json", "old x");  // "Briefings" is a file on our side
  put("Orvane/Transcripts/a.txt", "ours");
  put("Orvane/Briefings", "a file");

  migrate();

  EXPECT_EQ(read("Orvane/Transcripts/a.txt"), "ours");
  EXPECT_EQ(read("Orvane/Transcripts/b.txt"), "old b");
  EXPECT_EQ(read("Orvane/.hidden"), "hidden");
  EXPECT_EQ(read("Orvane/assist-profiles.json"), "old profiles");
  EXPECT_EQ(read("Orvane/Brenvik.notes.key"), "outside the key folder") << "name kept";
  EXPECT_EQ(read("Orvane/Briefings"), "a file");
  // Nothing in the earlier folder is moved or changed.
  EXPECT_EQ(read("Brenvik/Transcripts/a.txt"), "old a");
  EXPECT_EQ(read("Brenvik/Briefings/x.json"), "old x");
  EXPECT_TRUE(migrated());
}

TEST_F(LegacyStorageMigrationTest, KeyFilesGetTheNewPrefixAndRetiredOnesStayBehind) {
  put("Brenvik/APIKeys/Brenvik.DeepSeek.key", "sk-deep");
  // One retired key with the old prefix and one that already has the new prefix: both must be
  // recognised.
  put("Brenvik/APIKeys/Brenvik.OpenAI.key", "sk-retired");
  put("Brenvik/APIKeys/Orvane.Gemini.key", "sk-retired-too");
  put("Brenvik/APIKeys/Brenvik.Custom.key", "sk-custom");
  put("Brenvik/APIKeys/notes.txt", "kept");
  // Made readable for everyone, so that 0600 on the copy cannot have come from the source.
  ASSERT_EQ(::chmod(QFile::encodeName(path("data/Brenvik/APIKeys/Brenvik.DeepSeek.key")), 0644), 0);

  migrate();

  EXPECT_EQ(read("Orvane/APIKeys/Orvane.DeepSeek.key"), "sk-deep");
  EXPECT_EQ(modeOf(path("data/Orvane/APIKeys/Orvane.DeepSeek.key")), 0600u)
      << "copies are private whatever the earlier file's permissions";
  EXPECT_EQ(modeOf(path("data/Orvane/APIKeys/notes.txt")), 0600u);
  EXPECT_EQ(read("Orvane/APIKeys/Orvane.Custom.key"), "sk-custom");
  EXPECT_EQ(read("Orvane/APIKeys/notes.txt"), "kept");
  // Neither the new nor the old name may appear: the key was skipped, not copied unrenamed.
  EXPECT_FALSE(exists("Orvane/APIKeys/Orvane.OpenAI.key"));
  EXPECT_FALSE(exists("Orvane/APIKeys/Brenvik.OpenAI.key"));
  EXPECT_FALSE(exists("Orvane/APIKeys/Orvane.Gemini.key"));
  EXPECT_FALSE(exists("Orvane/APIKeys/Brenvik.DeepSeek.key"));
  EXPECT_EQ(modeOf(path("data/Orvane/APIKeys")), 0700u) << "a new key folder is private";
}

TEST_F(LegacyStorageMigrationTest, AnExistingKeyFolderKeepsItsPermissions) {
  put("Brenvik/APIKeys/Brenvik.DeepSeek.key", "sk-old");
  put("Orvane/APIKeys/Orvane.DeepSeek.key", "sk-new");
  // Differs from the 0700 of a new key folder, so an unwanted change would show.
  ASSERT_EQ(::chmod(QFile::encodeName(path("data/Orvane/APIKeys")), 0750), 0);
  migrate();
  EXPECT_EQ(read("Orvane/APIKeys/Orvane.DeepSeek.key"), "sk-new");
  EXPECT_EQ(modeOf(path("data/Orvane/APIKeys")), 0750u);
}

TEST_F(LegacyStorageMigrationTest, DefaultsAreMergedWithoutOverwriting) {
  // "Orvane.size" (3) and "Brenvik.size" (9) both aim at "Orvane.size", where ours holds 5 and
  // must win over both. The null entry must not create a key.
  const QByteArray legacy =
      R"({"Brenvik.theme":"dark","Orvane.size":3,"Brenvik.size":9,"plain":true,)"
      R"("Brenvik.list":[1,2],"Brenvik.blob":{"$data":"AAE="},"gone":null})";
  writeLegacyDefaults(legacy);
  defaults->set(QStringLiteral("Orvane.size"), qint64(5));

  migrate();

  EXPECT_EQ(defaults->stringValue("Orvane.theme"), std::optional<QString>("dark"));
  EXPECT_EQ(defaults->integerValue("Orvane.size"), std::optional<qint64>(5)) << "ours kept";
  EXPECT_EQ(defaults->boolValue("plain"), std::optional<bool>(true));
  EXPECT_EQ(defaults->arrayValue("Orvane.list"), std::optional<QJsonArray>(QJsonArray{1, 2}));
  // The length is given because the first byte is zero, where a plain C string would end.
  EXPECT_EQ(defaults->dataValue("Orvane.blob"),
            std::optional<QByteArray>(QByteArray("\x00\x01", 2)));
  EXPECT_FALSE(defaults->contains("Brenvik.theme"));
  EXPECT_FALSE(defaults->contains("gone"));
  EXPECT_TRUE(migrated());
  EXPECT_EQ(readFile(QStringLiteral("config/Brenvik/defaults.json")), legacy)
      << "the earlier settings are left as they were";
}

TEST_F(LegacyStorageMigrationTest, WithoutAnEarlierFolderTheDefaultsStillMove) {
  writeLegacyDefaults(R"({"Brenvik.theme":"dark"})");
  migrate();
  // Without an earlier folder not even an empty folder of ours is created.
  EXPECT_FALSE(exists("Orvane"));
  EXPECT_EQ(defaults->stringValue("Orvane.theme"), std::optional<QString>("dark"));
  EXPECT_TRUE(migrated());
}

TEST_F(LegacyStorageMigrationTest, UnreadableDefaultsAreSkipped) {
  writeLegacyDefaults("{not json");
  put("Brenvik/a.txt", "a");
  migrate();
  EXPECT_EQ(read("Orvane/a.txt"), "a");
  // The flag is the only key: the broken file adds no settings, yet the one run is used up.
  EXPECT_EQ(defaults->keys(), QStringList{LegacyStorageMigration::kDoneKey});
}

TEST_F(LegacyStorageMigrationTest, RunsOnceOnly) {
  put("Brenvik/a.txt", "a");
  writeLegacyDefaults(R"({"Brenvik.theme":"dark"})");
  migrate();
  ASSERT_TRUE(migrated());

  // Things that a second run would carry over.
  put("Brenvik/b.txt", "b");
  // Removes what the first run brought over, so that a second run would show by bringing it back.
  ASSERT_TRUE(QFile::remove(path("data/Orvane/a.txt")));
  defaults->remove("Orvane.theme");
  migrate();
  EXPECT_FALSE(exists("Orvane/a.txt"));
  EXPECT_FALSE(exists("Orvane/b.txt"));
  EXPECT_FALSE(defaults->contains("Orvane.theme"));

  // Without the flag it runs again and adds only what is missing.
  defaults->remove(LegacyStorageMigration::kDoneKey);
  // Now a.txt is missing on our side and b.txt has our own content, so the new run must copy the
  // first and keep the second.
  put("Orvane/b.txt", "ours");
  migrate();
  EXPECT_EQ(read("Orvane/a.txt"), "a");
  EXPECT_EQ(read("Orvane/b.txt"), "ours");
}

TEST_F(LegacyStorageMigrationTest, ADevelopmentBuildNeverMigrates) {
  put("Brenvik/a.txt", "a");
  writeLegacyDefaults(R"({"Brenvik.theme":"dark"})");
  // The identifier must match in full: a longer one that starts with the release identifier is
  // refused, and so is an empty one.
  migrate("com.orvane.app.dev");
  migrate("");
  EXPECT_FALSE(exists("Orvane"));
  // With the flag still unset, a release build using the same defaults could migrate later.
  EXPECT_FALSE(defaults->contains(LegacyStorageMigration::kDoneKey));
  EXPECT_FALSE(defaults->contains("Orvane.theme"));
}

TEST_F(LegacyStorageMigrationTest, AFileThatCannotBeCopiedIsSkippedAndTheRestCopied) {
  put("Brenvik/open.txt", "o");
  // Opening a link to nowhere fails for every user, whereas root could still read a file without
  // read permission.
  ASSERT_EQ(::symlink("/nonexistent/target", QFile::encodeName(path("data/Brenvik/dangling"))), 0);
  migrate();
  // QFileInfo::exists follows links and gives false for a dangling one, so a copied link would
  // escape the next check.
  EXPECT_FALSE(QFileInfo(path("data/Orvane/dangling")).isSymLink());
  EXPECT_FALSE(exists("Orvane/dangling")) << "no partial file left";
  EXPECT_EQ(read("Orvane/open.txt"), "o");
  EXPECT_TRUE(migrated());
}

}  // namespace
}  // namespace orvane
