/*
 * Checks how a wording is chosen and converted, and how numbers are written. One test hands pick()
 * a language directly; others set the current one with a UiLanguage object and call failedText()
 * or greeting(), which choose at the time of the call. Inner blocks end one UiLanguage before the
 * next is set. Traditional Chinese results are literals, so they check the conversion itself.
 */
#include "model/text/ui_text_support.h"

#include <gtest/gtest.h>

#include "support/ui_language.h"

namespace orvane::ui_text {
namespace {

using test::UiLanguage;

// Leaves Japanese out to reach the fallback, and puts the argument inside the Chinese sentence to
// show what the conversion does to it.
QString failedText(const QString& detail) {
  return pick({.en = "Start failed: " + detail,
               .ko = "시작 실패: " + detail,
               .ja = std::nullopt,
               .zh = "无法保存：" + detail + "。"});
}

QString greeting() {
  return pick({.en = "Hello", .ko = "안녕하세요", .ja = "こんにちは", .zh = "你好"});
}

struct PickCase {
  AppLanguage language;
  const char16_t* expected;
};

class PickTest : public ::testing::TestWithParam<PickCase> {};

TEST_P(PickTest, ChoosesTheVariantOfTheLanguage) {
  // 设置问题 has to become 設定問題, not the character-wise 設置問題, so converting single characters is not
  // enough to pass.
  const Variants variants{.en = "Hello", .ko = "안녕하세요", .ja = "こんにちは", .zh = "设置问题"};
  EXPECT_EQ(pick(GetParam().language, variants), QString::fromUtf16(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Languages, PickTest,
                         ::testing::Values(PickCase{AppLanguage::english, u"Hello"},
                                           PickCase{AppLanguage::korean, u"안녕하세요"},
                                           PickCase{AppLanguage::japanese, u"こんにちは"},
                                           PickCase{AppLanguage::simplifiedChinese, u"设置问题"},
                                           PickCase{AppLanguage::traditionalChinese, u"設定問題"}));

TEST(PickTest, MissingJapaneseShowsEnglish) {
  UiLanguage japanese("ja_JP");
  EXPECT_EQ(failedText(QStringLiteral("boom")), QStringLiteral("Start failed: boom"));
  EXPECT_EQ(greeting(), QStringLiteral("こんにちは"));
}

TEST(PickTest, FollowsTheCurrentLanguage) {
  {
    UiLanguage korean("ko-KR");
    EXPECT_EQ(greeting(), QStringLiteral("안녕하세요"));
  }
  {
    // French has no wording of its own, so the tag gives English.
    UiLanguage english("fr-FR");
    EXPECT_EQ(greeting(), QStringLiteral("Hello"));
  }
  UiLanguage chinese("zh-CN");
  EXPECT_EQ(greeting(), QStringLiteral("你好"));
}

TEST(PickTest, TraditionalChineseConvertsTheAssembledTextArgumentIncluded) {
  const QString detail = QStringLiteral("问题 X");
  {
    // The script subtag decides over the region: Hans stays Simplified even with HK.
    UiLanguage simplified("zh-Hans-HK");
    EXPECT_EQ(failedText(detail), QStringLiteral("无法保存：问题 X。"));
  }
  UiLanguage traditional("zh-Hant");
  // 问题 came in through `detail` and is converted with the sentence around it; the Latin X stays.
  EXPECT_EQ(failedText(detail), QStringLiteral("無法儲存：問題 X。"));
}

TEST(ChineseOnlyTest, SameWordingInEveryLanguageConvertedForTraditional) {
  const QString text = QStringLiteral("设置问题");
  for (const char* tag : {"en-US", "ja-JP", "ko-KR", "zh-CN"}) {
    UiLanguage language(tag);
    EXPECT_EQ(chineseOnly(text), text) << tag;
  }
  UiLanguage traditional("zh_TW");
  EXPECT_EQ(chineseOnly(text), QStringLiteral("設定問題"));
}

TEST(NumberTest, PlainDigitsWithoutGrouping) {
  UiLanguage german("de-DE");  // a locale that would group with "."
  EXPECT_EQ(number(12000), QStringLiteral("12000"));
  EXPECT_EQ(number(0), QStringLiteral("0"));
  EXPECT_EQ(number(-55), QStringLiteral("-55"));
  // 2^53 + 1, which a double cannot hold: a detour through one would end in 992.
  EXPECT_EQ(number(9007199254740993), QStringLiteral("9007199254740993"));
}

}  // namespace
}  // namespace orvane::ui_text
