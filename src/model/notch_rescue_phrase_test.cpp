/*
 * Checks the built-in rescue phrases in the interface languages and the loading of the user's
 * phrase file. The file tests write into a temporary folder and load from there. Acceptable files
 * must come back as stored, while a missing, unreadable or defective one must give the built-in
 * list.
 */
#include "model/notch_rescue_phrase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>

#include "model/data_layout.h"
#include "model/text/traditional_chinese.h"
#include "support/temp_dir.h"

namespace orvane {
namespace {

TEST(RescuePhraseTest, FourBuiltInPhrasesInOrder) {
  const auto phrases = NotchRescuePhrase::makeBuiltIn(AppLanguage::simplifiedChinese);
  // Fatal on purpose: the indexing below needs four entries.
  ASSERT_EQ(phrases.size(), 4);
  EXPECT_EQ(phrases[0].label, "没听清");
  EXPECT_EQ(phrases[1].label, "整理3秒");
  EXPECT_EQ(phrases[2].label, "确认意图");
  EXPECT_EQ(phrases[3].label, "换个角度");
  EXPECT_EQ(phrases[3].ja, "結論から申し上げますと、〜");
  EXPECT_EQ(phrases[3].kana, "けつろんからもうしあげますと、〜");
  EXPECT_EQ(phrases[3].zh, "先说结论的话，……");
  EXPECT_EQ(phrases[1].zh, "谢谢。可以让我稍微整理一下再回答吗？");
}

// The label follows the interface language; the sentence and its reading stay Japanese and the
// gloss stays Chinese.
TEST(RescuePhraseTest, OnlyTheLabelFollowsTheInterfaceLanguage) {
  const auto simplified = NotchRescuePhrase::makeBuiltIn(AppLanguage::simplifiedChinese);
  // Traditional Chinese is left out because its gloss is converted and would not equal the
  // simplified one; it has its own test below.
  for (AppLanguage language : {AppLanguage::english, AppLanguage::korean, AppLanguage::japanese}) {
    const auto phrases = NotchRescuePhrase::makeBuiltIn(language);
    ASSERT_EQ(phrases.size(), simplified.size());
    QSet<QString> labels;
    for (qsizetype i = 0; i < phrases.size(); ++i) {
      EXPECT_EQ(phrases[i].ja, simplified[i].ja);
      EXPECT_EQ(phrases[i].kana, simplified[i].kana);
      // Holds because each built-in label is worded differently in these languages than in
      // Simplified Chinese.
      EXPECT_NE(phrases[i].label, simplified[i].label);
      EXPECT_EQ(phrases[i].zh, simplified[i].zh);
      labels.insert(phrases[i].label);
    }
    EXPECT_EQ(labels.size(), phrases.size());  // labels identify the phrases
  }

  const auto english = NotchRescuePhrase::makeBuiltIn(AppLanguage::english);
  EXPECT_EQ(english[0].label, "Didn't catch that");
  EXPECT_EQ(english[1].label, "3 sec to think");
  EXPECT_EQ(english[3].zh, "先说结论的话，……");
  const auto korean = NotchRescuePhrase::makeBuiltIn(AppLanguage::korean);
  EXPECT_EQ(korean[2].label, QString::fromUtf16(u"의도 확인"));
  EXPECT_EQ(korean[1].zh, "谢谢。可以让我稍微整理一下再回答吗？");
  const auto japanese = NotchRescuePhrase::makeBuiltIn(AppLanguage::japanese);
  EXPECT_EQ(japanese[3].label, QString::fromUtf16(u"角度を変える"));
  EXPECT_EQ(japanese[2].zh, "我想确认一下，您问的是关于〇〇的事，对吗？");
}

TEST(RescuePhraseTest, TraditionalChineseConvertsLabelAndGlossOnly) {
  const auto simplified = NotchRescuePhrase::makeBuiltIn(AppLanguage::simplifiedChinese);
  const auto traditional = NotchRescuePhrase::makeBuiltIn(AppLanguage::traditionalChinese);
  ASSERT_EQ(traditional.size(), 4);
  for (qsizetype i = 0; i < 4; ++i) {
    EXPECT_EQ(traditional[i].label, convertToTraditionalChinese(simplified[i].label));
    EXPECT_EQ(traditional[i].zh, convertToTraditionalChinese(simplified[i].zh));
    EXPECT_EQ(traditional[i].ja, simplified[i].ja);
    EXPECT_EQ(traditional[i].kana, simplified[i].kana);
  }
  // The loop above takes its expected values from the converter itself, so these literals are what
  // would expose a converter that returns its input unchanged.
  EXPECT_EQ(traditional[0].label, QString::fromUtf16(u"沒聽清"));
  EXPECT_EQ(traditional[1].zh, QString::fromUtf16(u"謝謝。可以讓我稍微整理一下再回答嗎？"));
}

TEST(RescuePhraseTest, FileLivesInTheSupportRoot) {
  // The two roots differ, so a location built from the second one would fail the comparison.
  DataLayout layout{"/data/Orvane", "/docs/records"};
  EXPECT_EQ(NotchRescuePhrase::fileLocation(layout), "/data/Orvane/notch-rescue-phrases.json");
}

// Shared by the file tests. The name in file() must match the one passed to writeFile, or load()
// would find no file and return the built-in list.
class RescuePhraseFileTest : public test::TempDirTest {
 protected:
  QString file() const { return path("notch-rescue-phrases.json"); }
  QList<NotchRescuePhrase> load() const { return NotchRescuePhrase::load(file()); }
};

TEST_F(RescuePhraseFileTest, OneValidPhraseLoadsAlone) {
  // Covers three allowances at once: spaces around a label, an empty reading and gloss, and an
  // unknown extra key.
  writeFile("notch-rescue-phrases.json",
            R"([{"label":" 慢一点 ","ja":"もう少しゆっくり","kana":"","zh":"","extra":1}])");
  const QList<NotchRescuePhrase> expected = {{" 慢一点 ", "もう少しゆっくり", "", ""}};
  EXPECT_EQ(load(), expected);  // exactly as stored, not trimmed
}

TEST_F(RescuePhraseFileTest, SeveralPhrasesKeepFileOrder) {
  // The labels run B, A so that sorting by label would show up as a changed order.
  writeFile("notch-rescue-phrases.json", R"([{"label":"B","ja":"二","kana":"に","zh":"二"},)"
                                         R"({"label":"A","ja":"一","kana":"いち","zh":"一"}])");
  const auto phrases = load();
  ASSERT_EQ(phrases.size(), 2);
  EXPECT_EQ(phrases[0].label, "B");
  EXPECT_EQ(phrases[1].label, "A");
}

TEST_F(RescuePhraseFileTest, MissingFileGivesTheBuiltIns) {
  // Compared with builtIn() and not with literals, because the interface language of the test run
  // is not fixed here.
  EXPECT_EQ(load(), NotchRescuePhrase::builtIn());
}

TEST_F(RescuePhraseFileTest, AFolderInThePlaceOfTheFileGivesTheBuiltIns) {
  // The path exists but cannot be read as text, so a mere existence check would not be enough in
  // load.
  ASSERT_TRUE(QDir(path()).mkdir("notch-rescue-phrases.json"));
  EXPECT_EQ(load(), NotchRescuePhrase::builtIn());
}

struct DefectCase {
  const char* name;
  // Bytes and not a QString, so that a case can hold input that is not valid UTF-8.
  QByteArray content;
};

// The file fixture already brings the GoogleTest base class, so just the parameter interface is
// added; TestWithParam would bring that base in a second time.
class RescuePhraseDefectTest : public RescuePhraseFileTest,
                               public ::testing::WithParamInterface<DefectCase> {};

TEST_P(RescuePhraseDefectTest, FallsBackToTheBuiltIns) {
  writeFile("notch-rescue-phrases.json", GetParam().content);
  const auto phrases = load();
  EXPECT_EQ(phrases, NotchRescuePhrase::builtIn());
  // The defective files hold at most two entries, so a count of four cannot come from the file.
  EXPECT_EQ(phrases.size(), 4);
}

// Cases with broken syntax, a wrong shape or a wrong value type fail while decoding. EmptyArray,
// DuplicateLabel and the blank cases decode well and are turned down by the check of the whole
// list. In LabelOnlyLineBreaks the raw string leaves the escapes to the JSON parser, so the label
// becomes a line break, a tab and an ideographic space.
INSTANTIATE_TEST_SUITE_P(
    Defects, RescuePhraseDefectTest,
    ::testing::Values(
        DefectCase{"BadJson", R"([{"label":"A","ja":"一","kana":"","zh":""})"},
        DefectCase{"NotAnArray", R"({"label":"A","ja":"一","kana":"","zh":""})"},
        DefectCase{"MissingKey", R"([{"label":"A","ja":"一","kana":""}])"},
        DefectCase{"KeysSpeltDifferently", R"([{"Label":"A","JA":"一","kana":"","zh":""}])"},
        DefectCase{"NonStringValue", R"([{"label":"A","ja":"一","kana":null,"zh":""}])"},
        DefectCase{"NumberValue", R"([{"label":1,"ja":"一","kana":"","zh":""}])"},
        DefectCase{"ElementNotAnObject", R"([{"label":"A","ja":"一","kana":"","zh":""},"B"])"},
        DefectCase{"EmptyArray", "[]"},
        DefectCase{"DuplicateLabel", R"([{"label":"A","ja":"一","kana":"","zh":""},)"
                                     R"({"label":"A","ja":"二","kana":"","zh":""}])"},
        DefectCase{"BlankLabel", R"([{"label":"  ","ja":"一","kana":"","zh":""}])"},
        DefectCase{"LabelOnlyLineBreaks",
                   R"([{"label":"\n\t\u3000","ja":"一","kana":"","zh":""}])"},
        DefectCase{"BlankSentence", R"([{"label":"A","ja":" \n","kana":"","zh":""}])"},
        DefectCase{"InvalidUtf8", "[{\"label\":\"\xff\",\"ja\":\"x\",\"kana\":\"\",\"zh\":\"\"}]"},
        DefectCase{"EmptyFile", ""}),
    [](const auto& test) { return test.param.name; });

TEST_F(RescuePhraseFileTest, LabelsCompareExactly) {
  // "A" and "A " are different labels.
  writeFile("notch-rescue-phrases.json", R"([{"label":"A","ja":"一","kana":"","zh":""},)"
                                         R"({"label":"A ","ja":"二","kana":"","zh":""}])");
  EXPECT_EQ(load().size(), 2);
}

TEST_F(RescuePhraseFileTest, UnreadableFileGivesTheBuiltIns) {
  writeFile("notch-rescue-phrases.json", R"([{"label":"A","ja":"一","kana":"","zh":""}])");
  ASSERT_TRUE(QFile::setPermissions(file(), QFileDevice::Permissions()));
  // Removing the permissions does not stop a privileged user, so the test tries the file itself
  // before it expects the fallback.
  const bool readable = QFile(file()).open(QIODevice::ReadOnly);  // root reads anyway
  if (!readable) {
    EXPECT_EQ(load(), NotchRescuePhrase::builtIn());
  }
  // Restored before the skip below, which returns from the test at once. A failed EXPECT_EQ above
  // does not prevent this line from running.
  QFile::setPermissions(file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (readable) GTEST_SKIP() << "running with rights that read any file";
}

}  // namespace
}  // namespace orvane
