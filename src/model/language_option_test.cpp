/*
 * Tests the list of offered languages and the rules built on it. Plain tests fix the list's order,
 * locales, equality and hashing; parameterised suites run tables of tags, preferences and
 * interface languages through matching(), preferredTarget() and displayName(). Two helpers serve
 * them: one reduces options to their ids for readable comparisons, the other finds the option for
 * a literal id.
 */
#include "model/language_option.h"

#include <gtest/gtest.h>

#include <QSet>

#include "support/ui_language.h"

namespace orvane {
namespace {

QStringList ids(const QList<LanguageOption>& options) {
  QStringList out;
  for (const LanguageOption& option : options) out.append(option.id);
  return out;
}

const LanguageOption& byId(const char* id) {
  for (const LanguageOption& option : LanguageOption::all()) {
    if (option.id == QLatin1String(id)) return option;
  }
  // Records a failure but still returns a valid option, since the function has to return a
  // reference; the test goes on and ends as failed.
  ADD_FAILURE() << "no option " << id;
  return LanguageOption::english();
}

TEST(LanguageOptionTest, TheEightOfferedLanguagesInPickerOrder) {
  EXPECT_EQ(ids(LanguageOption::all()),
            (QStringList{"en-US", "ko-KR", "ja-JP", "zh-CN", "zh-TW", "es-ES", "fr-FR", "de-DE"}));
  QStringList titles;
  for (const LanguageOption& option : LanguageOption::all()) titles.append(option.title);
  EXPECT_EQ(titles, (QStringList{"English", "Korean", "Japanese", "Chinese Simplified",
                                 "Chinese Traditional", "Spanish", "French", "German"}));
  // These accessors go by position in the list, so a reordering that missed them would show here.
  EXPECT_EQ(LanguageOption::english(), LanguageOption::all()[0]);
  EXPECT_EQ(LanguageOption::korean(), LanguageOption::all()[1]);
}

TEST(LanguageOptionTest, LocaleIsMadeFromTheId) {
  EXPECT_EQ(byId("ja-JP").locale.language(), QLocale::Japanese);
  EXPECT_EQ(byId("zh-TW").locale.territory(), QLocale::Taiwan);
  EXPECT_EQ(byId("de-DE").locale.territory(), QLocale::Germany);
}

TEST(LanguageOptionTest, EqualityAndHashCoverAllFields) {
  LanguageOption copy = byId("fr-FR");
  EXPECT_EQ(copy, byId("fr-FR"));
  EXPECT_EQ(qHash(copy), qHash(byId("fr-FR")));
  // Changes the title alone; id and locale still agree with the original, so the inequality below
  // shows that the title takes part in the comparison.
  copy.title = QStringLiteral("Français");
  EXPECT_NE(copy, byId("fr-FR"));
  QSet<LanguageOption> set(LanguageOption::all().begin(), LanguageOption::all().end());
  // All eight options have to differ, or the set would hold fewer.
  EXPECT_EQ(set.size(), 8);
  EXPECT_TRUE(set.contains(byId("es-ES")));
  EXPECT_FALSE(set.contains(copy));
}

struct MatchCase {
  const char* tag;
  const char* expectedId;  // nullptr: no option
};

class LanguageOptionMatchingTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(LanguageOptionMatchingTest, MatchesSystemTags) {
  const auto option = LanguageOption::matching(QString::fromLatin1(GetParam().tag));
  if (GetParam().expectedId) {
    // Must be an ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(option.has_value()) << GetParam().tag;
    EXPECT_EQ(option->id, QLatin1String(GetParam().expectedId)) << GetParam().tag;
  } else {
    // The message is evaluated only when the expectation fails, and then the option holds a value,
    // so reading its id here is valid.
    EXPECT_FALSE(option.has_value()) << GetParam().tag << " gave " << qPrintable(option->id);
  }
}

// Chinese rows show script winning over region: "zh-Hans-TW" is Simplified in spite of TW, while
// "zh-HK" and "zh-MO" name no script and count as Traditional. "es-419" and "de-AT" have no exact
// option and reach theirs through the language prefix. "kok-IN" must not be taken for Korean,
// whose code is just its first two letters.
INSTANTIATE_TEST_SUITE_P(
    Tags, LanguageOptionMatchingTest,
    ::testing::Values(
        MatchCase{"ja_JP", "ja-JP"}, MatchCase{"JA-jp", "ja-JP"}, MatchCase{"ja", "ja-JP"},
        MatchCase{"zh-Hant-HK", "zh-TW"}, MatchCase{"zh_TW", "zh-TW"}, MatchCase{"zh-MO", "zh-TW"},
        MatchCase{"zh", "zh-CN"}, MatchCase{"zh-Hans-TW", "zh-CN"}, MatchCase{"zh-SG", "zh-CN"},
        MatchCase{"zh-HK", "zh-TW"}, MatchCase{"en-GB", "en-US"}, MatchCase{"en", "en-US"},
        MatchCase{"es-419", "es-ES"}, MatchCase{"fr_CA", "fr-FR"}, MatchCase{"de-AT", "de-DE"},
        MatchCase{"ko_KR", "ko-KR"}, MatchCase{"-ko-", "ko-KR"},  // empty pieces are skipped
        MatchCase{"pt-PT", nullptr}, MatchCase{"pt-BR", nullptr}, MatchCase{"it", nullptr},
        MatchCase{"", nullptr}, MatchCase{"-", nullptr},
        MatchCase{"e", nullptr},  // a prefix of "en" is not a language
        MatchCase{"kok-IN", nullptr}));

struct TargetCase {
  const char* source;
  // System tags in order of preference, in either separator style; they need not be offered
  // languages.
  QStringList preferred;
  const char* expectedId;
};

class PreferredTargetTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(PreferredTargetTest, FirstOfferedPreferredLanguageOtherThanTheSource) {
  EXPECT_EQ(LanguageOption::preferredTarget(byId(GetParam().source), GetParam().preferred).id,
            QLatin1String(GetParam().expectedId));
}

// In the en-US row "pt-BR" and "it" match nothing, "en-GB" matches the source itself, and "de_CH"
// is the first to give another option, de-DE. In the last row "zh" resolves to the source zh-CN
// and "pt" to nothing, so the fallback applies, and for a Simplified source that is English.
// "zh-HK" after "zh-Hans-SG" shows that the other Chinese variant is a valid target.
INSTANTIATE_TEST_SUITE_P(
    Preferences, PreferredTargetTest,
    ::testing::Values(TargetCase{"ja-JP", {"ja-JP", "ko-KR"}, "ko-KR"},
                      TargetCase{"ja-JP", {"ja-JP"}, "zh-CN"}, TargetCase{"zh-CN", {}, "en-US"},
                      TargetCase{"ja-JP", {}, "zh-CN"},
                      TargetCase{"en-US", {"pt-BR", "it", "en-GB", "de_CH"}, "de-DE"},
                      TargetCase{"zh-CN", {"zh-Hans-SG", "zh-HK"}, "zh-TW"},
                      TargetCase{"zh-TW", {"zh_TW", "pt"}, "zh-CN"},
                      TargetCase{"zh-CN", {"zh", "pt"}, "en-US"}));

TEST(AutoDetectionCandidatesTest, NeverTheTargetAndOneChineseVariant) {
  // The source has no Chinese variant of its own, which selects zh-CN, and zh-CN is the target, so
  // neither variant is left. The source ja-JP itself remains a candidate.
  EXPECT_EQ(ids(LanguageOption::autoDetectionCandidates(byId("ja-JP"), byId("zh-CN"))),
            (QStringList{"en-US", "ko-KR", "ja-JP", "es-ES", "fr-FR", "de-DE"}));
  // A Traditional source keeps zh-TW in place of zh-CN.
  EXPECT_EQ(ids(LanguageOption::autoDetectionCandidates(byId("zh-TW"), byId("en-US"))),
            (QStringList{"ko-KR", "ja-JP", "zh-TW", "es-ES", "fr-FR", "de-DE"}));
  EXPECT_EQ(ids(LanguageOption::autoDetectionCandidates(byId("en-US"), byId("ja-JP"))),
            (QStringList{"en-US", "ko-KR", "zh-CN", "es-ES", "fr-FR", "de-DE"}));

  // Runs all 64 pairs, including those where source and target are the same, and checks the two
  // rules that hold whatever the pair.
  for (const LanguageOption& source : LanguageOption::all()) {
    for (const LanguageOption& target : LanguageOption::all()) {
      const QStringList candidates = ids(LanguageOption::autoDetectionCandidates(source, target));
      EXPECT_FALSE(candidates.contains(target.id));
      EXPECT_FALSE(candidates.contains("zh-CN") && candidates.contains("zh-TW"));
    }
  }
}

struct NameCase {
  const char* uiTag;
  const char* id;
  const char16_t* expected;
};

class DisplayNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(DisplayNameTest, NamesTheEightLanguagesInTheInterfaceLanguage) {
  // Has to stay in scope until displayName() has picked its text.
  const test::UiLanguage language(GetParam().uiTag);
  EXPECT_EQ(
      LanguageOption::displayName(QString::fromLatin1(GetParam().id), QStringLiteral("Fallback")),
      QString::fromUtf16(GetParam().expected));
}

// The zh-TW rows expect 繁體中文 and 韓語, while the name table lists only 繁体中文 and 韩语, so they also
// cover the conversion to Traditional characters. The fallback is returned as given, in any
// interface language.
INSTANTIATE_TEST_SUITE_P(
    Names, DisplayNameTest,
    ::testing::Values(NameCase{"en-US", "ja-JP", u"Japanese"},
                      NameCase{"ko-KR", "zh-CN", u"중국어 간체"},
                      NameCase{"ja-JP", "zh-TW", u"繁体字中国語"},
                      NameCase{"ja-JP", "ko-KR", u"韓国語"}, NameCase{"zh-CN", "de-DE", u"德语"},
                      NameCase{"zh-CN", "zh-TW", u"繁体中文"},
                      NameCase{"zh-TW", "zh-TW", u"繁體中文"}, NameCase{"zh-TW", "ko-KR", u"韓語"},
                      NameCase{"zh-CN", "pt-BR", u"Fallback"},  // not offered: the fallback
                      NameCase{"zh-TW", "pt-PT", u"Fallback"},
                      NameCase{"zh-CN", "ja-jp", u"Fallback"}));  // ids are exact

// The sample card's sentences: one per offered language, the same in every interface language;
// anything else, even a near miss, reads in English.
TEST(SampleSentenceTest, OneSentencePerOfferedLanguageAndEnglishOtherwise) {
  // Korean is set for the whole test, and none of the sentences expected below is Korean, so a
  // sentence that followed the interface language would be noticed.
  const test::UiLanguage korean("ko-KR");
  EXPECT_EQ(LanguageOption::sampleSentence(QStringLiteral("en-US")),
            QStringLiteral("Could you briefly introduce yourself?"));
  EXPECT_EQ(LanguageOption::sampleSentence(QStringLiteral("ja-JP")),
            QStringLiteral("簡単に自己紹介をお願いします。"));
  EXPECT_EQ(LanguageOption::sampleSentence(QStringLiteral("zh-TW")),
            QStringLiteral("請你做一個簡單的自我介紹。"));
  EXPECT_EQ(LanguageOption::sampleSentence(QStringLiteral("fr-FR")),
            QStringLiteral("Pouvez-vous vous présenter brièvement ?"));
  QSet<QString> distinct;
  for (const LanguageOption& option : LanguageOption::all()) {
    distinct.insert(LanguageOption::sampleSentence(option.id));
  }
  // An option without a sentence of its own would fall back to the English one and make the set
  // smaller than the list.
  EXPECT_EQ(distinct.size(), LanguageOption::all().size());
  // Unlike matching(), this lookup takes exact ids only: "ja-jp" and "ja" would both match
  // Japanese there but read in English here.
  for (const char* unknown : {"pt-PT", "ja-jp", "", "ja"}) {
    EXPECT_EQ(LanguageOption::sampleSentence(QString::fromLatin1(unknown)),
              QStringLiteral("Could you briefly introduce yourself?"))
        << unknown;
  }
}

}  // namespace
}  // namespace orvane
