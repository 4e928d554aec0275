/*
 * Runs the credential store against a real Secret Service without touching the user's own keyring.
 * In the parent process a test only launches this binary again, filtered to itself, and checks the
 * child's exit code and output. In the child, recognised by the marker variable, the same test
 * body goes on to the actual store calls. Three tests run inside a private session bus with
 * gnome-keyring; the last gets a bus address that leads nowhere.
 */
#include "platform/keychain/secret_service_credential_store.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include "foundation/env.h"

namespace orvane::platform {
namespace {

// The tests below run twice: the parent starts a private session bus with its own keyring
// daemon (or none) and runs this same test binary inside it, where the marker variable is set.
constexpr const char* kChildMarker = "ORVANE_KEYRING_TEST_CHILD";
const QString kService = QStringLiteral("com.orvane.tests.keychain");

bool isChild() { return env::value(kChildMarker).has_value(); }

// Gives "Suite.Name", the form --gtest_filter expects, so the child runs this one test and no
// other.
QString currentTestFilter() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return QString::fromLatin1(info->test_suite_name()) + u'.' + QString::fromLatin1(info->name());
}

struct ChildRun {
  // -1 stands for a child that crashed or was killed, which keeps it apart from a normal exit with
  // 0.
  int exitCode = -1;
  QString output;
};

// Runs the current test again in a child process with `extra` added to its environment,
// started through `launcher` (a command in front of the test binary; may be empty).
ChildRun runChild(QStringList launcher, const QProcessEnvironment& extra) {
  // Both directories are deleted when this function returns, so the child has to be finished by
  // then.
  QTemporaryDir home;
  QTemporaryDir runtime;
  // The XDG rules require a runtime directory that only its owner can access.
  QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // With these two left in place, the child could find the user's running session bus and, through
  // it, the real keyring.
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
  environment.insert(QStringLiteral("HOME"), home.path());
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  environment.insert(QStringLiteral("XDG_DATA_HOME"),
                     home.path() + QStringLiteral("/.local/share"));
  environment.insert(QString::fromLatin1(kChildMarker), QStringLiteral("1"));
  // Added last so that `extra` wins over the values above; the test without a service relies on
  // this to set its own bus address.
  environment.insert(extra);

  QProcess child;
  child.setProcessEnvironment(environment);
  // Test results and daemon messages end up in one stream, which the parent prints when a check
  // fails.
  child.setProcessChannelMode(QProcess::MergedChannels);
  QStringList command = launcher;
  command << QCoreApplication::applicationFilePath()
          << QStringLiteral("--gtest_filter=") + currentTestFilter();
  // With an empty launcher the first element is the test binary itself.
  const QString program = command.takeFirst();
  child.start(program, command);
  // Two minutes at most; a child that hangs is killed and then waited for, so none is left
  // running.
  if (!child.waitForFinished(120000)) {
    child.kill();
    child.waitForFinished();
  }
  return {child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1,
          QString::fromUtf8(child.readAll())};
}

std::optional<QString> findTool(const char* name) {
  const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
  if (path.isEmpty()) return std::nullopt;
  return path;
}

// A session bus with a Secret Service (gnome-keyring, its login keyring unlocked with a
// throw-away password) around the current test.
ChildRun runUnderSecretService() {
  const QString script = QStringLiteral(
      "printf %s throwaway-password | gnome-keyring-daemon --unlock --components=secrets "
      ">/dev/null && exec \"$@\"");
  // The tools can be dereferenced because SetUp skips the test when either is missing. After "sh
  // -c script", the word "keyring-test" becomes $0, and the test binary with its filter becomes
  // "$@", which the script runs through exec once the keyring is unlocked.
  return runChild({*findTool("dbus-run-session"), QStringLiteral("--"), QStringLiteral("sh"),
                   QStringLiteral("-c"), script, QStringLiteral("keyring-test")},
                  {});
}

// A failed read and a missing item both return nullopt, but the failed read also fails the test
// through the expectation.
std::optional<QString> readValue(SecretServiceCredentialStore& store, const QString& key) {
  auto read = store.read(key);
  EXPECT_TRUE(read.has_value()) << read.error().detail.toStdString();
  return read ? *read : std::nullopt;
}

class SecretServiceCredentialStoreTest : public ::testing::Test {
 protected:
  // The tools are looked up only in the parent. A skip here keeps the test body from running at
  // all.
  void SetUp() override {
    if (isChild()) return;
    if (!findTool("dbus-run-session") || !findTool("gnome-keyring-daemon")) {
      GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed";
    }
  }
};

TEST_F(SecretServiceCredentialStoreTest, StoresReplacesReadsAndDeletesItemsOfARealSecretService) {
  if (!isChild()) {
    const ChildRun run = runUnderSecretService();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    // The exit code alone is not enough: a run in which no test matched or the test was skipped
    // also exits with 0, but does not report one passed test.
    EXPECT_TRUE(run.output.contains(QStringLiteral("[  PASSED  ] 1 test.")))
        << run.output.toStdString();
    return;
  }
  SecretServiceCredentialStore store(kService);
  const QString key = QStringLiteral("device-secret");

  // The outer value says that the call worked, the inner one whether an item was there.
  auto missing = store.read(key);
  ASSERT_TRUE(missing.has_value()) << missing.error().detail.toStdString();
  EXPECT_FALSE(missing->has_value());

  // The non-ASCII letter shows that the value survives the trip through UTF-8 and back.
  ASSERT_TRUE(store.write(QStringLiteral("first-värde"), key).has_value());
  EXPECT_EQ(readValue(store, key), std::optional<QString>(QStringLiteral("first-värde")));

  ASSERT_TRUE(store.write(QStringLiteral("second"), key).has_value());
  EXPECT_EQ(readValue(store, key), std::optional<QString>(QStringLiteral("second")));

  // Items of other keys and other services are separate.
  SecretServiceCredentialStore otherService(kService + QStringLiteral(".other"));
  EXPECT_EQ(readValue(otherService, key), std::optional<QString>());
  ASSERT_TRUE(store.write(QStringLiteral("code"), QStringLiteral("recovery-code-x")).has_value());
  EXPECT_EQ(readValue(store, key), std::optional<QString>(QStringLiteral("second")));

  ASSERT_TRUE(store.remove(key).has_value());
  EXPECT_EQ(readValue(store, key), std::optional<QString>());
  EXPECT_TRUE(store.remove(key).has_value()) << "a missing item is no failure";
  // Removing one key must leave the other key of the same service alone.
  EXPECT_EQ(readValue(store, QStringLiteral("recovery-code-x")),
            std::optional<QString>(QStringLiteral("code")));
}

TEST_F(SecretServiceCredentialStoreTest, RemovingEveryItemOfAServiceLeavesOtherServices) {
  if (!isChild()) {
    const ChildRun run = runUnderSecretService();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("[  PASSED  ] 1 test.")))
        << run.output.toStdString();
    return;
  }
  SecretServiceCredentialStore retired(kService + QStringLiteral(".retired"));
  SecretServiceCredentialStore kept(kService);
  ASSERT_TRUE(retired.write(QStringLiteral("a"), QStringLiteral("first")).has_value());
  ASSERT_TRUE(retired.write(QStringLiteral("b"), QStringLiteral("second")).has_value());
  // Uses the same account as an item of the retired service, so only the service attribute can
  // keep it from being removed.
  ASSERT_TRUE(kept.write(QStringLiteral("c"), QStringLiteral("first")).has_value());

  const auto removed = SecretServiceCredentialStore::removeEveryItem(retired.service());
  ASSERT_TRUE(removed.has_value()) << removed.error().detail.toStdString();
  EXPECT_EQ(readValue(retired, QStringLiteral("first")), std::optional<QString>());
  EXPECT_EQ(readValue(retired, QStringLiteral("second")), std::optional<QString>());
  EXPECT_EQ(readValue(kept, QStringLiteral("first")), std::optional<QString>(QStringLiteral("c")));
  EXPECT_TRUE(SecretServiceCredentialStore::removeEveryItem(retired.service()).has_value())
      << "a service without items is no failure";
}

