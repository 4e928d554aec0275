/*
 * Exercises the checker in two settings. The plain tests use the shared instance and need the
 * en_US dictionary in the system folder; they also share its loaded dictionaries and its tag
 * counter. The fixture tests at the end fill a temporary folder with dictionary files and give it
 * to a checker of their own, which lets them control which files exist and how they are encoded.
 */
#include "platform/spelling/hunspell_spell_checker.h"

#include <gtest/gtest.h>

#include <QFile>

#include "support/qt_printing.h"
#include "support/temp_dir.h"

namespace orvane::platform {
namespace {

const QString kEnglish = QStringLiteral("en_US");

TEST(HunspellSpellCheckerTest, ListsTheInstalledEnglishDictionary) {
  EXPECT_TRUE(HunspellSpellChecker::shared().availableLanguages().contains(kEnglish));
}

TEST(HunspellSpellCheckerTest, FindsTheMisspelledWordAndGuessesTheCorrection) {
  HunspellSpellChecker& checker = HunspellSpellChecker::shared();
  const qint64 tag = checker.uniqueSpellDocumentTag();
  const QString text = QStringLiteral("This sentense is wrong");

  const std::optional<SpellingRange> range = checker.checkSpelling(text, 0, kEnglish, tag);
  ASSERT_TRUE(range.has_value());
  // "This " takes units 0 to 4, so the word starts at 5 and ends before 13.
  EXPECT_EQ(*range, (SpellingRange{.location = 5, .length = 8}));
  EXPECT_TRUE(checker.guesses(text, *range, kEnglish, tag).contains(QStringLiteral("sentence")));
}

TEST(HunspellSpellCheckerTest, DoesNotWrapAroundFromAPositionPastTheMisspelling) {
  HunspellSpellChecker& checker = HunspellSpellChecker::shared();
  const qint64 tag = checker.uniqueSpellDocumentTag();
  const QString text = QStringLiteral("This sentense is wrong");

  // 13 is the first unit past the word and 6 lies inside it. A word counts only when it starts at
  // or after the position, so 5 is the last position that finds it.
  EXPECT_EQ(checker.checkSpelling(text, 13, kEnglish, tag), std::nullopt);
  EXPECT_EQ(checker.checkSpelling(text, 6, kEnglish, tag), std::nullopt);
  EXPECT_EQ(checker.checkSpelling(text, 5, kEnglish, tag),
            (SpellingRange{.location = 5, .length = 8}));
}

TEST(HunspellSpellCheckerTest, CorrectTextHasNoMisspelling) {
  HunspellSpellChecker& checker = HunspellSpellChecker::shared();
  const qint64 tag = checker.uniqueSpellDocumentTag();

  EXPECT_EQ(
      checker.checkSpelling(QStringLiteral("It's a good sentence, isn't it?"), 0, kEnglish, tag),
      std::nullopt);
}

TEST(HunspellSpellCheckerTest, AnUnknownLanguageFindsNothingAndGuessesNothing) {
  HunspellSpellChecker& checker = HunspellSpellChecker::shared();
  const qint64 tag = checker.uniqueSpellDocumentTag();
  const QString text = QStringLiteral("This sentense is wrong");

  EXPECT_EQ(checker.checkSpelling(text, 0, QStringLiteral("xx_XX"), tag), std::nullopt);
  // Joined to the system folder, this name would lead back to the real en_US files and "sentense"
  // would be found; the refusal of names with a slash is what gives nullopt.
  EXPECT_EQ(checker.checkSpelling(text, 0, QStringLiteral("../hunspell/en_US"), tag), std::nullopt);
  EXPECT_TRUE(
      checker.guesses(text, {.location = 5, .length = 8}, QStringLiteral("xx_XX"), tag).isEmpty());
}

TEST(HunspellSpellCheckerTest, PositionsCountUtf16UnitsAfterNonAsciiText) {
  HunspellSpellChecker& checker = HunspellSpellChecker::shared();
  const qint64 tag = checker.uniqueSpellDocumentTag();
  // "€" and "—" take one UTF-16 unit and three UTF-8 bytes; the emoji takes two units.
  const QString text = QStringLiteral("5 € — \U0001F600 sentense");

  const std::optional<SpellingRange> range = checker.checkSpelling(text, 0, kEnglish, tag);
  ASSERT_TRUE(range.has_value());
  // Before the word come the digit, two signs, the emoji at units 6 and 7, and four spaces: 9
  // units in all. The "5" is a run of its own, passed over because it holds a digit.
  EXPECT_EQ(*range, (SpellingRange{.location = 9, .length = 8}));
  EXPECT_EQ(text.mid(range->location, range->length), QStringLiteral("sentense"));
  EXPECT_TRUE(checker.guesses(text, *range, kEnglish, tag).contains(QStringLiteral("sentence")));
}

TEST(HunspellSpellCheckerTest, ANonAsciiWordIsCheckedAndGuessedThroughTheDictionaryEncoding) {
  HunspellSpellChecker& checker = HunspellSpellChecker::shared();
  const qint64 tag = checker.uniqueSpellDocumentTag();
  // The American dictionary spells it without the accent.
  const QString text = QStringLiteral("a café");

  const std::optional<SpellingRange> range = checker.checkSpelling(text, 0, kEnglish, tag);
  ASSERT_TRUE(range.has_value());
  // Length 4 counts "é" as one unit, though it takes two bytes in UTF-8.
  EXPECT_EQ(*range, (SpellingRange{.location = 2, .length = 4}));
  EXPECT_TRUE(checker.guesses(text, *range, kEnglish, tag).contains(QStringLiteral("cafe")));
}

TEST(HunspellSpellCheckerTest, TheTypographicApostropheIsTheDictionarysOwn) {
  HunspellSpellChecker& checker = HunspellSpellChecker::shared();
  const qint64 tag = checker.uniqueSpellDocumentTag();

  // Two steps are needed here: wordRanges() accepts U+2019 inside a word, and encode() turns it
  // into the plain apostrophe before the lookup.
  EXPECT_EQ(
      checker.checkSpelling(QStringLiteral("It\u2019s fine, isn\u2019t it"), 0, kEnglish, tag),
      std::nullopt);
}

TEST(HunspellSpellCheckerTest, WordsWithDigitsAreNotChecked) {
  HunspellSpellChecker& checker = HunspellSpellChecker::shared();
  const qint64 tag = checker.uniqueSpellDocumentTag();

  EXPECT_EQ(checker.checkSpelling(QStringLiteral("abc123 is fine"), 0, kEnglish, tag),
            std::nullopt);
}

TEST(HunspellSpellCheckerTest, TagsAreUnique) {
  HunspellSpellChecker& checker = HunspellSpellChecker::shared();
  const qint64 first = checker.uniqueSpellDocumentTag();
  // Only inequality is checked, because other tests in the process may have advanced the shared
  // counter already.
  EXPECT_NE(checker.uniqueSpellDocumentTag(), first);
}

class HunspellDictionaryFolderTest : public test::TempDirTest {};

TEST_F(HunspellDictionaryFolderTest, OnlyCompletePairsAreLanguages) {
  ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/hunspell/en_US.aff"),
                          path(QStringLiteral("en_US.aff"))));
  ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/hunspell/en_US.dic"),
                          path(QStringLiteral("en_US.dic"))));
  ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/hunspell/en_US.aff"),
                          path(QStringLiteral("de_DE.aff"))));
  HunspellSpellChecker checker(path());

  EXPECT_EQ(checker.availableLanguages(), QStringList{kEnglish});
  // dictionary() finds no de_DE.dic and answers null, so even a misspelled word yields nullopt.
  EXPECT_EQ(checker.checkSpelling(QStringLiteral("sentense"), 0, QStringLiteral("de_DE"),
                                  checker.uniqueSpellDocumentTag()),
            std::nullopt);
}

