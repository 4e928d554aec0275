/*
 * Checks how the support and records roots follow from two settings, a bundle identifier and a
 * pair of base folders, and how the table of stored items is worded per language. The fixture
 * supplies in-memory settings and base folders below a temporary directory, so a test sets keys
 * and then resolves the layout again. The one-time records check writes to the same settings the
 * layout is read from, which is why its tests look at both the returned outcome and the key left
 * behind. The item tests need neither settings nor folders and compare tables built directly for a
 * language.
 */
#include "model/data_layout.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSet>

#include "foundation/app_info.h"
#include "foundation/env.h"
#include "foundation/user_defaults.h"
#include "model/text/traditional_chinese.h"
#include "support/temp_dir.h"

namespace orvane {
namespace {

const QString kRecords = QString::fromUtf16(u"面试记录");

// Only the exact release identifier gets the bare name. The match is case-sensitive, and a longer
// identifier that merely begins with the release one takes the suffixed form.
TEST(DataLayoutNamesTest, BaseFolderNameByBundleIdentifier) {
  EXPECT_EQ(DataLayout::baseFolderName("com.orvane.app"), "Orvane");
  EXPECT_EQ(DataLayout::baseFolderName("com.orvane.app.dev"), "Orvane-com.orvane.app.dev");
  EXPECT_EQ(DataLayout::baseFolderName("COM.ORVANE.APP"), "Orvane-COM.ORVANE.APP");
  EXPECT_EQ(DataLayout::baseFolderName(""), "Orvane-unbundle");
}

// The base folders are only path strings here; a test that needs one on disk creates it itself.
class DataLayoutTest : public test::TempDirTest {
 protected:
  DataLayout::BaseFolders bases() const { return {path("data"), path("docs")}; }
  // Passing the bases explicitly keeps the XDG settings of the machine out of the result.
  DataLayout current(const QString& bundle = "com.orvane.app") const {
    return DataLayout::current(*defaults, bundle, bases());
  }

  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
};

TEST_F(DataLayoutTest, DefaultLayoutUnderApplicationSupport) {
  // The extra parentheses keep the commas of the braced initializer from splitting the macro's
  // arguments.
  EXPECT_EQ(current(), (DataLayout{path("data/Orvane"), path("data/Orvane/") + kRecords}));
  EXPECT_EQ(current("test.build"), (DataLayout{path("data/Orvane-test.build"),
                                               path("data/Orvane-test.build/") + kRecords}));
  EXPECT_FALSE(DataLayout::usesCustomFolder(*defaults));
  EXPECT_FALSE(QFileInfo::exists(path("data")));  // resolving creates nothing
}

TEST_F(DataLayoutTest, RecordsInDocumentsMovesOnlyTheRecordsRoot) {
  defaults->set(DataLayout::kRecordsInDocumentsKey, true);
  // The records root is the Documents base folder itself, with no further records subfolder below
  // it.
  EXPECT_EQ(current(), (DataLayout{path("data/Orvane"), path("docs/Orvane")}));
  // A stored false has to act like an absent key, because the records check stores false when it
  // decides for Application Support.
  defaults->set(DataLayout::kRecordsInDocumentsKey, false);
  EXPECT_EQ(current().recordsRoot, path("data/Orvane/") + kRecords);
}

TEST_F(DataLayoutTest, CustomFolderHoldsBothRoots) {
  // The trailing slash is dropped on reading, so the records path joined to it has no doubled
  // separator.
  defaults->set(DataLayout::kDataFolderKey, path("mine") + "/");
  // The custom folder outranks this flag: the records are expected in its own subfolder, not under
  // docs.
  defaults->set(DataLayout::kRecordsInDocumentsKey, true);
  EXPECT_TRUE(DataLayout::usesCustomFolder(*defaults));
  EXPECT_EQ(DataLayout::customFolder(*defaults), path("mine"));
  EXPECT_EQ(current(), (DataLayout{path("mine"), path("mine/") + kRecords}));
}

TEST_F(DataLayoutTest, EmptyOrWrongTypeCustomFolderIsUnset) {
  defaults->set(DataLayout::kDataFolderKey, "");
  EXPECT_FALSE(DataLayout::usesCustomFolder(*defaults));
  EXPECT_EQ(current().supportRoot, path("data/Orvane"));
  // A number under the key counts as unset and is not turned into a folder name such as "7".
  defaults->set(DataLayout::kDataFolderKey, qint64(7));
  EXPECT_EQ(current().supportRoot, path("data/Orvane"));
}

TEST_F(DataLayoutTest, StandardFoldersFollowXdg) {
  // The overrides must stand before the calls below, which take the standard folders at the moment
  // they run.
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
  // The first call stored its answer under the key, and a stored answer ends the check, so the
  // folder that now exists is not taken into account.
  EXPECT_EQ(DataLayout::settleRecordsLocation(*defaults, documents),
            RecordsLocationOutcome::unchanged);
  EXPECT_EQ(current().recordsRoot, path("data/Orvane/") + kRecords);
}

TEST_F(DataLayoutTest, RecordsCheckKeepsExistingDocumentsFolder) {
  // Creates docs/Orvane as a side effect; that the folder exists and can be listed is what decides
  // for Documents.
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
  // A plain file at the folder's place is neither missing nor listable, and unlike a permission
  // trick it fails for the superuser too.
  writeFile("docs/Orvane", "a file, not a folder");
  const QString documents = DataLayout::documentsFolder("com.orvane.app", bases());
  EXPECT_EQ(DataLayout::settleRecordsLocation(*defaults, documents),
            RecordsLocationOutcome::failed);
  // The key must stay absent, since any stored value would make the next call return unchanged.
  EXPECT_FALSE(defaults->contains(DataLayout::kRecordsInDocumentsKey));
}

TEST_F(DataLayoutTest, RecordsCheckSkippedWithCustomFolder) {
  // This folder could be listed and would be kept, so the unchanged outcome can only come from the
  // custom folder.
  ASSERT_TRUE(QDir().mkpath(path("docs/Orvane")));
  defaults->set(DataLayout::kDataFolderKey, path("mine"));
  EXPECT_EQ(DataLayout::settleRecordsLocation(*defaults, path("docs/Orvane")),
            RecordsLocationOutcome::unchanged);
  EXPECT_FALSE(defaults->contains(DataLayout::kRecordsInDocumentsKey));
}

TEST(DataLayoutItemsTest, TableInOrder) {
  const QList<DataLayout::Item> items = DataLayout::makeItems(AppLanguage::simplifiedChinese);
  ASSERT_EQ(items.size(), 6);
  // The last id ends at the slash because that item is the records root itself and its relative
  // path is empty.
  const QStringList ids = {
      "support/assist-profiles.json", "support/InterviewBank",  "support/Briefings",
      "support/Transcripts",          "support/job-context.md", "records/"};
  for (qsizetype i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].id(), ids[i]);
  EXPECT_EQ(items[1].title, QString::fromUtf16(u"面试稿（题库）"));
  EXPECT_EQ(items[5].title, kRecords);

