#include "cloud/api_key_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "cloud/chat_api_key_store.h"
#include "cloud/cloud_client.h"
#include "foundation/env.h"
#include "support/failing_credential_store.h"
#include "support/in_memory_credential_store.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace orvane {
namespace {

using Keyring = std::expected<std::optional<QString>, KeyringReadError>;

// Gives 0 when the file is missing, so a comparison with 0600 or 0700 fails without a separate
// check for existence.
mode_t modeOf(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

class ApiKeyFilesTest : public test::TempDirTest {
 protected:
  // Two levels deep and not created by the fixture, so a write has to make the parent folder as
  // well.
  QString folder() const { return path(QStringLiteral("keys/APIKeys")); }
  QString keyFile() const { return folder() + QStringLiteral("/Orvane.DeepSeek.key"); }

  // A keyring fallback that counts its calls.
  KeyringFallback fallback(Keyring value) {
    // Captures the fixture by pointer, so the callback must not outlive the test. The value is
    // copied and can be given out repeatedly.
    return [this, value] {
      ++fallbackCalls;
      return value;
    };
  }

  int fallbackCalls = 0;
};

TEST_F(ApiKeyFilesTest, TheFolderComesFromTheEnvironmentUnlessEmpty) {
  {
    const env::ScopedOverride configured("ORVANE_API_KEY_DIR", QStringLiteral("/tmp/k eys"));
    EXPECT_EQ(apiKeyDirectory(), QStringLiteral("/tmp/k eys"));
  }
  const QString standard = CloudClient::standardDirectory() + QStringLiteral("/APIKeys");
  {
    // Set but empty, in contrast to the unset variable below; both must lead to the standard
    // folder. The blocks end one override before the next begins.
    const env::ScopedOverride empty("ORVANE_API_KEY_DIR", QString());
    EXPECT_EQ(apiKeyDirectory(), standard);
  }
  const env::ScopedOverride unset("ORVANE_API_KEY_DIR", std::nullopt);
  EXPECT_EQ(apiKeyDirectory(), standard);
}

TEST_F(ApiKeyFilesTest, UsableKeys) {
  struct Row {
    const char* text;
    std::optional<QString> key;
  };
  // White space at the ends is trimmed, but a tab or line break inside refuses the key. The
  // literal with \x01 is split because a hex escape takes in all hex digits that follow, and "abc"
  // are such digits.
  const std::vector<Row> rows = {
      {"sk-abc", QStringLiteral("sk-abc")},
      {"  sk-abc\n", QStringLiteral("sk-abc")},
      {"\r\n\t ", std::nullopt},
      {"", std::nullopt},
      {"sk-abc\r\nX-Injected: 1", std::nullopt},
      {"sk-\x01"
       "abc",
       std::nullopt},
      {"sk-a\tbc", std::nullopt},
      {"sk-abc\x7f", std::nullopt},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(usableAPIKey(QString::fromUtf8(row.text)), row.key) << row.text;
  }
}

TEST_F(ApiKeyFilesTest, WritingNarrowsTheFolderAndReplacesTheFile) {
  // Made with 0755 beforehand, so the write has to narrow a folder it did not create.
  ASSERT_TRUE(files::makeDirectories(folder(), 0755).has_value());
  ASSERT_TRUE(writeAPIKeyFile(QStringLiteral("first"), QStringLiteral("Orvane.DeepSeek"), folder())
                  .has_value());
  EXPECT_EQ(modeOf(folder()), 0700u);
  EXPECT_EQ(modeOf(keyFile()), 0600u);
  ASSERT_TRUE(writeAPIKeyFile(QStringLiteral("second"), QStringLiteral("Orvane.DeepSeek"), folder())
                  .has_value());
  EXPECT_EQ(readFile(QStringLiteral("keys/APIKeys/Orvane.DeepSeek.key")), "second");
  // Hidden entries are listed too, since a temporary file could have a name that starts with a
  // dot.
  EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"Orvane.DeepSeek.key"})
      << "no temporary file left";
}

TEST_F(ApiKeyFilesTest, AFileInTheWayOfTheFolderFailsTheWrite) {
  // The file takes the place of the parent folder, so the folder for the keys cannot be made.
  writeFile(QStringLiteral("keys"), "a file");
  EXPECT_FALSE(writeAPIKeyFile(QStringLiteral("k"), QStringLiteral("Orvane.DeepSeek"), folder())
                   .has_value());
}

TEST_F(ApiKeyFilesTest, TheKeyFileIsReadTrimmed) {
  writeFile(QStringLiteral("keys/APIKeys/Orvane.DeepSeek.key"), "sk-file\n");
  EXPECT_EQ(
      loadAPIKeyFile(QStringLiteral("Orvane.DeepSeek"), folder(), fallback(QStringLiteral("x"))),
      Keyring(QStringLiteral("sk-file")));
  // The file had a key, so the fallback was not even asked.
  EXPECT_EQ(fallbackCalls, 0);
}

