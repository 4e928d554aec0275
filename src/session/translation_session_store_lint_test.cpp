/*
 * Checks how the lint rewrites a line and when a quiet current line is settled. The lint and
 * spelling tests mostly go through a store whose spell checker knows just the languages and
 * misspellings a test gives it; one test uses the installed Hunspell dictionary instead. The
 * settling tests feed recognized text to a running store, move the clock by hand, and read back
 * the line, its revision and the committed text. Order matters there: silence is measured from the
 * last recognized text, so the clock has to advance between that text and the call that may
 * schedule the settling.
 */
#include "model/text/ui_text_capture.h"
#include "platform/spelling/hunspell_spell_checker.h"
#include "session/transcript_lint.h"
#include "session/translation_session_store_caption_fixture.h"
#include "support/qt_printing.h"

namespace orvane::test {
namespace {

using namespace Qt::StringLiterals;

class TranscriptLintTest : public CaptionRoadTest {};

struct LintRow {
  const char* line;
  const char* linted;
};

class TranscriptLintRowsTest : public CaptionRoadTest,
                               public ::testing::WithParamInterface<LintRow> {};

// French has no dictionary here and no capitalisation: only the patterns act.
TEST_P(TranscriptLintRowsTest, ThePatternsCleanUpOneLine) {
  TranslationSessionStore& s = makeStore();
  EXPECT_EQ(s.lintTranscriptLine(QString::fromUtf8(GetParam().line), language("fr-FR")),
            QString::fromUtf8(GetParam().linted));
}

// In "oui,et non" the comma touches a word, so it is kept and gains a space; in "bonjour , , le
// monde" the commas follow whitespace and go. The full-width comma inside "你好，世界" is neither stray
// nor spaced, and "、" is in none of the patterns. "  fin,  " loses its outer spaces first and its
// trailing comma in the last trim.
INSTANTIATE_TEST_SUITE_P(
    Rows, TranscriptLintRowsTest,
    ::testing::Values(LintRow{",, bonjour", "bonjour"}, LintRow{"，，你好", "你好"},
                      LintRow{"bonjour , , le monde", "bonjour le monde"},
                      LintRow{"vraiment ?", "vraiment?"}, LintRow{"fin .", "fin."},
                      LintRow{"終わり 。", "終わり。"}, LintRow{"oui,et non", "oui, et non"},
                      LintRow{"oui.non!si?ça", "oui. non! si? ça"},
                      LintRow{"你好，世界", "你好，世界"},
                      LintRow{"りんご、みかん", "りんご、みかん"},
                      LintRow{"pi vaut 3.14", "pi vaut 3. 14"},
                      LintRow{"trop    d'espaces\t ici", "trop d'espaces ici"},
                      LintRow{"  fin,  ", "fin"}, LintRow{"", ""}));

// The input is 10,000 characters that the nested repetition in the comma pattern has to take in
// one match. Alone or before "fin" the run starts the line and vanishes. After "début" the first
// comma touches the word and stays, and the match begins at the space behind it.
TEST_F(TranscriptLintTest, AlternatingCommasAndSpacesLintInBoundedTime) {
  TranslationSessionStore& s = makeStore();
  QString line;
  for (int i = 0; i < 5000; ++i) line += u", "_s;
  EXPECT_EQ(s.lintTranscriptLine(line, language("fr-FR")), QString());
  EXPECT_EQ(s.lintTranscriptLine(line + u"fin"_s, language("fr-FR")), u"fin"_s);
  EXPECT_EQ(s.lintTranscriptLine(u"début"_s + line + u"fin"_s, language("fr-FR")), u"début, fin"_s);
}

TEST_F(TranscriptLintTest, SentenceStartsAreCapitalisedOnlyForUnitedStatesEnglish) {
  TranslationSessionStore& s = makeStore();
  spellChecker.languages = {};
  EXPECT_EQ(s.lintTranscriptLine(u"hello. how are you? fine!ok"_s, language("en-US")),
            u"Hello. How are you? Fine! Ok"_s);
  const LanguageOption british{.id = u"en-GB"_s, .title = u"English"_s, .locale = QLocale()};
  EXPECT_EQ(s.lintTranscriptLine(u"hello. how are you"_s, british), u"hello. how are you"_s);
  // The opening quote uses up the sentence start, so "quoted" stays lower case, while the full
  // stop opens a new one for a letter outside ASCII.
  EXPECT_EQ(capitalizingSentenceStarts(u"\"quoted\" start. élan"_s), u"\"quoted\" start. Élan"_s);
  EXPECT_EQ(capitalizingSentenceStarts(QString()), QString());
}

// The pairs sit on both sides of each limit: 3 letters allow 3 + 4 = 7 but not 8, a 3-letter guess
// suits 9 letters (3 * 3 = 9) but not 10, and an empty word counts as 1, so 5 fits and 6 does not.
TEST(SpellingGuessTest, AGuessFitsWhenItsLengthIsClose) {
  EXPECT_TRUE(isAcceptableSpellingGuess(u"recieve"_s, u"receive"_s));
  EXPECT_TRUE(isAcceptableSpellingGuess(u"abc"_s, u"abcdefg"_s));
  EXPECT_FALSE(isAcceptableSpellingGuess(u"abc"_s, u"abcdefgh"_s));
  EXPECT_TRUE(isAcceptableSpellingGuess(u"abcdefghi"_s, u"abc"_s));
  EXPECT_FALSE(isAcceptableSpellingGuess(u"abcdefghij"_s, u"abc"_s));
  EXPECT_FALSE(isAcceptableSpellingGuess(u"word"_s, QString()));
  EXPECT_FALSE(isAcceptableSpellingGuess(u"word"_s, u"wo\nrd"_s));
  EXPECT_TRUE(isAcceptableSpellingGuess(QString(), u"abcde"_s));
  EXPECT_FALSE(isAcceptableSpellingGuess(QString(), u"abcdef"_s));
}

struct SpellingRow {
  // Becomes the suffix of the generated test name, so it must be unique and made of letters and
  // digits.
  const char* name;
  const char* languageId;
  const char* text;
  const char* fixed;
};

class SpellingFixTest : public CaptionRoadTest, public ::testing::WithParamInterface<SpellingRow> {
 protected:
  void SetUp() override {
    // Words that a skip rule should protect get a guess of acceptable length, such as "ex" for "x"
    // or "abc" for "abc1", so only the rule can keep them unchanged. The spaces around "received"
    // show that a guess is trimmed before use.
    spellChecker.languages = {u"en_US"_s, u"de"_s};
    spellChecker.addMisspelling(u"recieved"_s, {u" received "_s});
    spellChecker.addMisspelling(u"Recieved"_s, {u"Received"_s});
    spellChecker.addMisspelling(u"teh"_s, {u"thereafterwards"_s});
    spellChecker.addMisspelling(u"abcdefghij"_s, {u"ab"_s});
    spellChecker.addMisspelling(u"x"_s, {u"ex"_s});
    spellChecker.addMisspelling(u"abc1"_s, {u"abc"_s});
    spellChecker.addMisspelling(u"wrods"_s, {});
    spellChecker.addMisspelling(u"Strase"_s, {u"Straße"_s});
  }
};

TEST_P(SpellingFixTest, MisspellingsAreReplacedByTheFirstFittingGuess) {
  TranslationSessionStore& s = makeStore();
  const SpellingRow& row = GetParam();
  EXPECT_EQ(s.fixSpelling(QString::fromUtf8(row.text), language(row.languageId)),
            QString::fromUtf8(row.fixed));
}

// "Recieved" stays in English but "Strase" is replaced in German, because only English skips
// capitalised words. "de-DE" finds its dictionary through the bare "de"; "ja-JP" finds none, so
// even a registered misspelling is returned as it was.
INSTANTIATE_TEST_SUITE_P(
    Rows, SpellingFixTest,
    ::testing::Values(
        SpellingRow{"Replaced", "en-US", "I recieved it, recieved!", "I received it, received!"},
        SpellingRow{"GuessTooLong", "en-US", "teh end", "teh end"},
        SpellingRow{"GuessTooShort", "en-US", "abcdefghij end", "abcdefghij end"},
        SpellingRow{"SingleLetter", "en-US", "x marks", "x marks"},
        SpellingRow{"WithDigit", "en-US", "abc1 here", "abc1 here"},
        SpellingRow{"NoGuess", "en-US", "wrods here", "wrods here"},
        SpellingRow{"CapitalInEnglish", "en-US", "Recieved it", "Recieved it"},
        SpellingRow{"CapitalInGerman", "de-DE", "Strase und recieved", "Straße und received"},
        SpellingRow{"NoDictionary", "ja-JP", "recieved", "recieved"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(TranscriptLintTest, TheSpellLanguageIsTheFirstNameTheCheckerHas) {
  TranslationSessionStore& s = makeStore();
  spellChecker.languages = {u"en_US"_s, u"fr"_s, u"de-DE"_s};
  EXPECT_EQ(s.spellCheckerLanguage(language("en-US")), u"en_US"_s);
  EXPECT_EQ(s.spellCheckerLanguage(language("fr-FR")), u"fr"_s);
  EXPECT_EQ(s.spellCheckerLanguage(language("de-DE")), u"de-DE"_s);
  EXPECT_EQ(s.spellCheckerLanguage(language("ja-JP")), std::nullopt);
  // A text without misspellings still reaches the checker once, which is enough to see the
  // document tag the store passes.
  s.fixSpelling(u"anything"_s, language("en-US"));
  ASSERT_FALSE(spellChecker.checks.empty());
  EXPECT_EQ(spellChecker.checks.front().documentTag, s.spellDocumentTag());
}

TEST(HunspellLintTest, UnitedStatesEnglishIsSpellFixedWithTheSystemDictionary) {
  platform::HunspellSpellChecker& checker = platform::HunspellSpellChecker::shared();
  if (!checker.availableLanguages().contains(u"en_US"_s)) {
    GTEST_SKIP() << "no en_US dictionary installed";
  }
  const qint64 tag = checker.uniqueSpellDocumentTag();
  // The comma after the space is dropped as stray, not moved back to "parcel". The capital on "We"
  // comes last, after the spelling pass.
  EXPECT_EQ(lintTranscriptLine(u"we recieved the parcel ,today"_s, builtInLanguage("en-US"),
                               checker, tag),
            u"We received the parcel today"_s);
}

class SettlingTest : public CaptionRoadTest {};

TEST_F(SettlingTest, QuietReportsAfterASilenceSettleTheLineOnce) {
  TranslationSessionStore& s = makeRunningStore();
  s.handleRecognizedText(u"hello there. how are you"_s, false, std::nullopt);
  const CaptionLine before = s.lines()[0];

  advance(1.5);
  s.scheduleSilenceFinalization();
  advance(1);
  EXPECT_EQ(s.lines()[0], before) << "1.5 s of silence is not yet enough";

  // This call starts a 0.7 s wait. The call 0.3 s later must not restart it: 0.3 + 0.399 = 0.699 s
  // leaves the line alone, and the last 0.001 s settles it.
  s.scheduleSilenceFinalization();  // 2.5 s after the result
  advance(0.3);
  s.scheduleSilenceFinalization();  // one at a time
  advance(0.399);
  EXPECT_EQ(s.lines()[0], before);
  advance(0.001);
  EXPECT_EQ(s.lines()[0].sourceText, u"hello there.\nhow are you"_s);
  EXPECT_EQ(s.lines()[0].revision, before.revision + 1);
  EXPECT_EQ(s.lines()[0].isFinal, before.isFinal);
  EXPECT_EQ(s.committedSourceText(), u"hello there.\nhow are you"_s);
  EXPECT_EQ(s.currentPartialText(), QString());
  EXPECT_EQ(s.currentLineId(), before.id) << "later text continues the settled line";
  advance(2);
  EXPECT_EQ(s.lines()[0].revision, before.revision + 1);
}

TEST_F(SettlingTest, OnlyLevelsBelowMinusFiftyWhileListeningCallTheSilenceHook) {
  struct Row {
    float level;
    bool paused;
    bool settles;
  };
  // The limit itself does not settle, a level just below it does, and a much lower one does
  // nothing while paused. The 2 s before the level report exceed the required silence, and the 1 s
  // after it outlasts the delay.
  const Row rows[] = {{-50.0f, false, false}, {-50.01f, false, true}, {-70.0f, true, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.level);
    TranslationSessionStore& s = makeRunningStore();
    // Settling lays the two sentences out on two lines.
    s.handleRecognizedText(u"hello there. how are you"_s, false, std::nullopt);
    s.setIsPaused(row.paused);
    advance(2);
    s.applyCaptureLevel(s.systemAudioCapture(), kGeneration, 8, row.level);
    advance(1);
    EXPECT_EQ(s.lines()[0].sourceText,
              row.settles ? u"hello there.\nhow are you"_s : u"hello there. how are you"_s);
  }
}

TEST_F(SettlingTest, NewTextCancelsAPendingSettling) {
  TranslationSessionStore& s = makeRunningStore();
  s.handleRecognizedText(u"hello"_s, false, metadata("apple:en-US:0", 1, false));
  advance(2);
  s.scheduleSilenceFinalization();
  advance(0.5);
  // The settling scheduled 0.5 s earlier would be due 0.2 s from here, so the 1 s wait below runs
  // past that moment.
  s.handleRecognizedText(u"hello again"_s, false, metadata("apple:en-US:0", 2, false));
  advance(1);
  EXPECT_EQ(s.lines()[0].revision, 2);
  s.cancelSilenceFinalization();
}

TEST_F(SettlingTest, TheLintAppliesWhenEnabledUnlessAProtectedTermOccurs) {
  TranslationSessionStore& s = makeRunningStore();
  s.setIsTranscriptLintEnabled(true);
  s.handleRecognizedText(u"so ,we ship tomorrow"_s, false, std::nullopt);
  s.finalizeCurrentLine(std::nullopt);
  EXPECT_EQ(s.lines()[0].sourceText, u"So we ship tomorrow"_s);

  s.finalizeCurrentLine(u"and Orvane ,ships"_s);
  EXPECT_EQ(s.lines()[0].sourceText, u"And Orvane ships"_s);
  // The same text is settled again, now with its term protected, and keeps even the stray comma.
  // The session must be running again by then, since finalizeCurrentLine returns early while it is
  // stopped.
  s.setIsRunning(false);
  s.setProtectedTermsText(u"Orvane"_s);
  s.setIsRunning(true);
  s.finalizeCurrentLine(u"and Orvane ,ships"_s);
  EXPECT_EQ(s.lines()[0].sourceText, u"and Orvane ,ships"_s);
}

TEST_F(SettlingTest, AnUnchangedLineWhoseTranslationMatchesSettlesToNothing) {
  TranslationSessionStore& s = makeRunningStore();
  s.handleRecognizedText(u"Done."_s, false, std::nullopt);
  CaptionLine line = s.lines()[0];
  line.translatedText = u"終わり。"_s;
  line.translatedSourceText = u"Done."_s;
  // Text, translation and translated source now all agree, which is the case where settling
  // returns before it rewrites anything. Comparing whole lines would also expose a rewrite that
  // left the text the same.
  s.setLines({line});
  s.finalizeCurrentLine(std::nullopt);
  EXPECT_EQ(s.lines()[0], line);

  s.setIsRunning(false);
  s.finalizeCurrentLine(u"Other text"_s);
  EXPECT_EQ(s.lines()[0], line) << "nothing settles while stopped";
}

TEST_F(SettlingTest, TheFinalTranslationIsLaidOutUnlessPlaceholderOrProtected) {
  TranslationSessionStore& s = makeStore();
  s.setTargetLanguage(language("en-US"));
  EXPECT_EQ(s.organizedFinalTranslation(u"One. Two."_s), u"One.\nTwo."_s);
  EXPECT_EQ(s.organizedFinalTranslation(UIText::translatingPlaceholder()),
            UIText::translatingPlaceholder());
  // A protected term keeps the entire translation on one line, not just the sentence that holds
  // it.
  s.setProtectedTermsText(u"Two"_s);
  EXPECT_EQ(s.organizedFinalTranslation(u"One. Two."_s), u"One. Two."_s);
}

}  // namespace
}  // namespace orvane::test
