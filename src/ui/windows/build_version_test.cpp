/*
 * Checks the version lookup against real files in a temporary installation tree, then the texts
 * built from its result. The fixture writes the version file where the lookup derives it from a
 * made-up executable path, and each case compares both optional values at once. The last test uses
 * the real test process instead, so it covers finding the executable and the compiled version.
 */
#include "ui/windows/build_version.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "foundation/app_info.h"
#include "model/text/ui_text_shell.h"
#include "support/qt_printing.h"
#include "support/temp_dir.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using build_version::VersionInfo;

// The tree has the bin and share folders of an installation, but no executable is ever created:
// the version file's path is worked out from the executable's path as text, so the program need
// not exist.
class BuildVersionTest : public test::TempDirTest {
 protected:
  QString executable() { return path(QStringLiteral("prefix/bin/orvane")); }
  void writeVersionFile(const QByteArray& bytes) {
    QDir().mkpath(path(QStringLiteral("prefix/share/orvane")));
    QFile file(path(QStringLiteral("prefix/share/orvane/version.json")));
    // Truncate matters for tests that write twice: a shorter second text would otherwise leave the
    // tail of the first behind it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  const QJsonObject fallback{{"shortVersion", "0.9"}, {"build", "7"}};
};

TEST_F(BuildVersionTest, TheFileBesideTheExecutableWinsAndIsReadAtEveryCall) {
  writeVersionFile(R"({"shortVersion":"1.2","build":"45"})");
  EXPECT_EQ(build_version::installedVersion(executable(), fallback), (VersionInfo{"1.2", "45"}));
  // The same path now holds other contents. A lookup that kept the first result would still answer
  // 1.2 and 45 here.
  writeVersionFile(R"({"shortVersion":"1.3","build":"46"})");
  EXPECT_EQ(build_version::installedVersion(executable(), fallback), (VersionInfo{"1.3", "46"}));
}

TEST_F(BuildVersionTest, FileContentsAndFallback) {
  struct Case {
    std::optional<QByteArray> file;
    QJsonObject fallback;
    VersionInfo expected;
  };
  // An object that parses shuts out the fallback even where its values are unusable: the empty
  // build stays absent instead of becoming "7", and the number 12 is not turned into text. Text
  // that is no JSON, an array or no file at all brings in the whole fallback.
  const std::vector<Case> cases = {
      // A file without the keys does not consult the fallback.
      {QByteArray("{}"), fallback, {}},
      {QByteArray(R"({"shortVersion":"1.2","build":""})"), fallback, {"1.2", std::nullopt}},
      {QByteArray(R"({"shortVersion":12,"build":["45"]})"), fallback, {}},
      // Unreadable as a version file: the fallback counts.
      {QByteArray("not json"), fallback, {"0.9", "7"}},
      {QByteArray("[1, 2]"), fallback, {"0.9", "7"}},
      {std::nullopt, fallback, {"0.9", "7"}},
      {std::nullopt, QJsonObject{}, {}},
  };
  for (const Case& c : cases) {
    // The cases share one folder, so the file of the previous case must go first; otherwise the
    // cases without a file would read it.
    QFile::remove(path(QStringLiteral("prefix/share/orvane/version.json")));
    if (c.file) writeVersionFile(*c.file);
    EXPECT_EQ(build_version::installedVersion(executable(), c.fallback), c.expected)
        << c.file.value_or("<none>").constData();
  }
}

TEST_F(BuildVersionTest, VersionTextsFromTheInstalledVersion) {
  const test::UiLanguage english("en-US");
  writeVersionFile(R"({"shortVersion":"1.2","build":""})");
  VersionInfo info = build_version::installedVersion(executable(), fallback);
  EXPECT_EQ(UIText::versionLabel(info.shortVersion, info.build), "Version 1.2");
  EXPECT_EQ(UIText::versionSummary(info.shortVersion, info.build), "1.2");

  QFile::remove(path(QStringLiteral("prefix/share/orvane/version.json")));
  // With neither a file nor fallback values both parts are absent, which the summary shows as a
  // development build.
  info = build_version::installedVersion(executable(), {});
  EXPECT_EQ(UIText::versionSummary(info.shortVersion, info.build), "Development build");
}

TEST(BuildVersionPathTest, TheExecutableIsThisProcessAndItsVersionFileSitsInShare) {
  // The path passed in does not exist, so a result that ends in the test program's name must come
  // from /proc/self/exe.
  const QString self = build_version::executablePath(QStringLiteral("/nowhere/else"));
  EXPECT_TRUE(self.endsWith(QStringLiteral("/orvane_ui_windows_tests"))) << self.toStdString();
  EXPECT_EQ(build_version::versionFilePath(QStringLiteral("/opt/orvane/bin/./orvane")),
            QStringLiteral("/opt/orvane/share/orvane/version.json"));
  EXPECT_EQ(build_version::compiledVersion().value("shortVersion").toString().isEmpty(), false);
  // No version file beside the test program: the compiled version counts.
  EXPECT_EQ(build_version::runningShortVersion({}), app_info::version());
}

}  // namespace
}  // namespace orvane
