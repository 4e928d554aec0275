/*
 * Checks how a persona library is decoded from JSON, repaired, encoded, searched, grouped and
 * changed in memory, and how glossary entries correct heard text and pass to and from their text
 * forms. Decoding repairs damaged fields one by one, and encoding gives a fixed layout that
 * decodes to an equal library again. Names and tags of the built-ins are translated only when
 * shown; the stored spelling stays the same in every interface language. Tests that depend on a
 * language hold a test::UiLanguage for as long as they need it, so declaring it before the calls
 * matters.
 */
#include "interview/persona/assist_profile.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include "model/text/traditional_chinese.h"
#include "model/text/ui_text_profiles.h"
#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

// Spelled like the literal prefix but called as a function; it turns the source's UTF-8 bytes into
// a QString.
QString u8(const char* text) { return QString::fromUtf8(text); }

// A persona file as earlier versions and hand edits left it.
const char* const kLegacyFile = R"({
  "selectedID": "aaaaaaaa-0000-4000-8000-000000000001",
  "defaultID": "not-a-uuid",
  "companyBindings": {"ソニー": "aaaaaaaa-0000-4000-8000-000000000001", "x": 7},
  "extra": true,
  "profiles": [
    {
      "id": "aaaaaaaa-0000-4000-8000-000000000001",
      "name": "日本求职面试（N2）",
      "identity": "（在这里写你是谁）",
      "languageLevel": "日语 简明口语（N2）",
      "politeness": "敬語・謙譲語",
      "stage": "三面",
      "answerLength": "详细 60秒",
      "furiganaEnabled": true,
      "guardrails": ["  不要说成 N1 或夸大日语水平 ", " 别的规则 "],
      "asrGlossary": [{"term": "ソニー", "misheard": ["ソニ"]}, {"term": "NTT"}],
      "persona": "誠実",
      "strengths": [" 粘り強さ "],
      "tags": [" 営業 ", "営業", "", "IT", "it"],
      "background": "a/b"
    },
    {
      "id": "AAAAAAAA-0000-4000-8000-000000000002",
      "name": "B",
      "languageLevel": "Ｎ１ 商务日语",
      "asrGlossary": [{"term": "楽天", "misheard": ["ラクテン"]}]
    },
    {"name": "C", "languageLevel": "N6 日语"}
  ]
})";

// Each expectation pairs one damaged field of the text above with its repaired value. A bad field
// must cost only itself, never the persona or the file.
TEST(AssistProfileTest, LegacyFileIsRepairedFieldByField) {
  const auto library = AssistProfileLibrary::decode(kLegacyFile);
  ASSERT_TRUE(library.has_value());
  ASSERT_EQ(library->profiles.size(), 3);
  const AssistProfile& first = library->profiles[0];
  // Ids are written in upper case whatever case the file used.
  EXPECT_EQ(uuidText(first.id), u"AAAAAAAA-0000-4000-8000-000000000001");
  // The language level in brackets is cut from the stored name, and likewise from the language
  // level below.
  EXPECT_EQ(first.name, u8("日本求职面试"));
  // The bracketed hint to write something here counts as no input, so the identity becomes empty.
  EXPECT_EQ(first.identity, QString());
  EXPECT_EQ(first.languageLevel, u8("日语 简明口语"));
  EXPECT_EQ(first.politeness, PolitenessLevel::keigo);
  // The file's stage gives the same value as a missing one, as the second persona shows.
  EXPECT_EQ(first.stage, InterviewStage::first);
  EXPECT_EQ(first.answerLength, AnswerLength::detailed);
  EXPECT_TRUE(first.furiganaEnabled);
  // The first rule is replaced by its current wording, although spaces surround it in the file.
  // The other rule is the user's own text and keeps even its spaces.
  EXPECT_EQ(first.guardrails, (QStringList{u8("不要夸大日语水平"), u8(" 别的规则 ")}));
  EXPECT_TRUE(first.asrGlossary.isEmpty()) << "one entry without misheard empties the glossary";
  EXPECT_EQ(first.strengths, QStringList{u8(" 粘り強さ ")});
  // Tags are trimmed and compared without regard to case, and the first spelling wins: five
  // entries shrink to two. Strengths, by contrast, keep their spaces.
  EXPECT_EQ(first.tags, (QStringList{u8("営業"), u8("IT")}));

  const AssistProfile& second = library->profiles[1];
  // The level is recognised in full-width characters too and is removed together with the space
  // after it.
  EXPECT_EQ(second.languageLevel, u8("商务日语"));
  EXPECT_EQ(second.asrGlossary, (QList<ASRGlossaryEntry>{{u8("楽天"), {u8("ラクテン")}}}))
      << "only the persona with the broken entry loses its glossary";
  EXPECT_EQ(second.identity, QString());
  EXPECT_EQ(second.stage, InterviewStage::first);

  // N6 is not taken for a level, so the text stays as it is.
  EXPECT_EQ(library->profiles[2].languageLevel, u8("N6 日语"));
  EXPECT_EQ(library->selectedID, first.id);
  // A malformed default id reads as no default and does not make the file unreadable.
  EXPECT_FALSE(library->defaultID.has_value());
  EXPECT_TRUE(library->companyBindings.isEmpty()) << "one non-UUID binding empties the map";
}

