/*
 * Exercises the keep-as-is functions mostly through tables of literal inputs and expected results.
 * Ranges from the search count grapheme clusters, while the spans in marked text count UTF-16
 * units, so an emoji shifts the two by different amounts. The tests share no state and can run in
 * any order. Table rows are checked with EXPECT and carry a label, so one failing row is named and
 * the rest still run.
 */
#include "translation/protected_terms.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

QList<CharacterRange> ranges(const QString& text, const QStringList& terms) {
  return protectedTermRanges(text, terms);
}

TEST(NormalizedProtectedTerms, TrimsDropsAndDeduplicates) {
  // One character over kLongestProtectedTerm, so this term falls out for its length alone. Of the
  // others only the first survives: "  Acme  " is trimmed to "Acme", and "acme" folds to the same
  // key and loses to the earlier spelling.
  const QString eightyOne(81, u'x');
  EXPECT_EQ(normalizedProtectedTerms({QStringLiteral("  Acme  "), QStringLiteral("acme"),
                                      QStringLiteral("ACME\nCorp"), QStringLiteral(""),
                                      QStringLiteral("   "), eightyOne}),
            QStringList{QStringLiteral("Acme")});
}

TEST(NormalizedProtectedTerms, LengthLimitCountsCharacters) {
  const QString eighty(80, u'y');
  const QString eightyOne(81, u'z');
  // 80 characters of "e" + combining acute: 160 UTF-16 units, still 80 characters.
  QString combining;
  for (int i = 0; i < 80; ++i) combining += QStringLiteral("e\u0301");
  QString combining81 = combining + QStringLiteral("e\u0301");
  // A limit counted in UTF-16 units would drop `combining` too, since its 80 clusters take 160
  // units. Only the 81-cluster strings may go.
  EXPECT_EQ(normalizedProtectedTerms({eighty, eightyOne, combining, combining81}),
            (QStringList{eighty, combining}));
}

TEST(NormalizedProtectedTerms, KeepsTheFirstHundred) {
  QStringList terms;
  for (int i = 0; i < 150; ++i) terms.append(QStringLiteral("term%1").arg(i));
  // All 150 terms differ under folding, so nothing but the cap shortens the list: term0 to term99
  // stay, in their order.
  EXPECT_EQ(normalizedProtectedTerms(terms), terms.mid(0, 100));
  QStringList hundredAndOne = terms.mid(0, 101);
  EXPECT_EQ(normalizedProtectedTerms(hundredAndOne).size(), 100);
  EXPECT_EQ(normalizedProtectedTerms(terms.mid(0, 100)).size(), 100);
}

TEST(NormalizedProtectedTerms, FoldingIsCaseOnlyAndFull) {
  // ß folds to ss; accents are not folded away.
  EXPECT_EQ(
      normalizedProtectedTerms({QStringLiteral("Straße"), QStringLiteral("STRASSE"),
                                QStringLiteral("Café"), QStringLiteral("Cafe")}),
      (QStringList{QStringLiteral("Straße"), QStringLiteral("Café"), QStringLiteral("Cafe")}));
  // Other newline scalars make a term multi-line too.
  EXPECT_TRUE(
      normalizedProtectedTerms({QStringLiteral("a\u2028b"), QStringLiteral("a\u0085b")}).isEmpty());
}

