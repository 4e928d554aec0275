/*
 * Pins what the persona editor shows for a stored profile and what it would save for an edited
 * text. Several tests load the sample profile, change one field or text and compare the composed
 * result, while the splitting and appending helpers are also checked directly from tables. What a
 * seed tag reads as depends on the interface language, so the seed test chooses its language
 * itself.
 */
#include "ui/interview/assist_profile_draft.h"

#include <gtest/gtest.h>

#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

// An ordinary function name here: u8 is a literal prefix only when a quote follows it directly.
QString u8(const char* text) { return QString::fromUtf8(text); }

AssistProfile stored() {
  // Static, so every call returns the same id and a composed profile can be compared with a second
  // call; a fresh id each time would make the two differ.
  static const QUuid id = QUuid::createUuid();
  AssistProfile profile = AssistProfile::blank(u8("Stored"));
  profile.id = id;
  profile.persona = u8("行動力");
  profile.tags = {u8("営業"), u8("IT")};
  profile.guardrails = {u8("no salary talk")};
  profile.strengths = {u8("sales")};
  profile.asrGlossary = {{u8("サンプル商事"), {u8("さんぷる商事")}}};
  return profile;
}

TEST(AssistProfileDraftTest, LoadingWritesTheListsOutAndComposesBackUnchanged) {
  const AssistProfileDraft draft = AssistProfileDraft::loaded(stored());
  EXPECT_EQ(draft.tagsText, u8("Sales, IT")) << "a built-in's tag in the interface language";
  EXPECT_EQ(draft.glossaryText, u8("サンプル商事 = さんぷる商事"));
  EXPECT_EQ(draft.guardrailsText, u8("no salary talk"));
  // Compares whole profiles, so fields the draft does not convert are covered too. "Sales" has to
  // find its way back to the stored "営業" for this to hold.
  EXPECT_EQ(draft.composed(stored().name), stored());
}

// The guide's persona is a copy of a built-in with its seed tags: the field shows them in the
// interface language and Save stores them as seeded, so they keep following the language.
TEST(AssistProfileDraftTest, SeedTagsShowInTheInterfaceLanguageAndStayStoredAsSeeded) {
  const test::UiLanguage english("en-US");
  AssistProfile copy = AssistProfile::jobInterviewPreset();
  copy.id = QUuid::createUuid();
  // Not a seed tag, so it has to pass both ways unchanged.
  copy.tags.append(u8("金融"));
  AssistProfileDraft draft = AssistProfileDraft::loaded(copy);
  EXPECT_EQ(draft.tagsText, u8("General track, Japanese, 金融"));
  EXPECT_EQ(draft.composed(copy.name).tags, (QStringList{u8("総合職"), u8("日语"), u8("金融")}));

  // A built-in's tag typed or picked as shown is stored as seeded; the persona's own spelling of
  // a tag that reads the same is kept.
  draft.tagsText = u8("Sales, japanese, Own");
  // "Sales" is not among the held tags and is found through the seeds. "japanese" differs in case
  // from "Japanese", the reading of the held "日语", and the lookup is case-sensitive, so it stays
  // as typed.
  EXPECT_EQ(draft.composed(copy.name).tags, (QStringList{u8("営業"), u8("japanese"), u8("Own")}));
  copy.tags = {u8("Japanese")};
  draft = AssistProfileDraft::loaded(copy);
  EXPECT_EQ(draft.tagsText, u8("Japanese"));
  // The held "Japanese" matches before the seed "日语", which reads the same, is tried.
  EXPECT_EQ(draft.composed(copy.name).tags, QStringList{u8("Japanese")});

  // From here the same stored tags must read in Korean, which works only because the seeded form
  // was kept.
  const test::UiLanguage korean("ko-KR");
  EXPECT_EQ(AssistProfileDraft::shownTags({u8("総合職"), u8("日语")}),
            (QStringList{u8("종합직"), u8("일본어")}));
}

TEST(AssistProfileDraftTest, ABlankNameKeepsTheStoredOne) {
  struct Case {
    const char* typed;
    const char* expected;
  };
  const Case cases[] = {
      {"", "Stored"},
      {"   ", "Stored"},
      {"\t \t", "Stored"},
      {"\u3000\u3000", "Stored"},    // ideographic spaces
      {"\u00A0\u2003", "Stored"},    // no-break and em spaces
      {"\n", "\n"},                  // a line break is a character that stays
      {" New name ", " New name "},  // a kept name is not trimmed
      {"\u3000名前", "\u3000名前"},
  };
  for (const Case& c : cases) {
    AssistProfileDraft draft = AssistProfileDraft::loaded(stored());
    draft.profile.name = u8(c.typed);
    EXPECT_EQ(draft.composed(u8("Stored")).name, u8(c.expected)) << c.typed;
  }
}