TEST(AssistProfileTest, PersonaWithOnlyANameGetsDefaultsAndANewIdOnEachRead) {
  const QByteArray file = R"({"profiles": [{"name": "X"}]})";
  const auto once = AssistProfileLibrary::decode(file);
  const auto twice = AssistProfileLibrary::decode(file);
  ASSERT_TRUE(once && twice);
  const AssistProfile& p = once->profiles.at(0);
  EXPECT_FALSE(p.id.isNull());
  // A persona without an id gets a random one on each read, so its identity is stable only once
  // the library has been saved.
  EXPECT_NE(p.id, twice->profiles.at(0).id);
  AssistProfile expected = AssistProfile::blank(u"X"_qs);
  // blank makes an id of its own, so the decoded one is copied before the remaining fields are
  // compared.
  expected.id = p.id;
  EXPECT_EQ(p, expected);
}

TEST(AssistProfileTest, UnreadableProfileListAndNonJson) {
  // One entry that is no object discards the valid persona A as well, yet decoding succeeds with
  // an empty list. The caller has to check for that case separately.
  const auto mixed = AssistProfileLibrary::decode(R"({"profiles": [{"name": "A"}, 3]})");
  ASSERT_TRUE(mixed.has_value());
  EXPECT_TRUE(mixed->profiles.isEmpty());
  // Valid JSON whose root is not an object fails just like broken JSON.
  EXPECT_FALSE(AssistProfileLibrary::decode("[1]").has_value());
  EXPECT_FALSE(AssistProfileLibrary::decode("{").has_value());
}

TEST(AssistProfileTest, EncodingIsSortedUpperCaseAndKeepsSlashes) {
  AssistProfileLibrary library;
  AssistProfile p = AssistProfile::blank(u"A/B"_qs);
  // Given in lower case on purpose; the text below has it in upper case in all three places.
  p.id = QUuid::fromString(u"aaaaaaaa-0000-4000-8000-00000000000f");
  p.asrGlossary = {{u8("ソニー"), {u8("ソニ")}}};
  library.profiles = {p};
  library.selectedID = p.id;
  library.companyBindings.insert(u8("ソニー"), p.id);
  // The exact bytes are fixed: keys in alphabetical order, two spaces of indentation, a space on
  // both sides of the colon, and the slash in A/B without a backslash. There is no defaultID key
  // because no default is set, while empty strings and lists are written out.
  const QByteArray golden = R"({
  "companyBindings" : {
    "ソニー" : "AAAAAAAA-0000-4000-8000-00000000000F"
  },
  "profiles" : [
    {
      "answerLength" : "标准 45秒",
      "asrGlossary" : [
        {
          "misheard" : [
            "ソニ"
          ],
          "term" : "ソニー"
        }
      ],
      "background" : "",
      "furiganaEnabled" : false,
      "guardrails" : [],
      "id" : "AAAAAAAA-0000-4000-8000-00000000000F",
      "identity" : "",
      "languageLevel" : "日语 简明口语",
      "name" : "A/B",
      "persona" : "",
      "politeness" : "丁寧語（です・ます）",
      "stage" : "一面",
      "strengths" : [],
      "tags" : []
    }
  ],
  "selectedID" : "AAAAAAAA-0000-4000-8000-00000000000F"
})";
  EXPECT_EQ(library.encode(), golden);
  // The layout must also lose nothing, so the text is read back and compared as a whole.
  EXPECT_EQ(AssistProfileLibrary::decode(golden).value(), library);
}

