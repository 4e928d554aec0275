/*
 * Checks the start-up migrations against real files in a temporary directory and settings held in
 * memory. Most tests follow one pattern: lay out files and settings, run a step, then look at both
 * the result and the flag that decides whether the step runs again. Several call the same step
 * twice on the same settings to stand for two launches. A fake keyring takes the place of the
 * system's, and captured log messages show what a failed cleanup reports.
 */
#include "app/startup_migrations.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "foundation/user_defaults.h"
#include "model/data_layout.h"
#include "model/language_option.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace orvane {
namespace {

// GoogleTest builds a new fixture for each test, so every test starts with empty settings and no
// flag set.
class StartupTest : public test::TempDirTest {
 protected:
  // Only the identifier varies; the data and settings paths stay the same. Two calls with
  // different identifiers therefore differ in nothing but the identifier.
  LegacyStorageMigration::Locations locations(const char* bundle) const {
    return {QString::fromLatin1(bundle), path(QStringLiteral("data")),
            path(QStringLiteral("config/Brenvik/defaults.json"))};
  }

  // A missing flag and a false one look alike here. Tests that must show a flag was never written
  // ask contains() instead.
  bool flag(const char* key) const {
    return defaults->boolValue(QString::fromLatin1(key)).value_or(false);
  }

  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
};

TEST_F(StartupTest, TheEarlierProductMovesOverOnceUnderTheReleaseIdentifierOnly) {
  writeFile(QStringLiteral("data/Brenvik/Transcripts/a.txt"), "old");
  writeFile(QStringLiteral("config/Brenvik/defaults.json"), R"({"fontSize": 15})");

  // Has settings of its own, so the reset flags set by this run cannot affect the run under the
  // release identifier below.
  const auto other = UserDefaults::inMemory();
  runStartupMigrations(*other, locations("com.orvane.dev"));
  EXPECT_FALSE(other->contains(QString::fromLatin1(LegacyStorageMigration::kDoneKey)));
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("data/Orvane/Transcripts/a.txt"))));
  // The other migrations run whatever the identifier.
  EXPECT_TRUE(other->boolValue(QString::fromLatin1(StartupSettingsReset::kSimplifiedV1Key))
                  .value_or(false));

  // The same source files as before, now under the release identifier: the transcript and the font
  // size must both arrive.
  runStartupMigrations(*defaults, locations("com.orvane.app"));
  EXPECT_TRUE(flag(LegacyStorageMigration::kDoneKey));
  EXPECT_EQ(readFile(QStringLiteral("data/Orvane/Transcripts/a.txt")), "old");
  EXPECT_EQ(defaults->integerValue(QStringLiteral("fontSize")), 15);

  // Second launch: what the earlier product has now is no longer carried over.
  writeFile(QStringLiteral("data/Brenvik/Transcripts/b.txt"), "later");
  // The file b.txt was written after the done flag was set, so its absence from the new folder
  // shows that the flag stopped the second move.
  runStartupMigrations(*defaults, locations("com.orvane.app"));
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("data/Orvane/Transcripts/b.txt"))));
}

TEST_F(StartupTest, EachSettingsResetRemovesItsKeysOnce) {
  const QStringList all =
      StartupSettingsReset::simplifiedKeys() + StartupSettingsReset::floatingCaptionKeys();
  // Pins the sizes, 8 and 12, so a key added to or dropped from a list by accident fails here
  // before the loops run on the wrong set.
  ASSERT_EQ(StartupSettingsReset::simplifiedKeys().size(), 8);
  ASSERT_EQ(StartupSettingsReset::floatingCaptionKeys().size(), 12);
  // The number stands in for values of whatever type: the reset removes keys without reading what
  // they hold.
  for (const QString& key : all) defaults->set(key, 1);
  // In neither list, so it must outlive the reset.
  defaults->set(QStringLiteral("sourceLanguage"), QStringLiteral("en-US"));

  migrateSettingsDefaults(*defaults);
  for (const QString& key : all) EXPECT_FALSE(defaults->contains(key)) << key.toStdString();
  EXPECT_TRUE(defaults->contains(QStringLiteral("sourceLanguage")));
  EXPECT_TRUE(flag(StartupSettingsReset::kSimplifiedV1Key));
  EXPECT_TRUE(flag(StartupSettingsReset::kFloatingCaptionKey));

  // Set again by the user afterwards: kept.
  for (const QString& key : all) defaults->set(key, 2);
  // Both flags are set by now, so the values of 2 written just above must stay.
  migrateSettingsDefaults(*defaults);
  for (const QString& key : all) EXPECT_TRUE(defaults->contains(key)) << key.toStdString();

  // Only the group whose flag is missing runs.
  defaults->remove(QString::fromLatin1(StartupSettingsReset::kFloatingCaptionKey));
  // The v1 flag is still set and the floating caption flag is gone: isDubbingEnabled stays while
  // floatingCaptionStyle is removed, which shows that the two groups do not depend on each other.
  migrateSettingsDefaults(*defaults);
  EXPECT_TRUE(defaults->contains(QStringLiteral("isDubbingEnabled")));
  EXPECT_FALSE(defaults->contains(QStringLiteral("floatingCaptionStyle")));
}

