/*
 * Checks the settings rules by calling them with plain values and comparing whole results, so
 * order and count are tested along with content. Tests that compare interface wording first create
 * a UiLanguage object for the language they expect. Small helpers turn UTF-8 literals into QString
 * and language options into their ids.
 */
#include "ui/settings/simple_settings_rules.h"

#include <gtest/gtest.h>

#include "support/ui_language.h"

namespace orvane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// Comparing ids in sequence checks the order of the options as well as which ones are there.
QStringList ids(const QList<LanguageOption>& options) {
  QStringList out;
  for (const LanguageOption& option : options) out.append(option.id);
  return out;
}

// An unknown id yields English and does not fail here, so a misspelt id only shows up in the
// expectation that uses the result.
const LanguageOption& byId(const char* id) {
  for (const LanguageOption& option : LanguageOption::all()) {
    if (option.id == QLatin1String(id)) return option;
  }
  return LanguageOption::english();
}

// The expected state lists the locked notice, then the source, then the target.
struct PickerCase {
  bool running;
  IntelligenceModel model;
  LanguagePickerState expected;
};

TEST(LanguagePickerStateTest, RunningLocksBothTranscriptionOnlyTheTarget) {
  // Both session states are crossed with both models; the last two rows agree because a running
  // session leaves the model no say.
  const PickerCase cases[] = {
      {false, IntelligenceModel::onDeviceTranslation, {false, true, true}},
      {false, IntelligenceModel::transcriptionOnly, {false, true, false}},
      {true, IntelligenceModel::onDeviceTranslation, {true, false, false}},
      {true, IntelligenceModel::transcriptionOnly, {true, false, false}},
  };
  for (const PickerCase& c : cases) {
    EXPECT_EQ(languagePickerState(c.running, c.model), c.expected)
        << c.running << " " << toRaw(c.model).toStdString();
  }
}

TEST(LanguageChoicesTest, TheTargetListNeverHoldsTheSource) {
  EXPECT_EQ(ids(sourceLanguageChoices()),
            (QStringList{"en-US", "ko-KR", "ja-JP", "zh-CN", "zh-TW", "es-ES", "fr-FR", "de-DE"}));
  for (const LanguageOption& source : LanguageOption::all()) {
    const QList<LanguageOption> targets = targetLanguageChoices(source);
    // Eight languages less the source make seven. Together with the next check this proves that
    // the source went and nothing else did.
    EXPECT_EQ(targets.size(), 7) << source.id.toStdString();
    EXPECT_FALSE(targets.contains(source)) << source.id.toStdString();
  }
  // A source from the middle of the list leaves no gap and does not reorder its neighbours.
  EXPECT_EQ(ids(targetLanguageChoices(byId("ja-JP"))),
            (QStringList{"en-US", "ko-KR", "zh-CN", "zh-TW", "es-ES", "fr-FR", "de-DE"}));
}

TEST(CommittedOneLineTest, TrimmedCutToThreeHundredSixtyAndNothingWhenEqual) {
  EXPECT_EQ(committedOneLine(u8("  学生です \n"), u8("学生です")), std::nullopt)
      << "spaces around an unchanged introduction store nothing";
  EXPECT_EQ(committedOneLine(u8("新卒、営業志望"), u8("学生です")), u8("新卒、営業志望"));
  // The result holds an empty string, which differs from nullopt: the old introduction is to be
  // replaced by nothing.
  EXPECT_EQ(committedOneLine(u8(" \n\t "), u8("学生です")), QString()) << "only blanks clear it";
  // Empty typed over empty is unchanged, so there is nothing to store.
  EXPECT_EQ(committedOneLine(QString(), QString()), std::nullopt);

  // This letter is one UTF-16 unit and one character, so size() can be compared with the limit
  // directly.
  const QString long500 = QString(500, QChar(u'あ'));
  const std::optional<QString> cut = committedOneLine(long500, QString());
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->size(), 360);
  EXPECT_EQ(committedOneLine(long500, *cut), QString(360, QChar(u'あ')))
      << "committing the same long text again writes the same cut value";
  // Characters as a reader counts them: an emoji family is one.
  const QString family = u8("👨‍👩‍👧");
  QString emoji;
  for (int i = 0; i < 400; ++i) emoji += family;
  // Each family takes 8 UTF-16 units, three emoji of two and two joiners, so 3200 units are cut to
  // 2880. A cut by units would stop at 360, after only 45 families.
  EXPECT_EQ(committedOneLine(emoji, QString())->size(), 360 * family.size());
}