TEST(AssistProfileTest, LegacyFileReencodesToTheGoldenText) {
  const auto library = AssistProfileLibrary::decode(kLegacyFile);
  ASSERT_TRUE(library.has_value());
  const QString text = QString::fromUtf8(library->encode());
  // JSON allows an escaped slash, so a changed encoder setting would still give a readable file;
  // only a look at the text reveals it.
  EXPECT_FALSE(text.contains(u"\\/")) << text.toStdString();
  EXPECT_TRUE(text.contains(u"\"background\" : \"a/b\""));
  EXPECT_TRUE(text.contains(u"\"selectedID\" : \"AAAAAAAA-0000-4000-8000-000000000001\""));
  // The malformed default was dropped on reading and must not return on writing.
  EXPECT_FALSE(text.contains(u"defaultID"));
  EXPECT_LT(text.indexOf(u"\"answerLength\""), text.indexOf(u"\"tags\""));
  EXPECT_LT(text.indexOf(u"\"companyBindings\""), text.indexOf(u"\"profiles\""));
  // Re-reading the written text gives the same library (ids included).
  EXPECT_EQ(AssistProfileLibrary::decode(text.toUtf8()).value(), *library);
}

TEST(AssistProfileTest, BuiltInsHaveTheirFixedIdsAndSettings) {
  const AssistProfileLibrary library = AssistProfileLibrary::builtInDefault();
  ASSERT_EQ(library.profiles.size(), 3);
  // These ids are stored in users' files and decide whether a persona counts as built-in. A
  // changed one would turn an already saved built-in into a persona of the user's.
  EXPECT_EQ(uuidText(library.profiles[0].id), u"6A0C0F51-0001-4000-8000-000000000001");
  EXPECT_EQ(uuidText(library.profiles[1].id), u"6A0C0F51-0002-4000-8000-000000000002");
  EXPECT_EQ(uuidText(library.profiles[2].id), u"6A0C0F51-0003-4000-8000-000000000003");
  EXPECT_EQ(library.selectedID, library.profiles[0].id);
  EXPECT_EQ(library.profiles[1].answerLength, AnswerLength::shortLength);
  EXPECT_EQ(library.profiles[2].stage, InterviewStage::casual);
  EXPECT_EQ(library.profiles[0].guardrails.size(), 4);
  // Selecting, renaming and restoring rely on this check, so each built-in has to pass it.
  for (const AssistProfile& p : library.profiles) EXPECT_TRUE(AssistProfile::isBuiltInId(p.id));
}

// A blank persona with its tags set directly, without the cleaning that decoding applies, so a
// test sees exactly the tags it passes.
AssistProfile tagged(const char* name, QStringList tags) {
  AssistProfile p = AssistProfile::blank(u8(name));
  p.tags = std::move(tags);
  return p;
}

TEST(AssistProfileTest, SelectionQueriesFallBack) {
  AssistProfileLibrary library;
  // An empty library still yields a persona, so callers need no case for none.
  EXPECT_EQ(library.selectedProfile().id, AssistProfile::jobInterviewPreset().id);
  library.profiles = {tagged("A", {}), tagged("B", {})};
  // This id belongs to no persona, so the query falls back to the first one, A.
  library.selectedID = QUuid::createUuid();
  EXPECT_EQ(library.selectedProfile().name, u"A");
  library.defaultID = library.profiles[1].id;
  EXPECT_EQ(library.defaultProfile()->name, u"B");
  // The map is filled with the reduced company name as key, while the query below passes the name
  // with its legal form. The query therefore has to reduce the name itself before it looks it up.
  library.companyBindings.insert(u8("ソニー"), library.profiles[1].id);
  // A binding to a persona that does not exist gives the same answer as no binding at all.
  library.companyBindings.insert(u8("楽天"), QUuid::createUuid());
  EXPECT_EQ(library.boundProfile(u8("ソニー株式会社"))->name, u"B");
  EXPECT_FALSE(library.boundProfile(u8("楽天")).has_value());
  EXPECT_FALSE(library.boundProfile(u8("トヨタ")).has_value());
}