TEST_F(StartupTest, DataAndSettingsFoldersLeftOpenByEarlierVersionsAreClosed) {
  // The mask drops the file type and keeps the permission bits: a closed directory has st_mode
  // 040700, and 040700 & 07777 is 0700. If stat fails, the test is marked failed and the zeroed
  // struct gives 0.
  const auto modeOf = [this](const char* relative) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path(QString::fromLatin1(relative))).constData(), &st), 0);
    return st.st_mode & 07777;
  };
  // The mode is set with chmod because the mode mkpath gives depends on the umask of whoever runs
  // the test.
  for (const char* folder : {"data/Orvane", "docs/Orvane", "config/Orvane"}) {
    ASSERT_TRUE(QDir().mkpath(path(QString::fromLatin1(folder))));
    ::chmod(QFile::encodeName(path(QString::fromLatin1(folder))).constData(), 0755);
  }
  // The layout is given as support root, then records root. With false for a chosen folder, both
  // are closed whole, along with the settings folder.
  closeDataFoldersToOthers(
      {path(QStringLiteral("data/Orvane")), path(QStringLiteral("docs/Orvane"))}, false,
      path(QStringLiteral("config/Orvane")));
  EXPECT_EQ(modeOf("data/Orvane"), 0700u);
  EXPECT_EQ(modeOf("docs/Orvane"), 0700u);
  EXPECT_EQ(modeOf("config/Orvane"), 0700u);
  // The folders around them are the user's.
  EXPECT_EQ(modeOf("docs") & 0055, 0055u);

  // A data folder the user chose keeps its permissions; the application's folders in it close.
  for (const char* folder : {"chosen/Transcripts", "chosen/InterviewBank", "chosen/Mine"}) {
    ASSERT_TRUE(QDir().mkpath(path(QString::fromLatin1(folder))));
    ::chmod(QFile::encodeName(path(QString::fromLatin1(folder))).constData(), 0755);
  }
  ::chmod(QFile::encodeName(path(QStringLiteral("chosen"))).constData(), 0755);
  // Now the support root is a folder the user chose. Transcripts and InterviewBank are among the
  // relocation items and close; Mine is not, so it must stay at 0755 like the root itself.
  closeDataFoldersToOthers({path(QStringLiteral("chosen")), path(QStringLiteral("chosen/records"))},
                           true, path(QStringLiteral("config/Orvane")));
  EXPECT_EQ(modeOf("chosen"), 0755u);
  EXPECT_EQ(modeOf("chosen/Mine"), 0755u);
  EXPECT_EQ(modeOf("chosen/Transcripts"), 0700u);
  EXPECT_EQ(modeOf("chosen/InterviewBank"), 0700u);
}

TEST_F(StartupTest, TheGistLanguageIsRewrittenFromTheTarget) {
  struct Case {
    const char* tag;
    const char* name;
  };
  const Case cases[] = {{"zh-TW", "繁體中文（台灣用語）"},
                        {"zh-CN", "简体中文"},
                        {"ja-JP", "日本語"},
                        {"en-US", "English"},
                        {"ko-KR", "한국어"}};
  // An old value is put in first, so the first case also shows that storing overwrites.
  defaults->set(QString::fromLatin1(kGistLanguageKey), QStringLiteral("stale"));
  for (const Case& c : cases) {
    const auto option = LanguageOption::matching(QString::fromLatin1(c.tag));
    ASSERT_TRUE(option.has_value()) << c.tag;
    storeGistLanguage(*defaults, *option);
    EXPECT_EQ(defaults->stringValue(QString::fromLatin1(kGistLanguageKey)),
              QString::fromUtf8(c.name))
        << c.tag;
  }
  // Spanish has no name of its own in the table above; the option's title is expected instead.
  const auto spanish = LanguageOption::matching(QStringLiteral("es-ES"));
  ASSERT_TRUE(spanish.has_value());
  storeGistLanguage(*defaults, *spanish);
  EXPECT_EQ(defaults->stringValue(QString::fromLatin1(kGistLanguageKey)), spanish->title);
}