TEST_F(HunspellDictionaryFolderTest, ALatin1DictionaryIsReadAndAnsweredInUnicode) {
  // The byte E9 is "é" in Latin-1. TRY lists the letters Hunspell tries when it makes suggestions.
  writeFile(QStringLiteral("fr_XX.aff"), QByteArray("SET ISO8859-1\nTRY aefc\xe9\n"));
  // The first line gives the number of entries, here 2: "café" and "un".
  writeFile(QStringLiteral("fr_XX.dic"), QByteArray("2\ncaf\xe9\nun\n"));
  HunspellSpellChecker checker(path());
  const qint64 tag = checker.uniqueSpellDocumentTag();
  const QString language = QStringLiteral("fr_XX");

  // This holds only if ISO8859-1 was mapped to a name Qt knows and "é" reached Hunspell as the
  // single byte E9.
  EXPECT_EQ(checker.checkSpelling(QStringLiteral("café"), 0, language, tag), std::nullopt);
  const QString text = QStringLiteral("un cafe");
  const std::optional<SpellingRange> range = checker.checkSpelling(text, 0, language, tag);
  ASSERT_TRUE(range.has_value());
  EXPECT_EQ(*range, (SpellingRange{.location = 3, .length = 4}));
  EXPECT_EQ(checker.guesses(text, *range, language, tag), QStringList{QStringLiteral("café")});
}

}  // namespace
}  // namespace orvane::platform