TEST(AssistProfileTest, SearchTokens) {
  AssistProfile p = tagged("Sales Lead", {u8("営業")});
  p.strengths = {u8("粘り強さ")};
  struct Row {
    const char* search;
    bool matches;
  };
  // The search is split at spaces and at the Japanese comma, and every part has to be found
  // somewhere, in any case of letters. A blank search has no parts and matches. In the fifth row
  // the tag is found but IT is not, so the whole search fails. The stage can be searched, the
  // politeness cannot.
  const Row rows[] = {{"   ", true},        {"sales", true},     {"SALES 営業", true},
                      {"営業、粘り", true}, {"営業、IT", false}, {"一面", true},
                      {"丁寧語", false}};
  for (const Row& row : rows) EXPECT_EQ(p.matches(u8(row.search)), row.matches) << row.search;
}

TEST(AssistProfileTest, GroupsByFirstTagUntaggedLastDefaultFirst) {
  AssistProfileLibrary library;
  library.profiles = {tagged("a", {u8("営業")}), tagged("b", {}), tagged("c", {u8("IT")}),
                      tagged("d", {u8("営業"), u8("IT")})};
  // The default is the last persona in the list, so its move to the front of its group is visible
  // below.
  library.defaultID = library.profiles[3].id;
  const auto groups = library.groups(QString());
  ASSERT_EQ(groups.size(), 3);
  EXPECT_EQ(groups[0].tag, u8("営業"));
  // No language is set up to this point, so this expects the test run to start in English.
  EXPECT_EQ(groups[0].title, u8("Sales")) << "a built-in's tag, in the interface language";
  // Only the first tag decides the group: d also carries IT but appears under its first tag alone.
  // There it comes before a because it is the default.
  ASSERT_EQ(groups[0].profiles.size(), 2);
  EXPECT_EQ(groups[0].profiles[0].name, u"d");
  EXPECT_EQ(groups[0].profiles[1].name, u"a");
  EXPECT_EQ(groups[1].title, u"IT");
  EXPECT_EQ(groups[2].title, UIText::untaggedProfileGroupTitle());
  EXPECT_TRUE(groups[2].tag.isEmpty());
  // Groups without a match are left out, so a search without results gives an empty list.
  EXPECT_TRUE(library.groups(u"nothing-matches"_qs).isEmpty());

  // Holds until the end of the test, so the group title and the hint below are expected in
  // Traditional Chinese.
  const test::UiLanguage traditional("zh-TW");
  EXPECT_EQ(library.groups(QString()).last().title, convertToTraditionalChinese(u8("未分类")));
  EXPECT_EQ(sentenceHint(AnswerLength::standard), convertToTraditionalChinese(u8("3〜5 句")));
  EXPECT_EQ(toRaw(InterviewStage::final), u8("终面")) << "raw values are never converted";
}

// What the built-in items are called in each interface language.
struct BuiltInNames {
  // The language code handed to test::UiLanguage; the remaining fields are the texts expected
  // while it is in force.
  const char* language;
  const char* jobInterview;
  const char* business;
  const char* bilingual;
  const char* generalTrack;  // the job-interview persona's first tag, "総合職"
  const char* japanese;      // the second tag of every built-in, "日语"
  const char* untagged;
  // Unlike the names above, this one is stored: it becomes the persona's name in the language of
  // the moment it is added.
  const char* newProfile;
};

// Needs no state of its own; each row of the table below runs as a separate test.
class BuiltInNamesTest : public ::testing::TestWithParam<BuiltInNames> {};