TEST(ProtectedTermRanges, Table) {
  struct Case {
    const char* name;
    QString text;
    QStringList terms;
    QList<CharacterRange> expected;
  };
  // Expected indices are clusters of the text, not of the term or its folded form: "Straße" found
  // by "STRASSE" spans 4 to 10, six characters for a seven-letter term. The emoji with its skin
  // tone is one cluster, which puts "Acme" at 2 although it starts at UTF-16 unit 5. In "York and
  // New York" the second "York" lies inside the longer match 9 to 17 and is not reported again.
  const QList<Case> cases = {
      {"start of text only", "AI and said", {"AI"}, {{0, 2}}},
      {"inside a word", "TRAIN", {"AI"}, {}},
      {"connector punctuation continues a word", "AI_model", {"AI"}, {}},
      {"hyphen ends a word", "AI-based", {"AI"}, {{0, 2}}},
      {"kanji inside kana", "私は東京に行く", {"東京"}, {{2, 4}}},
      {"longer term wins", "New York", {"York", "New York"}, {{0, 8}}},
      {"longer term wins, shorter elsewhere",
       "York and New York",
       {"York", "New York"},
       {{0, 4}, {9, 17}}},
      {"twice in text order", "Acme sells to Acme", {"acme"}, {{0, 4}, {14, 18}}},
      {"case-insensitive", "we love ACME", {"Acme"}, {{8, 12}}},
      {"ß matches ss", "in der STRASSE", {"Straße"}, {{7, 14}}},
      {"ss matches ß", "die Straße hier", {"STRASSE"}, {{4, 10}}},
      {"decomposed matches composed",
       QStringLiteral("Cafe\u0301 Noir"),
       {QStringLiteral("Café")},
       {{0, 4}}},
      {"plain letter never matches inside an accented one", QStringLiteral("Café"), {"Cafe"}, {}},
      {"a term ending with a mark next to a letter",
       QStringLiteral("e\u0301x"),
       {QStringLiteral("e\u0301")},
       {}},
      {"term of punctuation only needs no word edges", "a++b", {"++"}, {{1, 3}}},
      {"emoji counts as one character", QStringLiteral("👍🏽 Acme"), {"Acme"}, {{2, 6}}},
      {"hangul neighbours never continue a word", "서울Acme에서", {"Acme"}, {{2, 6}}},
      {"empty text", "", {"Acme"}, {}},
      {"no terms", "Acme", {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ranges(c.text, c.terms), c.expected) << c.name;
  }
}

TEST(ProtectedTermsPreserved, Table) {
  struct Case {
    const char* name;
    QString source;
    QString translation;
    QStringList terms;
    bool preserved;
  };
  // The source decides which spelling must come back, and the list only decides what counts as a
  // term. In the "Nueva York" row "York" survives, but the occurrence found in the source is the
  // longer "New York", so the result is false.
  const QList<Case> cases = {
      {"exact spelling needed", "Meet Acme today", "Rencontrez ACME", {"Acme"}, false},
      {"spelling of the source, not of the list",
       "Meet ACME today",
       "Rencontrez ACME",
       {"acme"},
       true},
      {"each occurrence must reappear", "Acme and Acme", "Acme et compagnie", {"Acme"}, false},
      {"both occurrences there", "Acme and Acme", "Acme et Acme", {"Acme"}, true},
      {"no term in source: anything goes", "Hello", "", {"Acme"}, true},
      {"empty translation loses the term", "Acme", "", {"Acme"}, false},
      {"whole word in translation", "Meet Acme", "Treffen Acmes", {"Acme"}, false},
      {"New York kept", "I live in New York", "Vivo en New York", {"York", "New York"}, true},
      {"New York translated",
       "I live in New York",
       "Vivo en Nueva York",
       {"York", "New York"},
       false},
      {"kanji term inside kana", "東京に行く", "Go to 東京", {"東京"}, true},
      {"canonically equivalent spelling counts",
       QStringLiteral("Le Café"),
       QStringLiteral("The Cafe\u0301"),
       {QStringLiteral("Café")},
       true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(protectedTermsPreserved(c.source, c.translation, c.terms), c.preserved) << c.name;
  }
}

TEST(ProtectedTermMarkedText, MarksSpansInUtf16) {
  // Without an occurrence the result is an empty optional, not a marked text with an empty keep
  // list.
  EXPECT_FALSE(protectedTermMarkedText(QStringLiteral("Hello"), {QStringLiteral("Acme")}));
  const auto marked = protectedTermMarkedText(QStringLiteral("👍 Acme and 東京"), {"Acme", "東京"});
  ASSERT_TRUE(marked);
  EXPECT_EQ(marked->text, QStringLiteral("👍 Acme and 東京"));
  // The emoji takes two units and the space one, so "Acme" starts at 3; counted in clusters it
  // would start at 2.
  EXPECT_EQ(marked->keep, (QList<platform::TextSpan>{{3, 7}, {12, 14}}));
}

TEST(IsWordCharacter, Table) {
  struct Case {
    QString character;
    bool word;
  };
  // Each entry is one whole cluster, which may be several UTF-16 units: the decomposed é and the
  // extension B ideograph both take two, so looking at the first unit alone is not enough. "Ⅻ" and
  // "²" show that numbers other than decimal digits continue a word too.
  const QList<Case> cases = {
      {"a", true},   {"Z", true},
      {"5", true},   {"_", true},
      {"-", false},  {" ", false},
      {"あ", false}, {"カ", false},
      {"ｶ", false},  {"東", false},
      {"한", false}, {"Ⅻ", true},
      {"²", true},   {QStringLiteral("e\u0301"), true},
      {"!", false},  {QStringLiteral("𠀋"), false},  // CJK extension B
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isWordCharacter(c.character), c.word) << c.character.toStdString();
  }
}

}  // namespace
}  // namespace orvane
