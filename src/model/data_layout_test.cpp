#include "model/data_layout.h"

#include <gtest/gtest.h>

#include <QDir>

#include "foundation/app_info.h"
#include "foundation/env.h"
#include "foundation/user_defaults.h"
#include "model/text/traditional_chinese.h"
#include "support/temp_dir.h"

namespace orvane {
namespace {

const QString kRecords = QString::fromUtf16(u"面试记录");

TEST(DataLayoutNamesTest, BaseFolderNameByBundleIdentifier) {
  EXPECT_EQ(DataLayout::baseFolderName("com.orvane.app"), "Orvane");
  EXPECT_EQ(DataLayout::baseFolderName("com.orvane.app.dev"), "Orvane-com.orvane.app.dev");
  EXPECT_EQ(DataLayout::baseFolderName("COM.ORVANE.APP"), "Orvane-COM.ORVANE.APP");
  EXPECT_EQ(DataLayout::baseFolderName(""), "Orvane-unbundle");
}

class DataLayoutTest : public test::TempDirTest {
 protected:
  DataLayout::BaseFolders bases() const { return {path("data"), path("docs")}; }
  DataLayout current(const QString& bundle = "com.orvane.app") const {
    return DataLayout::current(*defaults, bundle, bases());
  }

  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
};

TEST_F(DataLayoutTest, DefaultLayoutUnderApplicationSupport) {
  EXPECT_EQ(current(), (DataLayout{path("data/Orvane"), path("data/Orvane/") + kRecords}));
  EXPECT_EQ(current("test.build"), (DataLayout{path("data/Orvane-test.build"),
                                               path("data/Orvane-test.build/") + kRecords}));
  EXPECT_FALSE(DataLayout::usesCustomFolder(*defaults));
  EXPECT_FALSE(QFileInfo::exists(path("data")));  // resolving creates nothing
}

TEST_F(DataLayoutTest, RecordsInDocumentsMovesOnlyTheRecordsRoot) {
  defaults->set(DataLayout::kRecordsInDocumentsKey, true);
  EXPECT_EQ(current(), (DataLayout{path("data/Orvane"), path("docs/Orvane")}));
  defaults->set(DataLayout::kRecordsInDocumentsKey, false);
  EXPECT_EQ(current().recordsRoot, path("data/Orvane/") + kRecords);
}

TEST_F(DataLayoutTest, CustomFolderHoldsBothRoots) {
  defaults->set(DataLayout::kDataFolderKey, path("mine") + "/");
  defaults->set(DataLayout::kRecordsInDocumentsKey, true);
  EXPECT_TRUE(DataLayout::usesCustomFolder(*defaults));
  EXPECT_EQ(DataLayout::customFolder(*defaults), path("mine"));
  EXPECT_EQ(current(), (DataLayout{path("mine"), path("mine/") + kRecords}));
}

TEST_F(DataLayoutTest, EmptyOrWrongTypeCustomFolderIsUnset) {
  defaults->set(DataLayout::kDataFolderKey, "");
  EXPECT_FALSE(DataLayout::usesCustomFolder(*defaults));
  EXPECT_EQ(current().supportRoot, path("data/Orvane"));
  defaults->set(DataLayout::kDataFolderKey, qint64(7));
  EXPECT_EQ(current().supportRoot, path("data/Orvane"));
}

TEST_F(DataLayoutTest, StandardFoldersFollowXdg) {
  env::ScopedOverride dataHome("XDG_DATA_HOME", path("xdg-data"));
  env::ScopedOverride documents("XDG_DOCUMENTS_DIR", path("xdg-docs"));
  const QString base = DataLayout::baseFolderName(app_info::bundleIdentifier());
  EXPECT_EQ(DataLayout::current(*defaults),
            (DataLayout{path("xdg-data/") + base, path("xdg-data/") + base + "/" + kRecords}));
  EXPECT_EQ(DataLayout::documentsFolder(app_info::bundleIdentifier()), path("xdg-docs/") + base);
}

TEST_F(DataLayoutTest, RecordsCheckOnFreshInstallation) {
  const QString documents = DataLayout::documentsFolder("com.orvane.app", bases());
  EXPECT_EQ(DataLayout::settleRecordsLocation(*defaults, documents),
            RecordsLocationOutcome::applicationSupport);
  EXPECT_EQ(defaults->boolValue(DataLayout::kRecordsInDocumentsKey), false);
  // Even a Documents folder that appears later no longer changes the choice.
  ASSERT_TRUE(QDir().mkpath(documents));
  EXPECT_EQ(DataLayout::settleRecordsLocation(*defaults, documents),
            RecordsLocationOutcome::unchanged);
  EXPECT_EQ(current().recordsRoot, path("data/Orvane/") + kRecords);
}

TEST_F(DataLayoutTest, RecordsCheckKeepsExistingDocumentsFolder) {
  writeFile("docs/Orvane/2024/interview.md", "old record");
  const QString documents = DataLayout::documentsFolder("com.orvane.app", bases());
  EXPECT_EQ(DataLayout::settleRecordsLocation(*defaults, documents),
            RecordsLocationOutcome::keptInDocuments);
  EXPECT_EQ(defaults->boolValue(DataLayout::kRecordsInDocumentsKey), true);
  EXPECT_EQ(current().recordsRoot, path("docs/Orvane"));
  EXPECT_EQ(DataLayout::settleRecordsLocation(*defaults, documents),
            RecordsLocationOutcome::unchanged);
}

TEST_F(DataLayoutTest, RecordsCheckLeavesQuestionOpenWhenFolderCannotBeListed) {
  writeFile("docs/Orvane", "a file, not a folder");
  const QString documents = DataLayout::documentsFolder("com.orvane.app", bases());
  EXPECT_EQ(DataLayout::settleRecordsLocation(*defaults, documents),
            RecordsLocationOutcome::failed);
  EXPECT_FALSE(defaults->contains(DataLayout::kRecordsInDocumentsKey));
}

TEST_F(DataLayoutTest, RecordsCheckSkippedWithCustomFolder) {
  ASSERT_TRUE(QDir().mkpath(path("docs/Orvane")));
  defaults->set(DataLayout::kDataFolderKey, path("mine"));
  EXPECT_EQ(DataLayout::settleRecordsLocation(*defaults, path("docs/Orvane")),
            RecordsLocationOutcome::unchanged);
  EXPECT_FALSE(defaults->contains(DataLayout::kRecordsInDocumentsKey));
}

TEST(DataLayoutItemsTest, TableInOrder) {
  const QList<DataLayout::Item> items = DataLayout::makeItems(AppLanguage::simplifiedChinese);
  ASSERT_EQ(items.size(), 6);
  const QStringList ids = {
      "support/assist-profiles.json", "support/InterviewBank",  "support/Briefings",
      "support/Transcripts",          "support/job-context.md", "records/"};
  for (qsizetype i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].id(), ids[i]);
  EXPECT_EQ(items[1].title, QString::fromUtf16(u"面试稿（题库）"));
  EXPECT_EQ(items[5].title, kRecords);

  const DataLayout layout{"/data/Orvane", "/docs/Orvane"};
  EXPECT_EQ(items[3].path(layout), "/data/Orvane/Transcripts");
  EXPECT_EQ(items[5].path(layout), "/docs/Orvane");
  // Chinese in every interface language but Traditional Chinese.
  EXPECT_EQ(DataLayout::makeItems(AppLanguage::english), items);
  EXPECT_EQ(DataLayout::makeItems(AppLanguage::japanese), items);
}

TEST(DataLayoutItemsTest, TraditionalChineseConverted) {
  const auto simplified = DataLayout::makeItems(AppLanguage::simplifiedChinese);
  const auto traditional = DataLayout::makeItems(AppLanguage::traditionalChinese);
  ASSERT_EQ(traditional.size(), simplified.size());
  for (qsizetype i = 0; i < traditional.size(); ++i) {
    EXPECT_EQ(traditional[i].title, convertToTraditionalChinese(simplified[i].title));
    EXPECT_EQ(traditional[i].detail, convertToTraditionalChinese(simplified[i].detail));
    EXPECT_EQ(traditional[i].id(), simplified[i].id());
  }
  EXPECT_NE(traditional[5].title, kRecords);
}

}  // namespace
}  // namespace orvane