TEST_P(BuiltInNamesTest, BuiltInsShowTheirNamesInTheInterfaceLanguageUntilRenamed) {
  const BuiltInNames& row = GetParam();
  const test::UiLanguage language(row.language);
  const AssistProfile job = AssistProfile::jobInterviewPreset();
  EXPECT_EQ(job.displayName(), u8(row.jobInterview));
  EXPECT_EQ(AssistProfile::businessPreset().displayName(), u8(row.business));
  EXPECT_EQ(AssistProfile::bilingualMeetingPreset().displayName(), u8(row.bilingual));
  EXPECT_EQ(job.displayTag(u8("総合職")), u8(row.generalTrack));
  EXPECT_EQ(job.displayTag(u8("日语")), u8(row.japanese));
  // What is stored keeps its spelling.
  EXPECT_EQ(job.name, u8("日本求职面试"));
  // The JSON is checked while the interface language is active, because a translated name that
  // reached the file would later look like a rename.
  EXPECT_EQ(job.toJson().value(u"name"_qs).toString(), u8("日本求职面试"));
  EXPECT_EQ(job.toJson().value(u"tags"_qs).toArray().first().toString(), u8("総合職"));

  // A renamed built-in shows the user's name; a persona of the user's with a built-in's name is
  // the user's, whatever it is called. The built-ins' tags stay the application's words on the
  // user's own personas (the guide's copy of a built-in carries them); other tags show as typed.
  AssistProfile renamed = job;
  // The id is still the built-in's, so it is the changed name alone that stops the translation.
  renamed.name = u8("私の面接");
  EXPECT_EQ(renamed.displayName(), u8("私の面接"));
  // Same name as the built-in but a new id, so the name is shown as typed in every language.
  AssistProfile lookalike = AssistProfile::blank(u8("日本求职面试"));
  lookalike.tags = {u8("総合職"), u8("日语"), u8("IT・DX")};
  EXPECT_EQ(lookalike.displayName(), u8("日本求职面试"));
  EXPECT_EQ(lookalike.displayTag(u8("総合職")), u8(row.generalTrack));
  EXPECT_EQ(lookalike.displayTag(u8("日语")), u8(row.japanese));
  EXPECT_EQ(lookalike.displayTag(u8("IT・DX")), u8("IT・DX")) << "not a built-in's tag";
  EXPECT_EQ(lookalike.tags.first(), u8("総合職")) << "stored as typed";

  AssistProfileLibrary library = AssistProfileLibrary::builtInDefault();
  // Adds a persona without tags, since otherwise there would be no untagged group at the end to
  // check.
  library.profiles.append(tagged("Z", {}));
  const QList<AssistProfileLibrary::Group> groups = library.groups(QString());
  ASSERT_FALSE(groups.isEmpty());
  EXPECT_EQ(groups.first().title, u8(row.generalTrack));
  EXPECT_EQ(groups.first().tag, u8("総合職"));
  EXPECT_EQ(groups.last().title, u8(row.untagged));

  AssistProfileLibrary added;
  // Without a template the new persona gets the default name, and the empty library has nothing
  // for it to collide with.
  added.add(std::nullopt);
  EXPECT_EQ(added.profiles.first().name, u8(row.newProfile));
}

// For zh-CN the expected job-interview name equals the stored one, so the other four rows are what
// tells a translated name from a stored one. Where two languages share a text, as both Chinese
// rows do for a new persona, it is repeated so that each row is complete.
INSTANTIATE_TEST_SUITE_P(
    FiveLanguages, BuiltInNamesTest,
    ::testing::Values(BuiltInNames{"en-US", "Job interview in Japan",
                                   "Japanese business / client talks", "Bilingual meetings",
                                   "General track", "Japanese", "Untagged", "New profile"},
                      BuiltInNames{"ko-KR", "일본 취업 면접", "일본 기업 비즈니스·고객 응대",
                                   "이중 언어 회의", "종합직", "일본어", "미분류", "새 프로필"},
                      BuiltInNames{"ja-JP", "日本での就職面接", "日系企業の商談・顧客対応",
                                   "バイリンガル会議", "総合職", "日本語", "未分類",
                                   "新しいプロフィール"},
                      BuiltInNames{"zh-CN", "日本求职面试", "日企商务/客户沟通", "通用双语会议",
                                   "総合職", "日语", "未分类", "新 Profile"},
                      BuiltInNames{"zh-TW", "日本求職面試", "日企商務/客戶溝通", "通用雙語會議",
                                   "総合職", "日語", "未分類", "新 Profile"}));

TEST(AssistProfileTest, AUserTagSpelledLikeTheUntaggedGroupIsAGroupOfItsOwn) {
  const test::UiLanguage english("en-US");
  AssistProfileLibrary library;
  // In English the heading of the untagged group reads exactly like b's tag, and c's tag is the
  // Chinese wording of that heading.
  library.profiles = {tagged("a", {}), tagged("b", {u"Untagged"_qs}), tagged("c", {u8("未分类")})};
  const auto groups = library.groups(QString());
  // Groups are told apart by tag and not by title; comparing titles would merge a with b. The
  // untagged group is recognised by its empty tag and stays last.
  ASSERT_EQ(groups.size(), 3);
  EXPECT_EQ(groups[0].tag, u"Untagged"_qs);
  EXPECT_EQ(groups[1].title, u8("未分类"));
  EXPECT_EQ(groups[2].title, u"Untagged"_qs);
  EXPECT_TRUE(groups[2].tag.isEmpty());
  EXPECT_EQ(groups[2].profiles.first().name, u"a"_qs);
}