  EXPECT_EQ(items[0].detail, QString::fromUtf16(u"职种母版、标签、默认档案、公司绑定"));

  // The two roots differ on purpose, so that path() shows which one an item belongs to; an empty
  // relative path gives the root without a trailing slash.
  const DataLayout layout{"/data/Orvane", "/docs/Orvane"};
  EXPECT_EQ(items[3].path(layout), "/data/Orvane/Transcripts");
  EXPECT_EQ(items[5].path(layout), "/docs/Orvane");
}

// Titles and details are worded in each interface language; paths and order never change.
TEST(DataLayoutItemsTest, WordedPerLanguage) {
  const auto simplified = DataLayout::makeItems(AppLanguage::simplifiedChinese);
  const std::vector<std::pair<AppLanguage, const char*>> languages = {
      {AppLanguage::english, "en"}, {AppLanguage::korean, "ko"}, {AppLanguage::japanese, "ja"}};
  for (const auto& [language, name] : languages) {
    const auto items = DataLayout::makeItems(language);
    // Must stop the test on a mismatch, because the loop indexes both tables with the same
    // position.
    ASSERT_EQ(items.size(), simplified.size()) << name;
    QSet<QString> titles;
    for (qsizetype i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].id(), simplified[i].id()) << name;
      EXPECT_EQ(items[i].inRecordsRoot, simplified[i].inRecordsRoot) << name;
      // Catches an entry left in Simplified Chinese; a Japanese title has to differ as well,
      // although the scripts share characters.
      EXPECT_NE(items[i].title, simplified[i].title) << name << " " << i;
      EXPECT_NE(items[i].detail, simplified[i].detail) << name << " " << i;
      EXPECT_FALSE(items[i].detail.isEmpty()) << name << " " << i;
      titles.insert(items[i].title);
    }
    // Two items with the same title would collapse in the set and leave fewer than six entries.
    EXPECT_EQ(titles.size(), items.size()) << name;
  }

  const auto english = DataLayout::makeItems(AppLanguage::english);
  EXPECT_EQ(english[0].title, "Profiles");
  EXPECT_EQ(english[1].title, "Interview drafts (question bank)");
  EXPECT_EQ(english[4].detail,
            "Work background, job-search background, references, rescue phrases");
  EXPECT_EQ(english[5].title, "Interview records");
  const auto korean = DataLayout::makeItems(AppLanguage::korean);
  EXPECT_EQ(korean[3].title, QString::fromUtf16(u"실시간 전사"));
  EXPECT_EQ(korean[5].detail, QString::fromUtf16(u"회의 기록, 회의록, 면접 복기"));
  const auto japanese = DataLayout::makeItems(AppLanguage::japanese);
  EXPECT_EQ(japanese[1].detail, QString::fromUtf16(u"共通の質問集と企業ごとの質問集"));
  EXPECT_EQ(japanese[5].title, QString::fromUtf16(u"面接記録"));
}

TEST(DataLayoutItemsTest, TraditionalChineseConverted) {
  const auto simplified = DataLayout::makeItems(AppLanguage::simplifiedChinese);
  const auto traditional = DataLayout::makeItems(AppLanguage::traditionalChinese);
  ASSERT_EQ(traditional.size(), simplified.size());
  for (qsizetype i = 0; i < traditional.size(); ++i) {
    // The Traditional table is the converted Simplified one, entry by entry, with no wording of
    // its own.
    EXPECT_EQ(traditional[i].title, convertToTraditionalChinese(simplified[i].title));
    EXPECT_EQ(traditional[i].detail, convertToTraditionalChinese(simplified[i].detail));
    EXPECT_EQ(traditional[i].id(), simplified[i].id());
  }
  // The comparisons above would also hold if the conversion returned its input unchanged, so these
  // literals show that it really converts.
  EXPECT_NE(traditional[5].title, kRecords);
  EXPECT_EQ(traditional[3].title, QString::fromUtf16(u"即時轉錄"));
  EXPECT_EQ(traditional[0].detail, QString::fromUtf16(u"職種母版、標籤、預設檔案、公司綁定"));
}

}  // namespace
}  // namespace orvane