TEST(ResumeSummaryTextTest, NoResumeOrItsCharacterCount) {
  const test::UiLanguage english("en-US");
  EXPECT_EQ(resumeSummaryText(QString()),
            u8("No résumé yet. Upload one and answers will sound more like you."));
  // Two kanji and one emoji family make three characters, though the string holds ten UTF-16
  // units.
  EXPECT_EQ(resumeSummaryText(u8("経歴👨‍👩‍👧")),
            u8("Résumé added (3 characters). Answers will use it."));
  // What the guide's Basics and Weaknesses boxes leave in the background is not a résumé.
  EXPECT_EQ(resumeSummaryText(u8("【基本情報】東京大学 工学部 2025年卒\n【弱み】心配性")),
            u8("No résumé yet. Upload one and answers will sound more like you."));
  EXPECT_EQ(resumeSummaryText(u8("【基本情報】東京大学\n\n経歴👨‍👩‍👧")),
            u8("Résumé added (3 characters). Answers will use it."))
      << "only the résumé after the typed lines is counted";
}

TEST(JapaneseLevelEntriesTest, SixEntriesNOneFirstAndNotSureLast) {
  const test::UiLanguage japanese("ja-JP");
  const QList<JapaneseLevelEntry> entries = japaneseLevelEntries();
  ASSERT_EQ(entries.size(), 6);
  EXPECT_EQ(entries.first(), (JapaneseLevelEntry{JapaneseLevel::n1, QStringLiteral("N1")}));
  // N1 at index 0 and N5 at index 4 leave index 5, the last of six, for the not-sure entry.
  EXPECT_EQ(entries[4], (JapaneseLevelEntry{JapaneseLevel::n5, QStringLiteral("N5")}));
  EXPECT_EQ(entries.last().level, JapaneseLevel::unsure);
  EXPECT_EQ(entries.last().label, UIText::jlptNotTakenOrUnsure());
}

TEST(StoredJapaneseLevelTest, NTwoWithoutAReadableStoredLevel) {
  EXPECT_EQ(storedJapaneseLevel(std::nullopt), JapaneseLevel::n2);
  // Reading is case-sensitive: "n4" is not recognised and falls back to N2, while "N4" is read as
  // it stands.
  EXPECT_EQ(storedJapaneseLevel(QStringLiteral("n4")), JapaneseLevel::n2);
  EXPECT_EQ(storedJapaneseLevel(QStringLiteral("N4")), JapaneseLevel::n4);
  // "none" is a readable stored value of its own and must not be treated like a missing one, which
  // would give N2.
  EXPECT_EQ(storedJapaneseLevel(QStringLiteral("none")), JapaneseLevel::unsure);
}

TEST(ResumeFileNameFiltersTest, EveryKindAtOnceFirstThenEachKindInOrder) {
  const QStringList filters = resumeFileNameFilters();
  // Six kinds plus the combined filter in front.
  ASSERT_EQ(filters.size(), 7);
  for (const char* pattern :
       {"*.pdf", "*.png", "*.jpg", "*.txt", "*.rtf", "*.docx", "*.doc", "*.md", "*.DOCX"}) {
    // Splitting at spaces compares whole patterns; a plain substring search would find "*.doc"
    // inside "*.docx" and prove nothing.
    EXPECT_TRUE(filters.first().split(QLatin1Char(' ')).contains(QLatin1String(pattern)))
        << pattern;
  }
  EXPECT_TRUE(filters[1].startsWith(QLatin1String("PDF (")));
  // The combined filter takes index 0, so index 5 is the fifth kind, the Word one.
  EXPECT_TRUE(filters[5].contains(QLatin1String("*.docx *.doc")));
  EXPECT_FALSE(filters.first().contains(QLatin1String("*.xlsx")));
}

TEST(RecommendedPlacementTest, TheNotchOnlyWithANotchedScreen) {
  EXPECT_EQ(recommendedPlacement(true), AnswerDisplayMode::notch);
  EXPECT_EQ(recommendedPlacement(false), AnswerDisplayMode::window);
}

}  // namespace
}  // namespace orvane