TEST(AssistProfileTest, SearchFindsABuiltInByItsShownName) {
  const test::UiLanguage english("en-US");
  // The stored name is Chinese, so this match can only come from the text shown in English.
  EXPECT_TRUE(AssistProfile::businessPreset().matches(u"client talks"_qs));
  // This word is not part of the shown name, so the search has to reach beyond it.
  EXPECT_TRUE(AssistProfile::businessPreset().matches(u"sales"_qs));
  // The stored spelling still finds the persona while the interface is in English.
  EXPECT_TRUE(AssistProfile::businessPreset().matches(u8("日企商务")));
}

TEST(AssistProfileTest, AllTagsMostUsedFirstTiesByText) {
  AssistProfileLibrary library;
  library.profiles = {tagged("a", {u"b"_qs, u"z"_qs}), tagged("b", {u"z"_qs, u"a"_qs}),
                      tagged("c", {u"z"_qs})};
  // z is used three times, a and b once each. b is met first in the list, but the tie is settled
  // by text, so a precedes it.
  EXPECT_EQ(library.allTags(), (QStringList{u"z"_qs, u"a"_qs, u"b"_qs}));
}

TEST(AssistProfileTest, NormalizedTags) {
  EXPECT_EQ(
      AssistProfile::normalizedTags({u" Excel "_qs, u"excel"_qs, u""_qs, u"\n"_qs, u"SQL"_qs}),
      (QStringList{u"Excel"_qs, u"SQL"_qs}));
}

TEST(AssistProfileTest, LibraryMutations) {
  const test::UiLanguage chinese("zh-CN");
  AssistProfileLibrary library;
  library.add(std::nullopt);
  library.add(std::nullopt);
  EXPECT_EQ(library.profiles[0].name, u8("新 Profile"));
  EXPECT_EQ(library.profiles[1].name, u8("新 Profile 2"));
  // Adding also moves the selection to the new persona, as duplicating does below.
  EXPECT_EQ(library.selectedID, library.profiles[1].id);

  AssistProfileLibrary named;
  // The obvious name for a copy is taken, which forces the numbered one.
  named.profiles = {tagged("X", {}), tagged("X 副本", {})};
  named.duplicate(named.profiles[0].id);
  EXPECT_EQ(named.profiles.last().name, u8("X 副本 2"));
  EXPECT_EQ(named.selectedID, named.profiles.last().id);

  AssistProfileLibrary restored;
  // Only the missing built-ins are appended, in their own order, and the one present keeps its
  // place. The result is therefore business, job interview, bilingual, and not the default order.
  restored.profiles = {AssistProfile::businessPreset()};
  restored.restoreBuiltIns();
  ASSERT_EQ(restored.profiles.size(), 3);
  EXPECT_EQ(restored.profiles[1].id, AssistProfile::jobInterviewPreset().id);
  EXPECT_EQ(restored.profiles[2].id, AssistProfile::bilingualMeetingPreset().id);
}

TEST(GlossaryTest, Corrections) {
  // The last entry has an empty misheard form, which has to be skipped: an empty text would match
  // at every position and scatter the term through the sentence.
  const QList<ASRGlossaryEntry> entries = {
      {u8("ソニー"), {u8("ソニ")}},
      {u8("楽天モバイル"), {u8("ラクテン"), u8("ラクテンモバイル")}},
      {u8("空"), {QString()}}};
  struct Row {
    const char* heard;
    const char* corrected;
  };
  // In the third row the outer two words are corrected, while the middle one is already the term
  // and must not gain a second long mark. In the fourth, replacing the shorter form first would
  // turn the longer word into the term followed by a doubled ending, so the longer form is tried
  // first.
  const Row rows[] = {
      {"ソニの面接", "ソニーの面接"},
      {"ソニーの面接", "ソニーの面接"},  // the term itself holds the misheard form
      {"ソニとソニーとソニ", "ソニーとソニーとソニー"},
      {"ラクテンモバイルとラクテン", "楽天モバイルと楽天モバイル"},  // longest first
      {"", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ASRGlossaryEntry::applyCorrections(u8(row.heard), entries), u8(row.corrected))
        << row.heard;
  }
}

