/*
 * Checks the request body, the persona block and the splitting of recent lines against literal
 * values. Request tests go through decoded(), which encodes and parses again, so they cover the
 * JSON writer along with the key names. Persona tests start from sampleSource(), change what they
 * are about and call Profile::make with an in-memory settings store. GoogleTest builds a new
 * fixture for each test, so a setting stored in one does not reach another.
 */
#include "cloud/ai_request.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include "foundation/text.h"
#include "foundation/user_defaults.h"

namespace orvane {
namespace {

using Task = AIRequest::Task;
using Source = AIRequest::ProfileSource;

// As sets, the keys compare without regard to order, and a missing key fails just as an extra one
// does.
QSet<QString> keysOf(const QJsonObject& object) {
  const QStringList keys = object.keys();
  return QSet<QString>(keys.begin(), keys.end());
}

// EXPECT_TRUE does not stop the test, so "{}" stands in after a failed encode; the caller then
// compares an empty object instead of reading a value that is not there.
QJsonObject decoded(const AIRequest& request) {
  auto bytes = request.encode();
  EXPECT_TRUE(bytes.has_value());
  return QJsonDocument::fromJson(bytes.value_or("{}")).object();
}

// Politeness, stage, length and furigana all differ from the ProfileSource defaults, so a field
// that make() failed to map would show. The spaces around the first guardrail and the background
// are there to be trimmed.
Source sampleSource() {
  Source source;
  source.identity = u"三年经验的后端工程师"_qs;
  source.languageLevel = u"日语 N3"_qs;
  source.politeness = Source::Politeness::keigo;
  source.stage = Source::Stage::second;
  source.answerLength = Source::AnswerLength::shortLength;
  source.furiganaEnabled = true;
  source.guardrails = {u" 不要夸大日语水平 "_qs, u"不编造经历"_qs};
  source.persona = u"沉稳"_qs;
  source.strengths = {u"调试"_qs};
  source.background = u"  在东京做过两年 \n"_qs;
  return source;
}

TEST(AIRequestTest, OnlyTaskGivesOneKey) {
  AIRequest request;
  // Not the default task, rewrite, so the test also shows that the assigned value is the one
  // written.
  request.task = Task::notes;
  const QJsonObject body = decoded(request);
  // Compares the whole object, so an unset field written as null would fail here.
  EXPECT_EQ(body, (QJsonObject{{"task", "notes"}}));
}

// Sets each optional of AIRequest. A new field needs a value here and its key in `expected`, or
// its name goes unchecked.
TEST(AIRequestTest, EveryFieldIsWrittenInSnakeCaseAndNoneAsNull) {
  AIRequest request;
  request.task = Task::briefingRewrite;
  request.templateName = "general";
  request.heard = "h";
  request.recent = std::vector<AIRequest::Turn>{{"q", "a"}};
  request.currentAnswer = "c";
  request.bankQuestion = "bq";
  request.bankAnswer = "ba";
  // Set but empty, as is companyNotes below: both must reach the body, unlike a field that was
  // never set.
  request.cautions = QStringList{};
  request.companyNotes = "";
  request.targetTraits = QStringList{"t"};
  request.glossary = "g";
  request.interviewMemory = "m";
  request.interviewerOpening = "o";
  // A default profile has its three optional fields unset, which the last check of this test
  // relies on.
  request.profile = AIRequest::Profile{};
  request.transcript = "tr";
  request.previousMemory = "pm";
  request.newTranscript = "nt";
  request.company = "co";
  request.position = "po";
  request.meetingDate = "2026-01-02";
  request.companyUrl = "https://example.com/a";
  request.preparedQuestions = QStringList{"pq"};
  request.briefingTranscript = "bt";
  request.briefingState = "{}";
  request.briefingMinutes = "{}";
  request.drafts = std::vector<AIRequest::Draft>{{"k", "x"}};
  request.session = "S";
  request.effort = "max";
  request.speculative = true;

  const QJsonObject body = decoded(request);
  const QSet<QString> expected = {"task",
                                  "template",
                                  "heard",
                                  "recent",
                                  "current_answer",
                                  "bank_question",
                                  "bank_answer",
                                  "cautions",
                                  "company_notes",
                                  "target_traits",
                                  "glossary",
                                  "interview_memory",
                                  "interviewer_opening",
                                  "profile",
                                  "transcript",
                                  "previous_memory",
                                  "new_transcript",
                                  "company",
                                  "position",
                                  "meeting_date",
                                  "company_url",
                                  "prepared_questions",
                                  "briefing_transcript",
                                  "briefing_state",
                                  "briefing_minutes",
                                  "drafts",
                                  "session",
                                  "effort",
                                  "speculative"};
  EXPECT_EQ(keysOf(body), expected);
  // The key comparison above would accept a key whose value is null, so the values are looked at
  // separately.
  for (const QString& key : body.keys()) EXPECT_FALSE(body.value(key).isNull()) << qPrintable(key);
  EXPECT_EQ(body.value("task"), "briefing_rewrite");
  EXPECT_EQ(body.value("company_notes"), "") << "present even when empty";
  EXPECT_EQ(body.value("cautions"), QJsonArray()) << "present even when empty";
  EXPECT_EQ(body.value("recent"), (QJsonArray{QJsonObject{{"q", "q"}, {"a", "a"}}}));
  EXPECT_EQ(body.value("drafts"), (QJsonArray{QJsonObject{{"kind", "k"}, {"text", "x"}}}));
  EXPECT_EQ(body.value("speculative"), true);
  EXPECT_EQ(keysOf(body.value("profile").toObject()),
            (QSet<QString>{"identity", "background", "language_level", "stage", "politeness",
                           "length_seconds", "furigana", "guardrails", "persona", "strengths"}))
      << "the last three profile fields only when set";
}

// Repeats the names as literals instead of reading the table, so an accidental change to a name
// sent to the service fails here. Each pair is checked in both directions.
TEST(AIRequestTest, TaskNamesRoundTrip) {
  const std::vector<std::pair<Task, const char*>> names = {
      {Task::rewrite, "rewrite"},
      {Task::deepen, "deepen"},
      {Task::directions, "directions"},
      {Task::debrief, "debrief"},
      {Task::notes, "notes"},
      {Task::briefingLive, "briefing_live"},
      {Task::briefingMinutes, "briefing_minutes"},
      {Task::briefingDeep, "briefing_deep"},
      {Task::briefingRewrite, "briefing_rewrite"}};
  for (const auto& [task, name] : names) {
    EXPECT_EQ(toRaw(task), QString::fromLatin1(name));
    EXPECT_EQ(aiTaskFromRaw(QString::fromLatin1(name)), task);
  }
  // The spelling of the enumerator is not a raw name; the form with the underscore is needed.
  EXPECT_FALSE(aiTaskFromRaw("briefingLive").has_value());
}

class ProfileTest : public ::testing::Test {
 protected:
  // Starts empty, so until a test stores something the gist language is 简体中文 and the Japanese
  // level n2.
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
};

TEST_F(ProfileTest, MapsThePersona) {
  const auto profile =
      AIRequest::Profile::make(sampleSource(), u"工作背景"_qs, false, JapaneseLevel::n3, *defaults);
  EXPECT_EQ(profile.identity, u"三年经验的后端工程师"_qs);
  // The outer spaces and the line break of the sample are gone, and a blank line separates it from
  // the extra text.
  EXPECT_EQ(profile.background, u"在东京做过两年\n\n工作背景"_qs);
  // Calls the same helper as make(), so this shows that text and level are passed on, not what the
  // wording is.
  EXPECT_EQ(profile.languageLevel, languageLevelText(u"日语 N3"_qs, JapaneseLevel::n3));
  EXPECT_EQ(profile.stage, u"二面"_qs);
  EXPECT_EQ(profile.politeness, u"敬語・謙譲語"_qs);
  // The short length without `deepen`; with it the value would be 45.
  EXPECT_EQ(profile.lengthSeconds, 20);
  EXPECT_TRUE(profile.furigana);
  // The first guardrail is reworded to name the level, while the second, which is not about
  // Japanese, stays as it was.
  EXPECT_EQ(profile.guardrails,
            (QStringList{u"不要说成比 N3 更高的日语水平"_qs, u"不编造经历"_qs}));
  EXPECT_EQ(profile.persona, u"沉稳"_qs);
  EXPECT_EQ(profile.strengths, QStringList{u"调试"_qs});
  EXPECT_EQ(profile.gistLanguage, std::optional<QString>(u"简体中文"_qs));
  EXPECT_EQ(profile.jlpt, std::optional<QString>("N3"));
  EXPECT_FALSE(profile.fullTranslation.has_value());
}

TEST_F(ProfileTest, LabelsAndLengths) {
  struct Row {
    Source::Stage stage;
    Source::Politeness politeness;
    Source::AnswerLength length;
    bool deepen;
    const char16_t* stageLabel;
    const char16_t* politenessLabel;
    int seconds;
  };
  // The rows together cover each stage, politeness and length. The short length appears twice,
  // giving 45 with `deepen` and 20 without, and the detailed row shows that `deepen` leaves 60
  // alone.
  const std::vector<Row> rows = {
      {Source::Stage::casual, Source::Politeness::teineigo, Source::AnswerLength::shortLength, true,
       u"休闲面谈", u"丁寧語（です・ます）", 45},
      {Source::Stage::first, Source::Politeness::casual, Source::AnswerLength::standard, false,
       u"一面", u"カジュアル", 45},
      {Source::Stage::final, Source::Politeness::keigo, Source::AnswerLength::detailed, true,
       u"终面", u"敬語・謙譲語", 60},
      {Source::Stage::second, Source::Politeness::keigo, Source::AnswerLength::shortLength, false,
       u"二面", u"敬語・謙譲語", 20},
  };
  for (const Row& row : rows) {
    Source source = sampleSource();
    source.stage = row.stage;
    source.politeness = row.politeness;
    source.answerLength = row.length;
    const auto profile =
        AIRequest::Profile::make(source, {}, row.deepen, JapaneseLevel::n2, *defaults);
    EXPECT_EQ(profile.stage, QString::fromUtf16(row.stageLabel));
    EXPECT_EQ(profile.politeness, QString::fromUtf16(row.politenessLabel));
    EXPECT_EQ(profile.lengthSeconds, row.seconds);
  }
}

TEST_F(ProfileTest, BackgroundIsTrimmedCutAndJoined) {
  Source source = sampleSource();
  // Whitespace alone trims to nothing, so the extra text must stand without a blank line before
  // it.
  source.background = u" \n "_qs;
  EXPECT_EQ(
      AIRequest::Profile::make(source, u"额外"_qs, false, JapaneseLevel::n2, *defaults).background,
      u"额外"_qs);
  // Here both parts are empty. The background becomes an empty string, and its key is still
  // written because it is one of the ten fixed ones.
  const auto both = AIRequest::Profile::make(source, {}, false, JapaneseLevel::n2, *defaults);
  EXPECT_EQ(both.background, QString());
  EXPECT_TRUE(both.toJson().contains("background")) << "the key stays";

  // 1001 characters, one of them a family emoji of several code points.
  source.background = u"👨‍👩‍👧"_qs + QString(1000, u'字');
  const auto cut = AIRequest::Profile::make(source, u"X"_qs, false, JapaneseLevel::n2, *defaults);
  // The emoji counts as one character, so 999 of the 1000 others fit. It takes eight UTF-16 units,
  // so a cut by units would have kept just 992. The extra text follows after the cut and does not
  // count towards the limit.
  EXPECT_EQ(cut.background, u"👨‍👩‍👧"_qs + QString(999, u'字') + u"\n\nX"_qs);
}

TEST_F(ProfileTest, LevelAndSettings) {
  // Has to be stored before make() runs, since the profile takes a copy of the setting at that
  // moment.
  defaults->set(AIRequest::Profile::kGistLanguageKey, u"日本語"_qs);
  const auto unsure =
      AIRequest::Profile::make(sampleSource(), {}, false, JapaneseLevel::unsure, *defaults);
  // An unsure level is still sent, as "none", rather than leaving jlpt out.
  EXPECT_EQ(unsure.jlpt, std::optional<QString>("none"));
  EXPECT_EQ(unsure.gistLanguage, std::optional<QString>(u"日本語"_qs));
  // With no level to name, the first guardrail keeps its wording and just loses its outer spaces.
  EXPECT_EQ(unsure.guardrails, (QStringList{u"不要夸大日语水平"_qs, u"不编造经历"_qs}));

  EXPECT_EQ(japaneseLevelSetting(*defaults), JapaneseLevel::n2) << "absent";
  defaults->set(kJapaneseLevelKey, u"N4"_qs);
  EXPECT_EQ(japaneseLevelSetting(*defaults), JapaneseLevel::n4);
  // Level names are matched with their case: "N4" was accepted above, "n4" is not and falls back
  // to n2.
  defaults->set(kJapaneseLevelKey, u"n4"_qs);
  EXPECT_EQ(japaneseLevelSetting(*defaults), JapaneseLevel::n2) << "names no level";
  // An integer under the key also ends in the default, even though 4 is the digit of a real level.
  defaults->set(kJapaneseLevelKey, qint64(4));
  EXPECT_EQ(japaneseLevelSetting(*defaults), JapaneseLevel::n2) << "not a string";
}

TEST(AIRequestTest, TurnsFromRecentLines) {
  // In turn: a plain exchange; a line without a marker, whose answer is empty; a label in
  // mid-sentence and a second marker, which stays in the answer; and spaces on both sides of the
  // label, which are both kept, giving two before 空格.
  const QStringList recent = {
      u"面试官：你好\n我的回答：您好"_qs,
      u"只有问题"_qs,
      u"问面试官：为什么\n我的回答：一\n我的回答：二"_qs,
      u" 面试官： 空格 \n我的回答："_qs,
  };
  const std::vector<AIRequest::Turn> expected = {
      {u"你好"_qs, u"您好"_qs},
      {u"只有问题"_qs, QString()},
      {u"问为什么"_qs, u"一\n我的回答：二"_qs},
      {u"  空格 "_qs, QString()},
  };
  EXPECT_EQ(AIRequest::turns(recent), expected);
}

}  // namespace
}  // namespace orvane