// A keyring of services with items, failing for the locked ones.
struct FakeKeyring {
  // What the keyring still holds; a successful removal takes the service out, so tests can read
  // the remainder.
  QStringList services;
  bool locked = false;
  // Every service asked for, in order, including requests that fail.
  QStringList asked = {};

  // The returned function points back to this object, so the keyring must outlive it. In return,
  // it sees later changes to the fields, such as the lock being opened.
  RetiredKeyCleanup::RemoveService remover() {
    return [this](const QString& service) -> std::expected<void, QString> {
      asked.append(service);
      if (locked) return std::unexpected(QStringLiteral("the collection is locked"));
      // Removing a name that is not in the list changes nothing and still reports success, in
      // keeping with the rule that a service without an item is no failure.
      services.removeAll(service);
      return {};
    };
  }
};

TEST_F(StartupTest, TheNineRetiredServicesAreRemovedFromTheKeyringAndTheKeyFolder) {
  const QStringList retired = RetiredKeyCleanup::retiredServices();
  ASSERT_EQ(retired.size(), 9);
  EXPECT_EQ(retired.first(), QStringLiteral("Orvane.OpenAI"));
  EXPECT_EQ(retired.last(), QStringLiteral("Orvane.OpenRouter"));
  // Adds a tenth service that is not retired. Its item and its key file must both survive the
  // cleanup.
  FakeKeyring keyring{.services = retired + QStringList{QStringLiteral("Orvane.DeepSeek")}};
  // Only two of the nine retired services get a key file, so the other seven take the path where
  // the file is missing, which must not count as a failure.
  for (const QString& service : {retired[0], retired[4], QStringLiteral("Orvane.DeepSeek")}) {
    writeFile(QStringLiteral("keys/") + service + QStringLiteral(".key"), "sk-secret");
  }

  EXPECT_TRUE(RetiredKeyCleanup::run(*defaults, keyring.remover(), path(QStringLiteral("keys"))));
  // Equal lists mean each retired service was asked for exactly once, in order, and no other was.
  EXPECT_EQ(keyring.asked, retired);
  EXPECT_EQ(keyring.services, QStringList{QStringLiteral("Orvane.DeepSeek")});
  EXPECT_EQ(QDir(path(QStringLiteral("keys"))).entryList(QDir::Files),
            QStringList{QStringLiteral("Orvane.DeepSeek.key")});
  EXPECT_TRUE(flag(RetiredKeyCleanup::kDoneKey));

  keyring.asked.clear();
  // The done flag ends this run before any service is asked for, and false here means there was no
  // work, not that it failed.
  EXPECT_FALSE(RetiredKeyCleanup::run(*defaults, keyring.remover(), path(QStringLiteral("keys"))));
  EXPECT_TRUE(keyring.asked.isEmpty()) << "done once, never again";
}

// The deletions read only what they were given, so that they may outlive the application and its
// settings: the end does not wait for a keyring.
TEST_F(StartupTest, TheDeletionsAskOnlyTheServicesGivenAndTheFlagWaitsForTheFinish) {
  FakeKeyring keyring{.services = RetiredKeyCleanup::retiredServices()};
  writeFile(QStringLiteral("keys/Orvane.Qwen.key"), "sk-secret");
  writeFile(QStringLiteral("keys/Orvane.Grok.key"), "sk-secret");
  // Two key files exist but one name is given: the file of Grok must stay, as the deletions go by
  // the names and not by what the folder holds.
  const QStringList left = RetiredKeyCleanup::removeServices(
      {QStringLiteral("Orvane.Qwen")}, keyring.remover(), path(QStringLiteral("keys")));
  EXPECT_TRUE(left.isEmpty()) << left.join(u'\n').toStdString();
  EXPECT_EQ(keyring.asked, QStringList{QStringLiteral("Orvane.Qwen")});
  EXPECT_EQ(QDir(path(QStringLiteral("keys"))).entryList(QDir::Files),
            QStringList{QStringLiteral("Orvane.Grok.key")});
  // The deletions succeeded, yet the flag is still missing: setting it is left to finish().
  EXPECT_FALSE(defaults->contains(QString::fromLatin1(RetiredKeyCleanup::kDoneKey)));

  test::LogCapture logs;
  // One remaining text is enough to hold back the flag, and it is logged as a single message.
  EXPECT_FALSE(
      RetiredKeyCleanup::finish(*defaults, {QStringLiteral("key files of X not removed")}));
  EXPECT_FALSE(defaults->contains(QString::fromLatin1(RetiredKeyCleanup::kDoneKey)));
  EXPECT_EQ(logs.messages().size(), 1);
  // An empty list is the sign of success, whatever an earlier call reported.
  EXPECT_TRUE(RetiredKeyCleanup::finish(*defaults, {}));
  EXPECT_TRUE(flag(RetiredKeyCleanup::kDoneKey));
}

