/*
 * Tests the Japanese level's raw values, its prompt fragments and the rewriting of persona lines.
 * Plain tests cover the fixed texts, while three parameterised suites feed tables of input, level
 * and expected text to adjustedGuardrails(), languageLevelText() and shortLabel(). Case names
 * become part of the test names. Only the tests that concern the interface language set one.
 */
#include "model/japanese_level.h"

#include <gtest/gtest.h>

#include "foundation/env.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

TEST(JapaneseLevelTest, RawValuesRoundTripAndNothingElseReads) {
  const QStringList raws = {"N1", "N2", "N3", "N4", "N5", "none"};
  // Stops the test on a size mismatch, because the loop uses one index for both lists. Pairing by
  // position also fixes the order of allJapaneseLevels().
  ASSERT_EQ(allJapaneseLevels().size(), raws.size());
  for (qsizetype i = 0; i < raws.size(); ++i) {
    EXPECT_EQ(toRaw(allJapaneseLevels()[i]), raws[i]);
    EXPECT_EQ(japaneseLevelFromRaw(raws[i]), allJapaneseLevels()[i]);
  }
  EXPECT_EQ(japaneseLevelFromRaw("none"), JapaneseLevel::unsure);
  // Near misses: the enumerator's own name, wrong case, a level out of range, nothing at all, and
  // a leading blank. Reading is exact, with no trimming or case folding.
  for (const char* bad : {"unsure", "n2", "N6", "", " N2", "None"}) {
    EXPECT_EQ(japaneseLevelFromRaw(QString::fromLatin1(bad)), std::nullopt) << bad;
  }
}

TEST(JapaneseLevelTest, LabelsAndPromptLevels) {
  EXPECT_EQ(lineLabel(JapaneseLevel::n4), "N4");
  EXPECT_EQ(lineLabel(JapaneseLevel::unsure), "水平不确定");
  EXPECT_EQ(promptLevel(JapaneseLevel::n1), "N1");
  EXPECT_EQ(promptLevel(JapaneseLevel::unsure), "N2");
  EXPECT_EQ(promptLevelLine(JapaneseLevel::n3), "日语水平 N3");
  EXPECT_EQ(promptLevelLine(JapaneseLevel::unsure), "日语水平不确定，按 N2 写");
}

TEST(JapaneseLevelTest, ReadingAidScopeFollowsTheLevel) {
  // The part shared by all levels, kept apart so that the expectations below differ only in their
  // scope.
  const QString tail =
      "，在词后用半角括号标平假名读音，例如 "
      "携わる(たずさわる)；在自然的换气处插入「／」。中文行不要加这些标记。";
  EXPECT_EQ(readingAidInstruction(JapaneseLevel::n1),
            "朗读辅助：日语回答里 N1 级别、平时少见的难读汉字词（没有就不标）" + tail);
  EXPECT_EQ(readingAidInstruction(JapaneseLevel::n2),
            "朗读辅助：日语回答里 N2 以上、不好读的汉字词" + tail);
  // Compares two calls instead of a text, so unsure has to follow any change of the N2 wording.
  EXPECT_EQ(readingAidInstruction(JapaneseLevel::unsure), readingAidInstruction(JapaneseLevel::n2));
  EXPECT_EQ(readingAidInstruction(JapaneseLevel::n3),
            "朗读辅助：日语回答里 N3 以上（N2、N1 级别）的汉字词" + tail);
  EXPECT_EQ(readingAidInstruction(JapaneseLevel::n4),
            "朗读辅助：日语回答里 除了 N5、N4 级别最基础的词以外的汉字词" + tail);
  EXPECT_EQ(readingAidInstruction(JapaneseLevel::n5),
            "朗读辅助：日语回答里 除了日、人、私这类最基础汉字以外的所有汉字词" + tail);
}

TEST(JapaneseLevelTest, PromptFragmentsIgnoreTheInterfaceLanguage) {
  // zh-TW is a telling choice: a fragment converted for the interface would read 不確定 instead of
  // 不确定 and fail below.
  env::ScopedOverride language("LANGUAGE", QStringLiteral("zh-TW"));
  EXPECT_EQ(promptLevelLine(JapaneseLevel::unsure), "日语水平不确定，按 N2 写");
  EXPECT_EQ(lineLabel(JapaneseLevel::unsure), "水平不确定");
}

struct GuardrailCase {
  // Used as the test name suffix, so it must be unique within the suite and consist of ASCII
  // letters, digits or underscores, as GoogleTest requires.
  const char* name;
  QStringList lines;
  JapaneseLevel level;
  QStringList expected;
};

class AdjustedGuardrailsTest : public ::testing::TestWithParam<GuardrailCase> {};

TEST_P(AdjustedGuardrailsTest, RewordsTheLevelGuardrail) {
  EXPECT_EQ(adjustedGuardrails(GetParam().lines, GetParam().level), GetParam().expected);
}

