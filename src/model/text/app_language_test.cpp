/*
 * Checks how the interface language is derived from environment variables, in three layers:
 * reading a tag from the locale variables, telling Traditional from Simplified Chinese, and
 * mapping the tag to an AppLanguage. Tests that read the environment first build a
 * LanguageEnvironment, which fixes all five variables involved, so the settings of the machine
 * running the tests do not decide the result. That object has to stay alive until the last call
 * under test. The Chinese script tests pass their tag directly and need no environment.
 */
#include "model/text/app_language.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "foundation/env.h"

namespace orvane {
namespace {

// Every variable the interface language is read from, set as given and the rest unset.
class LanguageEnvironment {
 public:
  // nullopt means the variable is unset, while an empty string means it is set to nothing. The two
  // are kept apart because some cases test the empty value itself.
  struct Values {
    std::optional<QString> language = std::nullopt;
    std::optional<QString> lcAll = std::nullopt;
    std::optional<QString> lcMessages = std::nullopt;
    std::optional<QString> lang = std::nullopt;
    std::optional<QString> screenshots = std::nullopt;
  };
  // Sets all five variables even when a test names just one; otherwise an LC_ALL from the
  // developer's shell could win over the LANG under test.
  explicit LanguageEnvironment(const Values& v) {
    set("LANGUAGE", v.language);
    set("LC_ALL", v.lcAll);
    set("LC_MESSAGES", v.lcMessages);
    set("LANG", v.lang);
    set("ORVANE_PRODUCT_HUNT_SCREENSHOTS", v.screenshots);
  }