TEST(GlossaryTest, PromptBlock) {
  // Without a company and without entries the prompt still gets a text that says none; a company
  // of blanks counts as missing.
  EXPECT_EQ(ASRGlossaryEntry::promptText(std::nullopt, {}), u8("（无）"));
  EXPECT_EQ(ASRGlossaryEntry::promptText(u8(" \t"), {}), u8("（无）"));
  const QList<ASRGlossaryEntry> entries = {
      {u8("ソニー "), {}}, {u8("NTT"), {u8("エヌティー"), u8("NT")}}, {u8("AWS"), {}}};
  // The company comes first and is trimmed before the comparison, so its own glossary entry is not
  // listed a second time. Misheard forms appear as examples only where there are any, which leaves
  // AWS as a bare term.
  EXPECT_EQ(ASRGlossaryEntry::promptText(u8("ソニー "), entries),
            u8("- ソニー（今回の応募先。音が近い言葉はこの社名として扱う）\n"
               "- NTT（誤認識の例：エヌティー、NT）\n- AWS"));
}

TEST(GlossaryTest, EditorLines) {
  struct Row {
    const char* line;
    std::optional<ASRGlossaryEntry> entry;
  };
  // The first equals sign after the term splits the line, in either width, so the rest of a = b =
  // c stays one form. A leading sign is skipped, which makes x the term in the last row. The forms
  // are split at three kinds of comma, and the term itself is dropped from them, as the first row
  // shows. Comments, blanks and a lone sign give no entry.
  const Row rows[] = {
      {" 楽天 = a, b、c，楽天 ", ASRGlossaryEntry{u8("楽天"), {u"a"_qs, u"b"_qs, u"c"_qs}}},
      {"# comment = x", std::nullopt},
      {"=", std::nullopt},
      {"   ", std::nullopt},
      {"AWS", ASRGlossaryEntry{u"AWS"_qs, {}}},
      {"＝NTT＝エヌ", ASRGlossaryEntry{u"NTT"_qs, {u8("エヌ")}}},
      {"a = b = c", ASRGlossaryEntry{u"a"_qs, {u"b = c"_qs}}},
      {" = x", ASRGlossaryEntry{u"x"_qs, {}}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ASRGlossaryEntry::parseLine(u8(row.line)), row.entry) << row.line;
  }
  const QList<ASRGlossaryEntry> entries = {{u8("楽天"), {u"a"_qs, u"b"_qs}}, {u"AWS"_qs, {}}};
  // An entry without misheard forms is written without an equals sign, which parses back to the
  // same entry.
  EXPECT_EQ(ASRGlossaryEntry::editorText(entries), u8("楽天 = a, b\nAWS"));
  // A carriage return with line feed, the Unicode line separator and a plain line feed all end a
  // line. The comment line vanishes, while the repeated AWS is kept: parsing does not remove
  // duplicates.
  EXPECT_EQ(ASRGlossaryEntry::parseEditorText(u8("楽天 = a, b\r\n# x\u2028AWS\nAWS")),
            (entries + QList<ASRGlossaryEntry>{{u"AWS"_qs, {}}}));
}

TEST(AssistProfileTest, SentenceHints) {
  const test::UiLanguage language("ja-JP");
  EXPECT_EQ(sentenceHint(AnswerLength::shortLength), u8("2〜3 句"));
  EXPECT_EQ(sentenceHint(AnswerLength::detailed), u8("5〜7 句"));
  // The hint is text for display, but this is the value kept in files, so it stays Chinese even
  // under the Japanese interface.
  EXPECT_EQ(toRaw(AnswerLength::shortLength), u8("简短 20秒"));
  EXPECT_EQ(answerLengthFromRaw(u8("标准 45秒")), AnswerLength::standard);
  // A raw value has to match in full. The stored text goes on with a bracketed part, so its
  // beginning alone gives no level.
  EXPECT_FALSE(politenessLevelFromRaw(u8("丁寧語")).has_value());
}

}  // namespace
}  // namespace orvane