// In the first case the second and fourth lines both turn into the N3 wording, and the later one
// is dropped as a duplicate. A tab or an ideographic space (U+3000) around a guardrail is ignored,
// but a trailing line break makes it an ordinary line that stays as it is. Among ordinary lines "
// 礼貌 " and "礼貌" count as different, because duplicates are compared untrimmed.
INSTANTIATE_TEST_SUITE_P(
    Lines, AdjustedGuardrailsTest,
    ::testing::Values(
        GuardrailCase{"bothWordingsBecomeOne",
                      {"简短回答", "不要夸大日语水平", "不说谎", "不要说成 N1 或夸大日语水平"},
                      JapaneseLevel::n3,
                      {"简短回答", "不要说成比 N3 更高的日语水平", "不说谎"}},
        GuardrailCase{
            "n2Wording", {"不要夸大日语水平"}, JapaneseLevel::n2, {"不要说成比 N2 更高的日语水平"}},
        GuardrailCase{"n1KeepsTheGeneralWording",
                      {"不要说成 N1 或夸大日语水平"},
                      JapaneseLevel::n1,
                      {"不要夸大日语水平"}},
        GuardrailCase{"unsureKeepsTheGeneralWording",
                      {"不要夸大日语水平"},
                      JapaneseLevel::unsure,
                      {"不要夸大日语水平"}},
        GuardrailCase{"spacesAndTabsAroundIgnored",
                      {"不要夸大日语水平 ", "\t不要夸大日语水平\u3000"},
                      JapaneseLevel::n5,
                      {"不要说成比 N5 更高的日语水平"}},
        GuardrailCase{"lineBreakNotIgnored",
                      {"不要夸大日语水平\n"},
                      JapaneseLevel::n4,
                      {"不要夸大日语水平\n"}},
        GuardrailCase{"otherLinesKeptUntrimmedAndDeduplicated",
                      {" 礼貌 ", "直接", " 礼貌 ", "礼貌"},
                      JapaneseLevel::n2,
                      {" 礼貌 ", "直接", "礼貌"}},
        GuardrailCase{"empty", {}, JapaneseLevel::n2, {}}),
    [](const auto& test) { return std::string(test.param.name); });

struct LanguageLineCase {
  const char* name;
  // UTF-8 text; the test body decodes it with fromUtf8.
  const char* line;
  JapaneseLevel level;
  const char* expected;
};

class LanguageLevelTextTest : public ::testing::TestWithParam<LanguageLineCase> {};

TEST_P(LanguageLevelTextTest, PutsTheChosenLevelIntoTheLine) {
  EXPECT_EQ(languageLevelText(QString::fromUtf8(GetParam().line), GetParam().level),
            QString::fromUtf8(GetParam().expected));
}

// For "（N1）日本語" the bracketed mention becomes a space and is trimmed away, which leaves "日本語" with
// no rest, hence "日本語 N4". "英语 N2" loses its level and gains none. "会说日语" mentions Japanese but
// doesn't start with it, so the whole text is kept behind "日语 N2 · ". A line that is empty or
// holds only a level gives the label without that separator.
INSTANTIATE_TEST_SUITE_P(
    Lines, LanguageLevelTextTest,
    ::testing::Values(
        LanguageLineCase{"japanesePrefixKeepsRest", "日本語 N3 ビジネスレベル", JapaneseLevel::n2,
                         "日本語 N2 ビジネスレベル"},
        LanguageLineCase{"emptyUnsure", "", JapaneseLevel::unsure, "日语 水平不确定"},
        LanguageLineCase{"otherText", "TOEIC 900", JapaneseLevel::n1, "日语 N1 · TOEIC 900"},
        LanguageLineCase{"otherLanguage", "英语 N2", JapaneseLevel::n3, "英语"},
        LanguageLineCase{"koreanLine", "한국어 원어민", JapaneseLevel::n3, "한국어 원어민"},
        LanguageLineCase{"fullWidthBracketed", "（N1）日本語", JapaneseLevel::n4, "日本語 N4"},
        LanguageLineCase{"fullWidthLetterAndDigit", "日语Ｎ１流利", JapaneseLevel::n5,
                         "日语 N5 流利"},
        LanguageLineCase{"halfWidthBrackets", "日語 (N2) 商务", JapaneseLevel::n3, "日語 N3 商务"},
        LanguageLineCase{"spacesCollapsed", "  日语   流利  ", JapaneseLevel::n2, "日语 N2 流利"},
        LanguageLineCase{"onlyALevel", "N3", JapaneseLevel::unsure, "日语 水平不确定"},
        LanguageLineCase{"japaneseNotAtStart", "会说日语", JapaneseLevel::n2,
                         "日语 N2 · 会说日语"}),
    [](const auto& test) { return std::string(test.param.name); });

struct ShortLabelCase {
  const char* uiTag;
  JapaneseLevel level;
  const char16_t* expected;
};

class ShortLabelTest : public ::testing::TestWithParam<ShortLabelCase> {};

TEST_P(ShortLabelTest, LevelsAsIsAndUnsureLocalised) {
  // A named object, so that the chosen language lasts until shortLabel() has run; an unnamed
  // temporary would be destroyed at the end of this statement.
  const test::UiLanguage language(GetParam().uiTag);
  EXPECT_EQ(shortLabel(GetParam().level), QString::fromUtf16(GetParam().expected));
}

// The level rows use Japanese and Chinese interfaces to show that "N3" and "N1" stay untranslated.
// The last row expects Traditional characters, although jlptNotTakenOrUnsure() lists only a
// Simplified Chinese text.
INSTANTIATE_TEST_SUITE_P(
    Languages, ShortLabelTest,
    ::testing::Values(ShortLabelCase{"ja-JP", JapaneseLevel::n3, u"N3"},
                      ShortLabelCase{"zh-TW", JapaneseLevel::n1, u"N1"},
                      ShortLabelCase{"en-US", JapaneseLevel::unsure, u"Not taken / not sure"},
                      ShortLabelCase{"ko-KR", JapaneseLevel::unsure, u"응시 안 함 / 잘 모름"},
                      ShortLabelCase{"ja-JP", JapaneseLevel::unsure, u"未受験・わからない"},
                      ShortLabelCase{"zh-CN", JapaneseLevel::unsure, u"没考过 / 不确定"},
                      ShortLabelCase{"zh-Hant-TW", JapaneseLevel::unsure, u"沒考過 / 不確定"}));

}  // namespace
}  // namespace orvane
