/*
 * Checks how form text is normalised, written into a profile and read back. Tables of typed text
 * and expected results cover the single steps, and the round-trip cases join apply with the
 * constructor that reads a profile. The expected values are the normalised texts, not the typed
 * ones, because spaces, blank lines and repeated items are lost on the way.
 */
#include "interview/persona/profile_draft.h"

#include <gtest/gtest.h>

#include "support/qt_printing.h"

namespace orvane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

ProfileDraft withStrengths(const char* strengths) {
  ProfileDraft draft;
  draft.strengths = u8(strengths);
  return draft;
}

TEST(ProfileDraftTest, Strengths) {
  struct Row {
    const char* typed;
    QStringList items;
  };
  // The third row shows that repeated items are dropped without regard to case and the first
  // spelling wins. In the fifth, U+2028 counts as a line break, so the comma before it no longer
  // splits.
  const Row rows[] = {
      {"責任感、粘り強さ／語学力", {u8("責任感"), u8("粘り強さ"), u8("語学力")}},
      {"責任感、粘り強さ\n語学力", {u8("責任感、粘り強さ"), u8("語学力")}},
      {"Excel, excel , SQL", {u8("Excel"), u8("SQL")}},
      {"a;b；c/d，e", {u8("a"), u8("b"), u8("c"), u8("d"), u8("e")}},
      {"a, b\u2028c", {u8("a, b"), u8("c")}},
      {" \n ", {}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(withStrengths(row.typed).strengthList(), row.items) << row.typed;
  }
}

TEST(ProfileDraftTest, BlankOrNot) {
  // The ideographic space U+3000 counts as blank too.
  EXPECT_TRUE(ProfileDraft(u8(" "), u8("\n"), u8("\t"), {}, u8("\r\n"), u8("\u3000")).isEmpty());
  ProfileDraft resumeOnly;
  resumeOnly.resume = u8("経歴");
  EXPECT_FALSE(resumeOnly.isEmpty());
}

TEST(ProfileDraftTest, ApplyingWritesThreeFields) {
  const AssistProfile untouched = AssistProfile::jobInterviewPreset();
  struct Row {
    const char* what;
    ProfileDraft draft;
    QString identity;
    QStringList strengths;
    QString background;
  };
  // 500 characters against a limit of 360, to show where the identity is cut.
  const QString longIntro = QString(500, u'あ');
  // "resume only" gets the placeholder because it has a background. "long intro" has none, but its
  // own intro fills the identity.
  const Row rows[] = {
      {"resume only",
       ProfileDraft({}, {}, {}, {}, {}, u8("  経歴\r\n\r\n\r\n  職歴  \n")),
       profileDraftIdentityPlaceholder(),
       {},
       u8("経歴\n\n職歴")},
      {"blank",
       ProfileDraft(u8(" "), u8("\n"), {}, {}, u8(" "), u8("\n\n")),
       QString(),
       {},
       QString()},
      {"sections",
       ProfileDraft(u8("東京\n  25歳\n\n男性"), u8("a、b"), u8("遅い"), u8("IT"),
                    u8("  こんにちは  "), {}),
       u8("こんにちは"),
       {u8("a"), u8("b")},
       u8("【基本情報】東京 25歳 男性\n【弱み】遅い\n【興味・志望】IT")},
      {"long intro",
       ProfileDraft({}, {}, {}, {}, longIntro, {}),
       QString(360, u'あ'),
       {},
       QString()},
  };
  for (const Row& row : rows) {
    AssistProfile profile = untouched;
    row.draft.apply(profile);
    EXPECT_EQ(profile.identity, row.identity) << row.what;
    EXPECT_EQ(profile.strengths, row.strengths) << row.what;
    EXPECT_EQ(profile.background, row.background) << row.what;
    // Puts the three written fields back to their old values, so that comparing whole profiles
    // reveals a change to any other field.
    AssistProfile rest = profile;
    rest.identity = untouched.identity;
    rest.strengths = untouched.strengths;
    rest.background = untouched.background;
    EXPECT_EQ(rest, untouched) << row.what << ": other fields untouched";
  }
}

TEST(ProfileDraftTest, BackgroundIsCutTo6000Characters) {
  ProfileDraft draft;
  draft.basics = QString(100, u'基');
  draft.resume = QString(7000, u'x');
  const QString background = draft.composedBackground();
  EXPECT_EQ(background.size(), 6000);
  EXPECT_TRUE(background.startsWith(u8("【基本情報】")));
  // The résumé has the same limit on its own, before any section is put in front of it.
  EXPECT_EQ(cleanedResumeText(QString(7000, u'x')).size(), 6000);
}

TEST(ProfileDraftTest, RoundTripGivesTheNormalisedDraft) {
  // Each filled box holds something to normalise: outer spaces, a line break, a repeated item or a
  // run of blank lines.
  const ProfileDraft typed(u8(" 東京\n25歳 "), u8("粘り強さ、Excel, excel"), {}, u8("IT\n"),
                           u8("  私は… "), u8("\r\n  経歴A\r\n\r\n\r\n経歴B  "));
  AssistProfile profile = AssistProfile::blank(u8("P"));
  typed.apply(profile);
  const ProfileDraft back(profile);
  // The empty weaknesses box wrote no headed line and so comes back empty, without shifting its
  // neighbours.
  const ProfileDraft normalised(u8("東京 25歳"), u8("粘り強さ、Excel"), {}, u8("IT"), u8("私は…"),
                                u8("経歴A\n\n経歴B"));
  EXPECT_EQ(back, normalised);
  // Normalising text that is already normalised must not alter it, or opening and saving an
  // unchanged form would edit the profile.
  AssistProfile again = profile;
  back.apply(again);
  EXPECT_EQ(again, profile) << "writing the given-back draft changes nothing";

  // Items without separators are joined with "、".
  profile.strengths = {u8("a"), u8("b")};
  EXPECT_EQ(ProfileDraft(profile).strengths, u8("a、b"));
  // An item holding a separator makes the list one item per line, which splits back the same.
  profile.strengths = {u8("a, b"), u8("c")};
  EXPECT_EQ(ProfileDraft(profile).strengths, u8("a, b\nc"));
  EXPECT_EQ(ProfileDraft(profile).strengthList(), profile.strengths);
}

TEST(ProfileDraftTest, GivingBackReadsSectionsThenResume) {
  AssistProfile profile = AssistProfile::blank(u8("P"));
  profile.identity = profileDraftIdentityPlaceholder();
  // The second 【弱み】 line replaces the first, and the order of headings does not matter. The blank
  // line ends the sections, so the later 【興味・志望】 line belongs to the résumé.
  profile.background =
      u8("【弱み】 遅い\n【弱み】早い\n【基本情報】東京\n\n経歴\n【興味・志望】IT  \n");
  const ProfileDraft draft(profile);
  EXPECT_EQ(draft.intro, QString());
  EXPECT_EQ(draft.weaknesses, u8("早い"));
  EXPECT_EQ(draft.basics, u8("東京"));
  EXPECT_EQ(draft.interests, QString());
  EXPECT_EQ(draft.resume, u8("経歴\n【興味・志望】IT"));

  // When the first line has no known heading, the whole background is résumé, even with a headed
  // line right below.
  profile.background = u8("手書きの背景\n【基本情報】x");
  EXPECT_EQ(ProfileDraft(profile).resume, profile.background);
  EXPECT_EQ(ProfileDraft(profile).basics, QString());
}

TEST(ProfileDraftTest, SingleLine) {
  // The "\r\n" yields an empty piece between its two characters, which must not turn into a second
  // space.
  EXPECT_EQ(ProfileDraft::singleLine(u8("\n a \n\n b\r\nc ")), u8("a b c"));
}

}  // namespace
}  // namespace orvane
