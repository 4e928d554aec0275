/*
 * Runs the session files against a real folder, reached through the client of the cloud fixture.
 * One test saves a session and checks the value read back, the permissions, the stored JSON and
 * the folder's content. The other plants malformed files under the expected name and expects
 * load() to give nothing.
 */
#include "cloud/saved_session_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "cloud/cloud_client.h"
#include "cloud/sha256_hex.h"
#include "support/cloud_client_fixture.h"

namespace orvane {
namespace {

class SavedSessionFilesTest : public test::CloudClientTest {
 protected:
  void saveSession(const QString& token, SessionKind kind) {
    // ASSERT_TRUE leaves only this helper, which therefore must return void; the calling test runs
    // on.
    ASSERT_TRUE(client().sessionFiles().write(SavedSession{token, kind}).has_value());
  }

  static mode_t modeOf(const QString& file) {
    // Zeroed first, so a failed stat yields mode 0 and the comparison fails.
    struct stat info {};
    ::stat(QFile::encodeName(file).constData(), &info);
    return info.st_mode & 0777;
  }
};

TEST_F(SavedSessionFilesTest, TheSavedSessionFileIsPrivateAndAtomic) {
  saveSession(QStringLiteral("tok"), SessionKind::email);
  const SavedSessionFiles made = client().sessionFiles();
  EXPECT_EQ(made.load(), (SavedSession{QStringLiteral("tok"), SessionKind::email}));
  EXPECT_EQ(modeOf(made.tokenFilePath()), 0600u);
  EXPECT_EQ(modeOf(QFileInfo(made.tokenFilePath()).path()), 0700u);
  // The parent folder must be private as well, not just the last one made.
  EXPECT_EQ(modeOf(path(QStringLiteral("support/Cloud"))), 0700u);
  // Spelled out rather than taken from tokenFilePath(), so a changed folder, hash or suffix fails
  // here.
  const QByteArray stored = readFile(QStringLiteral("support/Cloud/sessions/") +
                                     sha256Hex(server.baseUrl()) + QStringLiteral(".token"));
  EXPECT_EQ(QJsonDocument::fromJson(stored).object(),
            (QJsonObject{{"token", "tok"}, {"kind", "email"}}));
  // Nothing else is left in the folder (no temporary files).
  EXPECT_EQ(QDir(QFileInfo(made.tokenFilePath()).path()).entryList(QDir::Files).size(), 1);
}

TEST_F(SavedSessionFilesTest, UnreadableOrStrangeSessionFilesCountAsNone) {
  const QString relative = QStringLiteral("support/Cloud/sessions/") + sha256Hex(server.baseUrl()) +
                           QStringLiteral(".token");
  // In turn: an unknown kind, no kind, no JSON, and a token that is a number.
  for (const QByteArray& content :
       {QByteArray(R"({"token":"t","kind":"magic"})"), QByteArray(R"({"token":"t"})"),
        QByteArray("not json"), QByteArray(R"({"token":5,"kind":"device"})")}) {
    writeFile(relative, content);
    EXPECT_FALSE(client().sessionFiles().load().has_value()) << content.data();
  }
  EXPECT_TRUE(QFile::remove(path(relative)));
  EXPECT_FALSE(client().sessionFiles().load().has_value());
}

}  // namespace
}  // namespace orvane
