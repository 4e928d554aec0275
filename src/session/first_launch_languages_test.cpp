/*
 * Runs the first-launch choices against made-up machines. Each Case describes a machine by plain
 * tags, which the parameterised test turns into a LanguageMachine; the default pair it passes is
 * the same for all of them, Japanese to Simplified Chinese. The tier rule and the reduction of
 * locale tags have tests of their own below.
 */
#include "session/first_launch_languages.h"

#include <gtest/gtest.h>

#include <QSet>

#include "support/qt_printing.h"

namespace orvane {
namespace {

// ADD_FAILURE() does not end the test, so a misspelt id is reported and English stands in to let
// the caller go on.
LanguageOption language(const char* id) {
  for (const LanguageOption& option : LanguageOption::all()) {
    if (option.id == QLatin1String(id)) return option;
  }
  ADD_FAILURE() << id;
  return LanguageOption::english();
}

struct Case {
  const char* name;
  QStringList recognised;
  // "en-US>es-ES": the installed pairs.
  QStringList pairs;
  QStringList preferred;
  // nullopt where the recogniser offers no usable language and the caller's defaults stay.
  std::optional<FirstLaunchLanguages> expected;
};

class FirstLaunchLanguagesTest : public ::testing::TestWithParam<Case> {};

TEST_P(FirstLaunchLanguagesTest, ChoosesAPairThisMachineCanStart) {
  const Case& c = GetParam();
  const QSet<QString> pairs(c.pairs.begin(), c.pairs.end());
  const LanguageMachine machine{
      .recognised = recognisedLanguages(c.recognised),
      .translates =
          [&pairs](const LanguageOption& source, const LanguageOption& target) {
            // Builds the same "source>target" text that the case lists, so direction counts:
            // "es-ES>en-US" does not make English translatable to Spanish.
            return pairs.contains(source.id + u'>' + target.id);
          },
      .preferredLanguages = c.preferred,
  };
  EXPECT_EQ(chooseFirstLaunchLanguages(language("ja-JP"), language("zh-CN"), machine), c.expected);
}

// The cases walk down the order of choice. With "ko-KR" and "de-AT" preferred, Korean has no pair
// and the Austrian tag matches German, so German wins. With only "ko-KR" preferred, neither it nor
// the default Chinese is translated, and all() reaches Spanish before French although the case
// lists French first. The last argument makes each name part of the test's name, so names must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Machines, FirstLaunchLanguagesTest,
    ::testing::Values(
        // The default pair where the machine has it.
        Case{"DefaultPairWhereInstalled",
             {"ja-JP", "en-US"},
             {"ja-JP>zh-CN", "ja-JP>en-US"},
             {"de-DE"},
             FirstLaunchLanguages{language("ja-JP"), language("zh-CN")}},
        // This test machine: English pocketsphinx and Apertium English-Spanish.
        Case{"EnglishRecogniserAndSpanishPair",
             {"en-US"},
             {"en-US>es-ES", "es-ES>en-US"},
             {"en-US", "en"},
             FirstLaunchLanguages{language("en-US"), language("es-ES")}},
        Case{"ThePreferredLanguageWhereTranslated",
             {"en_US"},
             {"en-US>es-ES", "en-US>fr-FR"},
             {"fr_FR", "es"},
             FirstLaunchLanguages{language("en-US"), language("fr-FR")}},
        Case{"APreferredLanguageNotTranslatedIsPassedOver",
             {"en-US"},
             {"en-US>es-ES", "en-US>de-DE"},
             {"ko-KR", "de-AT"},
             FirstLaunchLanguages{language("en-US"), language("de-DE")}},
        Case{"TheFirstInstalledPairInPickerOrder",
             {"en-US"},
             {"en-US>fr-FR", "en-US>es-ES"},
             {"ko-KR"},
             FirstLaunchLanguages{language("en-US"), language("es-ES")}},
        Case{"NoInstalledPairTranscribesOnly",
             {"en-US"},
             {"es-ES>en-US"},
             {"ja-JP"},
             FirstLaunchLanguages{language("en-US"), language("en-US"), true}},
        Case{"NoRecogniserKeepsTheDefaults", {}, {"en-US>es-ES"}, {"en-US"}, std::nullopt},
        Case{"AnUnofferedRecogniserLanguageCountsAsNothing",
             {"ru-RU"},
             {"ru-RU>en-US"},
             {"en-US"},
             std::nullopt}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// On the device where it translates and no account would use the cloud; else the cloud's tier.
TEST(FirstLaunchTranslationTierTest, TheTierUnderWhichThePairTranslatesHere) {
  struct Row {
    bool deviceTranslates;
    bool signedIn;
    TranslationTier configured;
    TranslationTier expected;
  };
  // Only the rows with a translating device and no account change tier; in the other four the
  // configured tier comes back untouched.
  for (const Row& row : {Row{true, false, TranslationTier::high, TranslationTier::ultra},
                         Row{true, false, TranslationTier::max, TranslationTier::ultra},
                         Row{true, true, TranslationTier::high, TranslationTier::high},
                         Row{true, true, TranslationTier::mid, TranslationTier::mid},
                         Row{false, false, TranslationTier::high, TranslationTier::high},
                         Row{false, true, TranslationTier::max, TranslationTier::max}}) {
    EXPECT_EQ(firstLaunchTranslationTier(row.deviceTranslates, row.signedIn, row.configured),
              row.expected)
        << row.deviceTranslates << row.signedIn << toRaw(row.configured).toStdString();
  }
}

TEST(RecognisedLanguagesTest, OfferedLanguagesInPickerOrderOnce) {
  // "xx" matches nothing, the two English tags yield one entry, and "zh-HK" falls to Traditional
  // Chinese, which the pickers list before Spanish.
  EXPECT_EQ(recognisedLanguages({"es_ES", "xx", "en-US", "en-GB", "zh-HK"}),
            (QList<LanguageOption>{language("en-US"), language("zh-TW"), language("es-ES")}));
}

}  // namespace
}  // namespace orvane