TEST_F(ApiKeyFilesTest, AKeyringKeyIsCopiedIntoANewFileOnce) {
  const QString name = QStringLiteral("Orvane.DeepSeek");
  // Untrimmed in the keyring: the trimmed key is used and kept.
  EXPECT_EQ(loadAPIKeyFile(name, folder(), fallback(QStringLiteral(" sk-old\n"))),
            Keyring(QStringLiteral("sk-old")));
  EXPECT_EQ(readFile(QStringLiteral("keys/APIKeys/Orvane.DeepSeek.key")), "sk-old");
  EXPECT_EQ(modeOf(folder()), 0700u);
  EXPECT_EQ(modeOf(keyFile()), 0600u);
  // The fallback now offers another key; getting the old one, with the count still at 1, shows
  // that the copied file answered.
  EXPECT_EQ(loadAPIKeyFile(name, folder(), fallback(QStringLiteral("other"))),
            Keyring(QStringLiteral("sk-old")));
  EXPECT_EQ(fallbackCalls, 1);
}

TEST_F(ApiKeyFilesTest, ABlankFileFallsBackToTheKeyring) {
  writeFile(QStringLiteral("keys/APIKeys/Orvane.DeepSeek.key"), " \n\t");
  EXPECT_EQ(
      loadAPIKeyFile(QStringLiteral("Orvane.DeepSeek"), folder(), fallback(QStringLiteral("sk-k"))),
      Keyring(QStringLiteral("sk-k")));
  EXPECT_EQ(fallbackCalls, 1);
}

TEST_F(ApiKeyFilesTest, AnEmptyOrUnsafeKeyringValueIsNoKeyAndWritesNothing) {
  const QString name = QStringLiteral("Orvane.DeepSeek");
  const test::LogCapture log;
  // These values exist but are refused by usableAPIKey(), while the call after the loop has a
  // fallback that finds nothing. All of them end as "no key", not as an error.
  for (const QString& value :
       {QString(), QStringLiteral("  \n"), QStringLiteral("sk\r\nEvil: 1")}) {
    EXPECT_EQ(loadAPIKeyFile(name, folder(), fallback(value)), Keyring(std::nullopt));
  }
  EXPECT_EQ(loadAPIKeyFile(name, folder(), fallback(std::nullopt)), Keyring(std::nullopt));
  EXPECT_FALSE(QFileInfo::exists(keyFile()));
  for (const QString& line : log.messages()) EXPECT_FALSE(line.contains(u"Evil")) << "never logged";
}

TEST_F(ApiKeyFilesTest, AFileWithControlCharactersIsNotUsed) {
  // The last line break is trimmed but the inner one stays, so the text is refused as a whole and
  // not cut after its first line.
  writeFile(QStringLiteral("keys/APIKeys/Orvane.DeepSeek.key"), "sk-a\nInjected: yes\n");
  const test::LogCapture log;
  EXPECT_EQ(loadAPIKeyFile(QStringLiteral("Orvane.DeepSeek"), folder(), fallback(std::nullopt)),
            Keyring(std::nullopt));
  EXPECT_EQ(fallbackCalls, 1);
  // Without a message the loop below would check nothing and pass.
  ASSERT_FALSE(log.messages().isEmpty());
  for (const QString& line : log.messages()) {
    EXPECT_FALSE(line.contains(u"sk-a")) << "the key is never logged";
  }
}

TEST_F(ApiKeyFilesTest, AKeyringFailureIsPassedOn) {
  // A keyring that cannot be read stays an error, so the caller can tell it from a key that was
  // never stored.
  EXPECT_EQ(loadAPIKeyFile(QStringLiteral("Orvane.DeepSeek"), folder(),
                           fallback(std::unexpected(KeyringReadError{QStringLiteral("locked")}))),
            Keyring(std::unexpected(KeyringReadError{QStringLiteral("locked")})));
}

TEST_F(ApiKeyFilesTest, TheDeepSeekStoreReadsItsKeyringItem) {
  auto keyring = std::make_shared<test::InMemoryCredentialStore>();
  // The keyring item and the key file have different names; the store connects the two.
  keyring->set(QStringLiteral("DEEPSEEK_API_KEY"), QStringLiteral("sk-ring"));
  const ChatApiKeyStore keys(folder(), keyring);
  EXPECT_EQ(keys.load(), Keyring(QStringLiteral("sk-ring")));
  EXPECT_EQ(readFile(QStringLiteral("keys/APIKeys/Orvane.DeepSeek.key")), "sk-ring");
  EXPECT_TRUE(keyring->value(QStringLiteral("DEEPSEEK_API_KEY")).has_value()) << "left in place";

  // Needs a folder of its own: in the first one the copied file would answer before the keyring is
  // asked.
  const ChatApiKeyStore failing(path(QStringLiteral("other")),
                                std::make_shared<test::FailingCredentialStore>());
  EXPECT_EQ(failing.load(), Keyring(std::unexpected(KeyringReadError{QStringLiteral("refused")})));
  EXPECT_EQ(ChatApiKeyStore(path(QStringLiteral("none")),
                            std::make_shared<test::InMemoryCredentialStore>())
                .load(),
            Keyring(std::nullopt));
}

}  // namespace
}  // namespace orvane