TEST_F(StartupTest, ALockedKeyringLeavesTheFlagUnsetAndLogsOnlyServiceNames) {
  // Every keyring removal fails with the same text, so the nine failures must be gathered into one
  // entry.
  FakeKeyring keyring{.services = RetiredKeyCleanup::retiredServices(), .locked = true};
  writeFile(QStringLiteral("keys/Orvane.Qwen.key"), "sk-secret-value");
  test::LogCapture logs;

  EXPECT_FALSE(RetiredKeyCleanup::run(*defaults, keyring.remover(), path(QStringLiteral("keys"))));
  EXPECT_FALSE(defaults->contains(QString::fromLatin1(RetiredKeyCleanup::kDoneKey)));
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("keys/Orvane.Qwen.key"))))
      << "what could be removed is removed";
  const QStringList messages = logs.messages();
  ASSERT_EQ(messages.size(), 1) << "one line for all nine services: "
                                << messages.join(u'\n').toStdString();
  EXPECT_EQ(messages.front(),
            QStringLiteral("Retired key cleanup: keyring items of %1 not removed (the collection "
                           "is locked); tried again at the next start")
                .arg(RetiredKeyCleanup::retiredServices().join(QStringLiteral(", "))));
  // The key file held this text, so the check shows that file contents do not reach the log.
  EXPECT_FALSE(messages.join(u'\n').contains(QStringLiteral("sk-secret")));

  // Next launch, with the keyring unlocked: the work is finished and the flag set.
  keyring.locked = false;
  // The key file went in the first run, so this one finds it missing and needs only the keyring
  // removals to succeed.
  EXPECT_TRUE(RetiredKeyCleanup::run(*defaults, keyring.remover(), path(QStringLiteral("keys"))));
  EXPECT_TRUE(flag(RetiredKeyCleanup::kDoneKey));
  EXPECT_TRUE(keyring.services.isEmpty());
}

TEST_F(StartupTest, AnUnreadableKeyFolderLeavesTheFlagUnset) {
  // Permission bits do not hold root back, so the folder would stay readable and the case could
  // not arise.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  writeFile(QStringLiteral("keys/Orvane.Grok.key"), "sk-secret");
  // With mode 0 the file inside cannot be looked up and seems missing, while the folder itself is
  // still seen to exist. That pair is what the cleanup must report as unreadable.
  ASSERT_EQ(::chmod(QFile::encodeName(path(QStringLiteral("keys"))).constData(), 0), 0);
  FakeKeyring keyring;
  EXPECT_FALSE(RetiredKeyCleanup::run(*defaults, keyring.remover(), path(QStringLiteral("keys"))));
  ::chmod(QFile::encodeName(path(QStringLiteral("keys"))).constData(), 0700);
  EXPECT_FALSE(flag(RetiredKeyCleanup::kDoneKey));
  // Relies on the mode being restored just above; with mode 0 the file would look missing here
  // too.
  EXPECT_TRUE(QFile::exists(path(QStringLiteral("keys/Orvane.Grok.key"))));
}

TEST_F(StartupTest, AKeyFileThatCannotBeRemovedLeavesTheFlagUnset) {
  // A folder where the key file should be: removing it as a file fails, whoever runs this.
  writeFile(QStringLiteral("keys/Orvane.Grok.key/inside"), "x");
  // Empty but not locked, so each keyring request succeeds and the key file is the only thing that
  // can fail.
  FakeKeyring keyring;
  test::LogCapture logs;
  EXPECT_FALSE(RetiredKeyCleanup::run(*defaults, keyring.remover(), path(QStringLiteral("keys"))));
  EXPECT_FALSE(flag(RetiredKeyCleanup::kDoneKey));
  // Only Grok is named: the other eight have no file, and their absence in a readable folder is no
  // failure.
  EXPECT_EQ(logs.messages(),
            QStringList{QStringLiteral("Retired key cleanup: key files of Orvane.Grok not removed; "
                                       "tried again at the next start")});
}

TEST_F(StartupTest, AMissingKeyFolderIsNoFailure) {
  FakeKeyring keyring;
  // The folder is never created. Its absence has to be told apart from a folder that exists but
  // cannot be read, or the cleanup would be repeated at every start.
  EXPECT_TRUE(RetiredKeyCleanup::run(*defaults, keyring.remover(), path(QStringLiteral("none"))));
  EXPECT_TRUE(flag(RetiredKeyCleanup::kDoneKey));
}

}  // namespace
}  // namespace orvane