TEST(AssistProfileDraftTest, ListsAreSplitAtLineBreaksTrimmedAndEmptiesDropped) {
  struct Case {
    const char* text;
    QStringList lines;
  };
  // Covers a final break, blanks on both sides, an empty line in the middle, the breaks CR LF and
  // U+2028, and a text without content, which gives an empty list and not one empty entry.
  const Case cases[] = {
      {"a\nb", {u8("a"), u8("b")}},
      {"a\n", {u8("a")}},
      {"  a \n\n\t b\t\n\u3000c\u3000", {u8("a"), u8("b"), u8("c")}},
      {"a\r\nb\u2028c", {u8("a"), u8("b"), u8("c")}},
      {"\n \n", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AssistProfileDraft::linesOf(u8(c.text)), c.lines) << c.text;
    // The same text goes through both fields, which holds guardrails and strengths to the split
    // that linesOf makes.
    AssistProfileDraft draft = AssistProfileDraft::loaded(stored());
    draft.guardrailsText = u8(c.text);
    draft.strengthsText = u8(c.text);
    const AssistProfile composed = draft.composed(u8("Stored"));
    EXPECT_EQ(composed.guardrails, c.lines) << c.text;
    EXPECT_EQ(composed.strengths, c.lines) << c.text;
  }
}

TEST(AssistProfileDraftTest, TagsSplitAtEverySeparatorAndAreNormalised) {
  struct Case {
    const char* text;
    QStringList tags;
  };
  // Of tags that differ only in case the first spelling stays, so "A，a、B" gives A and B. Spaces
  // and the middle dot do not separate: "Sales sales SALES" is one tag and "IT・DX" stays whole.
  const Case cases[] = {
      {"A，a、B", {u8("A"), u8("B")}},
      {"x, y;z；w\nv", {u8("x"), u8("y"), u8("z"), u8("w"), u8("v")}},
      {" 営業 ,, IT・DX ,", {u8("営業"), u8("IT・DX")}},
      {"", {}},
      {"Sales sales SALES", {u8("Sales sales SALES")}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AssistProfileDraft::tagsOf(u8(c.text)), c.tags) << c.text;
  }
  EXPECT_EQ(AssistProfileDraft::tagText({u8("A"), u8("B")}), u8("A, B"));
}

TEST(AssistProfileDraftTest, PersonaIsTrimmedAndOtherFieldsStayAsTyped) {
  AssistProfileDraft draft = AssistProfileDraft::loaded(stored());
  // Line breaks at the ends go as well as blanks, unlike in a name, where a line break counts as
  // content; the spaces around the dash inside stay.
  draft.profile.persona = u8(" \n行動力 — 前に進める人\u3000\n");
  // composed copies identity and languageLevel with the profile, so their padding must survive.
  draft.profile.identity = u8("  identity with spaces  ");
  draft.profile.languageLevel = u8(" 日语 ");
  const AssistProfile composed = draft.composed(u8("Stored"));
  EXPECT_EQ(composed.persona, u8("行動力 — 前に進める人"));
  EXPECT_EQ(composed.identity, u8("  identity with spaces  "));
  EXPECT_EQ(composed.languageLevel, u8(" 日语 "));
}

TEST(AssistProfileDraftTest, GlossaryLinesFollowTheEditorFormat) {
  AssistProfileDraft draft = AssistProfileDraft::loaded(stored());
  // Lines that start with # and blank lines give no entry. The term stands left of the equals sign
  // and its variants right of it, separated by any of three commas; a line without the sign is a
  // term with an empty list.
  draft.glossaryText =
      u8("# a comment\n"
         "サンプル商事 = さんぷる商事、サンプル焼死，さんぷるしょうじ\n"
         "\n"
         "Orvane\n"
         "   \n"
         "ABC = abc, エービーシー");
  const QList<ASRGlossaryEntry> expected{
      {u8("サンプル商事"), {u8("さんぷる商事"), u8("サンプル焼死"), u8("さんぷるしょうじ")}},
      {u8("Orvane"), {}},
      {u8("ABC"), {u8("abc"), u8("エービーシー")}}};
  EXPECT_EQ(draft.composed(u8("Stored")).asrGlossary, expected);
}

TEST(AssistProfileDraftTest, AppendingATagRewritesTheTextInItsNormalForm) {
  struct Case {
    const char* text;
    const char* tag;
    const char* expected;
  };
  // The whole text is rewritten, not just extended: " a ;; b " with "c" splits into a, an empty
  // piece and b, and comes back as "a, b, c". An empty text gives no leading comma, since its one
  // empty piece is dropped.
  const Case cases[] = {
      {"営業、IT", "日语", "営業, IT, 日语"},
      {"Sales，IT", "it", "Sales, IT"},  // present in another case: nothing added
      {"", "営業", "営業"},
      {" a ;; b ", "c", "a, b, c"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AssistProfileDraft::withTagAppended(u8(c.text), u8(c.tag)), u8(c.expected)) << c.text;
  }
}

}  // namespace
}  // namespace orvane