TEST_F(SecretServiceCredentialStoreTest, AnItemThatIsNotUtf8ReadsAsNothing) {
  if (!isChild()) {
    const ChildRun run = runUnderSecretService();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("[  PASSED  ] 1 test.")))
        << run.output.toStdString();
    return;
  }
  SecretServiceCredentialStore store(kService);
  const QByteArray service = kService.toUtf8();
  // Written the way another program might: raw bytes under the same attributes.
  const SecretSchema schema = [] {
    // Repeats the store's own schema name and attributes; with a different name the store's lookup
    // would not match, and the test would pass without reaching the UTF-8 check.
    SecretSchema s{};
    s.name = "com.orvane.app.Credential";
    s.flags = SECRET_SCHEMA_NONE;
    s.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[2] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
  }();
  // The byte FF never occurs in UTF-8. The array has no terminator, so its size of 3 is passed
  // along with it.
  const char bytes[] = {'\xff', '\xfe', 'a'};
  SecretValue* value = secret_value_new(bytes, sizeof bytes, "application/octet-stream");
  GError* error = nullptr;
  ASSERT_TRUE(secret_password_store_binary_sync(&schema, SECRET_COLLECTION_DEFAULT, "binary", value,
                                                nullptr, &error, "service", service.constData(),
                                                "account", "binary-key", nullptr));
  secret_value_unref(value);
  auto read = store.read(QStringLiteral("binary-key"));
  // The read itself succeeds; bytes that are not text are reported as no item, not as an error.
  ASSERT_TRUE(read.has_value());
  EXPECT_FALSE(read->has_value());
}

TEST_F(SecretServiceCredentialStoreTest, WithoutASecretServiceEveryCallFailsAndNothingIsWritten) {
  if (!isChild()) {
    // No launcher and no daemon: the child gets an address whose socket does not exist, so
    // connecting to the bus fails.
    QProcessEnvironment noBus;
    noBus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                 QStringLiteral("unix:path=/nonexistent/orvane-test-bus"));
    const ChildRun run = runChild({}, noBus);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("[  PASSED  ] 1 test.")))
        << run.output.toStdString();
    return;
  }
  SecretServiceCredentialStore store(kService);
  EXPECT_FALSE(store.read(QStringLiteral("device-secret")).has_value());
  EXPECT_FALSE(store.write(QStringLiteral("secret"), QStringLiteral("device-secret")).has_value());
  EXPECT_FALSE(store.remove(QStringLiteral("device-secret")).has_value());
  // No file fallback: no keyring file appears in the private home.
  const QString home = env::value("HOME").value_or(QString());
  // With an empty home the path below would point at the root directory, and its absence would
  // prove nothing.
  ASSERT_FALSE(home.isEmpty());
  EXPECT_FALSE(QDir(home + QStringLiteral("/.local/share/keyrings")).exists());
}

}  // namespace
}  // namespace orvane::platform