 private:
  void set(const char* name, const std::optional<QString>& value) {
    overrides_.push_back(std::make_unique<env::ScopedOverride>(name, value));
  }
  // Holds the overrides for the lifetime of this object. They sit behind pointers, so growth of
  // the vector moves the pointers and leaves the override objects in place.
  std::vector<std::unique_ptr<env::ScopedOverride>> overrides_;
};

struct TraditionalCase {
  const char* tag;
  bool traditional;
};

class IsTraditionalChineseTest : public ::testing::TestWithParam<TraditionalCase> {};

// Runs isTraditionalChinese() on the raw tag, so case, "_" and empty subtags are handled by the
// function itself and not prepared here.
TEST_P(IsTraditionalChineseTest, ScriptWinsOverRegion) {
  EXPECT_EQ(isTraditionalChinese(QString::fromUtf8(GetParam().tag)), GetParam().traditional);
}

// "zh--Hant" passes because empty subtags are skipped, leaving zh and hant. "zht-TW" fails because
// the first subtag must equal zh as a whole, and "--" leaves no subtags at all.
INSTANTIATE_TEST_SUITE_P(
    Tags, IsTraditionalChineseTest,
    ::testing::Values(TraditionalCase{"zh-Hant-TW", true}, TraditionalCase{"zh-TW", true},
                      TraditionalCase{"zh_HK", true}, TraditionalCase{"zh-MO", true},
                      TraditionalCase{"ZH-HANT", true}, TraditionalCase{"zh--Hant", true},
                      TraditionalCase{"zh-Hant-CN", true}, TraditionalCase{"zh-Hans-HK", false},
                      TraditionalCase{"zh-Hans-TW", false}, TraditionalCase{"zh-CN", false},
                      TraditionalCase{"zh", false}, TraditionalCase{"zh-SG", false},
                      TraditionalCase{"yue-Hant", false}, TraditionalCase{"en-TW", false},
                      TraditionalCase{"zht-TW", false}, TraditionalCase{"", false},
                      TraditionalCase{"--", false}));

struct LanguageCase {
  const char* firstTag;
  AppLanguage expected;
};

class CurrentAppLanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(CurrentAppLanguageTest, FollowsTheFirstPreferredLanguage) {
  // The tag goes in through LANGUAGE, which is read first; the other four variables are unset.
  LanguageEnvironment environment({.language = QString::fromUtf8(GetParam().firstTag)});
  EXPECT_EQ(currentAppLanguage(), GetParam().expected) << GetParam().firstTag;
}

// "yue-Hant-HK" is English because the tag does not start with zh, whatever its script. The empty
// tag gives LANGUAGE no entries, so the lookup falls through to the unset locale variables and
// ends with an empty tag, which matches no prefix.
INSTANTIATE_TEST_SUITE_P(
    Tags, CurrentAppLanguageTest,
    ::testing::Values(
        LanguageCase{"ja-JP", AppLanguage::japanese}, LanguageCase{"ja_JP", AppLanguage::japanese},
        LanguageCase{"ko-KR", AppLanguage::korean}, LanguageCase{"ko", AppLanguage::korean},
        LanguageCase{"kok-IN", AppLanguage::korean},  // a prefix test, not a subtag
        LanguageCase{"zh-Hant-TW", AppLanguage::traditionalChinese},
        LanguageCase{"zh_TW", AppLanguage::traditionalChinese},
        LanguageCase{"ZH-HANT", AppLanguage::traditionalChinese},
        LanguageCase{"zh-Hans-HK", AppLanguage::simplifiedChinese},
        LanguageCase{"zh-CN", AppLanguage::simplifiedChinese},
        LanguageCase{"zh-SG", AppLanguage::simplifiedChinese},
        LanguageCase{"zh", AppLanguage::simplifiedChinese},
        LanguageCase{"en-TW", AppLanguage::english},
        LanguageCase{"yue-Hant-HK", AppLanguage::english},
        LanguageCase{"fr-FR", AppLanguage::english}, LanguageCase{"", AppLanguage::english}));

TEST(CurrentAppLanguageTest, OnlyTheFirstPreferredLanguageCounts) {
  // The first entry becomes "fr-FR", which matches no supported language. The Japanese entry
  // behind it is not tried.
  LanguageEnvironment environment({.language = QStringLiteral("fr_FR:ja_JP")});
  EXPECT_EQ(currentAppLanguage(), AppLanguage::english);
}

TEST(CurrentAppLanguageTest, NothingSetIsEnglish) {
  LanguageEnvironment environment({});
  // QString compares a null and an empty string as equal, so this accepts either.
  EXPECT_EQ(firstPreferredLanguageTag(), QString());
  EXPECT_EQ(currentAppLanguage(), AppLanguage::english);
}

// The value is compared as a whole string, so "01" and " 1" do not switch the mode on although
// they read as the number one. The language is Japanese throughout, which makes the forced English
// visible.
TEST(CurrentAppLanguageTest, ScreenshotModeNeedsExactlyOne) {
  {
    LanguageEnvironment environment(
        {.language = QStringLiteral("ja-JP"), .screenshots = QStringLiteral("1")});
    EXPECT_EQ(currentAppLanguage(), AppLanguage::english);
  }
  for (const char* value : {"true", "", "0", " 1", "1 ", "01"}) {
    LanguageEnvironment environment(
        {.language = QStringLiteral("ja-JP"), .screenshots = QString::fromLatin1(value)});
    EXPECT_EQ(currentAppLanguage(), AppLanguage::japanese) << '"' << value << '"';
  }
}

// Guards against caching: the second call must see zh_HK although the first has already answered
// Korean in the same process.
TEST(CurrentAppLanguageTest, EvaluatedAfreshOnEveryCall) {
  {
    LanguageEnvironment environment({.lang = QStringLiteral("ko_KR.UTF-8")});
    EXPECT_EQ(currentAppLanguage(), AppLanguage::korean);
  }
  LanguageEnvironment environment({.lang = QStringLiteral("zh_HK.UTF-8")});
  EXPECT_EQ(currentAppLanguage(), AppLanguage::traditionalChinese);
}

// One row for firstPreferredLanguageTag(): the variables to set and the tag expected from them,
// where an empty string stands for no preference.
struct TagCase {
  const char* name;
  LanguageEnvironment::Values environment;
  const char* expected;
};

class FirstPreferredLanguageTagTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(FirstPreferredLanguageTagTest, ReadsTheLocaleVariables) {
  LanguageEnvironment environment(GetParam().environment);
  EXPECT_EQ(firstPreferredLanguageTag(), QString::fromLatin1(GetParam().expected));
}

// In "modifierDropped" the name is cut at the dot first, which already takes "@latin" with it and
// leaves sr_RS, then "sr-RS". In "cLcAllHidesLang" LC_ALL is non-empty and therefore decides; C
// yields an empty tag, and LANG is not consulted.
INSTANTIATE_TEST_SUITE_P(
    Variables, FirstPreferredLanguageTagTest,
    ::testing::Values(
        TagCase{"langWithCodeset", {.lang = "ja_JP.UTF-8"}, "ja-JP"},
        TagCase{"modifierDropped", {.lang = "sr_RS.UTF-8@latin"}, "sr-RS"},
        TagCase{"modifierWithoutCodeset", {.lang = "de_DE@euro"}, "de-DE"},
        TagCase{"bareLanguage", {.lang = "ko"}, "ko"},
        TagCase{"languageListFirstEntry",
                {.language = "zh_TW:zh_CN:en", .lang = "ja_JP.UTF-8"},
                "zh-TW"},
        TagCase{"languageListEmptyEntriesSkipped", {.language = ":ko_KR"}, "ko-KR"},
        TagCase{"emptyLanguageFallsThrough", {.language = "", .lang = "ja_JP.UTF-8"}, "ja-JP"},
        TagCase{"lcAllBeatsLang", {.lcAll = "ko_KR.UTF-8", .lang = "ja_JP.UTF-8"}, "ko-KR"},
        TagCase{
            "lcMessagesBeatsLang", {.lcMessages = "zh_CN.UTF-8", .lang = "ja_JP.UTF-8"}, "zh-CN"},
        TagCase{
            "lcAllBeatsLcMessages", {.lcAll = "fr_FR.UTF-8", .lcMessages = "ja_JP.UTF-8"}, "fr-FR"},
        TagCase{"emptyLcAllIgnored", {.lcAll = "", .lang = "ja_JP.UTF-8"}, "ja-JP"},
        TagCase{"cLocaleIsNoPreference", {.lang = "C"}, ""},
        TagCase{"cUtf8IsNoPreference", {.lang = "C.UTF-8"}, ""},
        TagCase{"posixIsNoPreference", {.lang = "POSIX"}, ""},
        TagCase{"cLcAllHidesLang", {.lcAll = "C", .lang = "ja_JP.UTF-8"}, ""}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace orvane
