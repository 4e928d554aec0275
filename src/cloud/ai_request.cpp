/*
 * Builds the JSON body of a request to the AI service. A caller fills the optional fields, gets
 * the persona block from Profile::make and the earlier exchanges from turns(), then calls
 * encode(), which passes the tree from toJson() to the compact writer. Enum values become fixed
 * names or Chinese and Japanese label text on the way. No state is kept between calls: settings
 * are read from the given store whenever a profile or a level is asked for.
 */
#include "cloud/ai_request.h"

#include <QJsonArray>
#include <array>
#include <utility>

#include "foundation/raw_values.h"
#include "foundation/text.h"
#include "foundation/user_defaults.h"

namespace orvane {

namespace {

using Task = AIRequest::Task;
using Source = AIRequest::ProfileSource;

// Serves both directions, toRaw and aiTaskFromRaw, so a new Task needs its row here. The names go
// out as the "task" value of the body.
constexpr auto kTaskNames = std::to_array<RawValue<Task>>({
    {Task::rewrite, u"rewrite"},
    {Task::deepen, u"deepen"},
    {Task::directions, u"directions"},
    {Task::debrief, u"debrief"},
    {Task::notes, u"notes"},
    {Task::briefingLive, u"briefing_live"},
    {Task::briefingMinutes, u"briefing_minutes"},
    {Task::briefingDeep, u"briefing_deep"},
    {Task::briefingRewrite, u"briefing_rewrite"},
});

// The line break is part of the marker, so the same words in the middle of a line do not split an
// exchange.
const QString kAnswerMarker = QStringLiteral("\n我的回答：");
const QString kInterviewerLabel = QStringLiteral("面试官：");

QJsonArray stringArray(const QStringList& values) { return QJsonArray::fromStringList(values); }

// Tests presence, not content: an unset value leaves no key, while an empty string is still
// written as "".
void put(QJsonObject& object, const char* key, const std::optional<QString>& value) {
  if (value) object.insert(QLatin1StringView(key), *value);
}

// As above for lists: a list that is set but empty is written as [].
void put(QJsonObject& object, const char* key, const std::optional<QStringList>& value) {
  if (value) object.insert(QLatin1StringView(key), stringArray(*value));
}

QString stageLabel(Source::Stage stage) {
  switch (stage) {
    case Source::Stage::casual:
      return QStringLiteral("休闲面谈");
    case Source::Stage::first:
      return QStringLiteral("一面");
    case Source::Stage::second:
      return QStringLiteral("二面");
    case Source::Stage::final:
      return QStringLiteral("终面");
  }
  // Reached just for a value outside the enumerators. It repeats the label of Stage::first, the
  // default in ProfileSource.
  return QStringLiteral("一面");
}

QString politenessLabel(Source::Politeness politeness) {
  switch (politeness) {
    case Source::Politeness::teineigo:
      return QStringLiteral("丁寧語（です・ます）");
    case Source::Politeness::keigo:
      return QStringLiteral("敬語・謙譲語");
    case Source::Politeness::casual:
      return QStringLiteral("カジュアル");
  }
  // Same kind of fallback, here with the label of the default, teineigo.
  return QStringLiteral("丁寧語（です・ます）");
}

// `deepen` changes the short length alone, raising it from 20 to 45 seconds. Standard stays at 45
// and detailed at 60.
int secondsFor(Source::AnswerLength length, bool deepen) {
  switch (length) {
    case Source::AnswerLength::shortLength:
      return deepen ? 45 : 20;
    case Source::AnswerLength::standard:
      return 45;
    case Source::AnswerLength::detailed:
      return 60;
  }
  return 45;
}

}  // namespace

QString toRaw(Task task) { return rawValueOf(kTaskNames, task); }

std::optional<Task> aiTaskFromRaw(const QString& raw) { return valueOfRaw(kTaskNames, raw); }

// Two different misses end in n2: no string under the key, and a string that names no level.
// Callers thus cannot tell a missing setting from an unknown one.
JapaneseLevel japaneseLevelSetting(const UserDefaults& defaults) {
  const std::optional<QString> stored =
      defaults.stringValue(QString::fromLatin1(kJapaneseLevelKey));
  if (!stored) return JapaneseLevel::n2;
  return japaneseLevelFromRaw(*stored).value_or(JapaneseLevel::n2);
}

// Copies the plain fields and derives the rest from the enums, the level and the settings.
// gistLanguage and jlpt are always set here, so their keys appear in each block built this way;
// fullTranslation stays unset and is left to the caller.
AIRequest::Profile AIRequest::Profile::make(const ProfileSource& source,
                                            const QString& extraBackground, bool deepen,
                                            JapaneseLevel level, const UserDefaults& defaults) {
  Profile profile;
  profile.identity = source.identity;
  profile.persona = source.persona;
  profile.strengths = source.strengths;
  profile.furigana = source.furiganaEnabled;

  // Trimming comes first so that outer whitespace does not use up the limit. The cut counts
  // graphemes, so an emoji made of several code points is kept or dropped whole. The limit applies
  // to the user's own text; extraBackground is added afterwards at full length.
  const QString own = text::graphemePrefix(source.background.trimmed(), kBackgroundLimit);
  // With no text of its own, the background is extraBackground alone, without a leading blank
  // line.
  profile.background =
      own.isEmpty() ? extraBackground : own + QStringLiteral("\n\n") + extraBackground;

  profile.languageLevel = languageLevelText(source.languageLevel, level);
  profile.stage = stageLabel(source.stage);
  profile.politeness = politenessLabel(source.politeness);
  profile.lengthSeconds = secondsFor(source.answerLength, deepen);
  // Takes the same level as languageLevelText and jlpt, so that the three agree. For n3, a
  // guardrail against exaggerating one's Japanese becomes one that names N3.
  profile.guardrails = adjustedGuardrails(source.guardrails, level);
  profile.gistLanguage = defaults.stringValue(QString::fromLatin1(kGistLanguageKey))
                             .value_or(QStringLiteral("简体中文"));
  profile.jlpt = toRaw(level);
  return profile;
}

// The ten keys of the initializer are written even when their values are empty; the three optional
// ones need a value.
QJsonObject AIRequest::Profile::toJson() const {
  QJsonObject object{
      {QStringLiteral("identity"), identity},
      {QStringLiteral("background"), background},
      {QStringLiteral("language_level"), languageLevel},
      {QStringLiteral("stage"), stage},
      {QStringLiteral("politeness"), politeness},
      {QStringLiteral("length_seconds"), lengthSeconds},
      {QStringLiteral("furigana"), furigana},
      {QStringLiteral("guardrails"), stringArray(guardrails)},
      {QStringLiteral("persona"), persona},
      {QStringLiteral("strengths"), stringArray(strengths)},
  };
  put(object, "gist_language", gistLanguage);
  put(object, "jlpt", jlpt);
  if (fullTranslation) object.insert(QStringLiteral("full_translation"), *fullTranslation);
  return object;
}

QJsonObject AIRequest::toJson() const {
  QJsonObject object{{QStringLiteral("task"), toRaw(task)}};
  put(object, "template", templateName);
  put(object, "heard", heard);
  // A list that is present but holds no turns still gives "recent": []; an unset one gives no key.
  if (recent) {
    QJsonArray turns;
    for (const Turn& turn : *recent) {
      turns.append(QJsonObject{{QStringLiteral("q"), turn.q}, {QStringLiteral("a"), turn.a}});
    }
    object.insert(QStringLiteral("recent"), turns);
  }
  put(object, "current_answer", currentAnswer);
  put(object, "bank_question", bankQuestion);
  put(object, "bank_answer", bankAnswer);
  put(object, "cautions", cautions);
  put(object, "company_notes", companyNotes);
  put(object, "target_traits", targetTraits);
  put(object, "glossary", glossary);
  put(object, "interview_memory", interviewMemory);
  put(object, "interviewer_opening", interviewerOpening);
  if (profile) object.insert(QStringLiteral("profile"), profile->toJson());
  put(object, "transcript", transcript);
  put(object, "previous_memory", previousMemory);
  put(object, "new_transcript", newTranscript);
  put(object, "company", company);
  put(object, "position", position);
  put(object, "meeting_date", meetingDate);
  put(object, "company_url", companyUrl);
  put(object, "prepared_questions", preparedQuestions);
  put(object, "briefing_transcript", briefingTranscript);
  put(object, "briefing_state", briefingState);
  put(object, "briefing_minutes", briefingMinutes);
  if (drafts) {
    QJsonArray list;
    for (const Draft& draft : *drafts) {
      list.append(
          QJsonObject{{QStringLiteral("kind"), draft.kind}, {QStringLiteral("text"), draft.text}});
    }
    object.insert(QStringLiteral("drafts"), list);
  }
  put(object, "session", session);
  put(object, "effort", effort);
  // The `if` asks whether a value is set, so an explicit false is written as false and not
  // dropped.
  if (speculative) object.insert(QStringLiteral("speculative"), *speculative);
  return object;
}

// Building the tree reports no errors, so a failure here comes from the writer and is handed to
// the caller unchanged.
std::expected<QByteArray, json::JsonError> AIRequest::encode() const {
  return json::writeCompact(toJson());
}

std::vector<AIRequest::Turn> AIRequest::turns(const QStringList& recent) {
  std::vector<Turn> result;
  result.reserve(static_cast<size_t>(recent.size()));
  for (const QString& line : recent) {
    // Splits at each marker, although just the first one divides question from answer; the join
    // below puts the later ones back. "Q\n我的回答：一\n我的回答：二" gives the question "Q" and the answer
    // "一\n我的回答：二".
    QStringList pieces = line.split(kAnswerMarker);
    // split() returns at least one piece, even for an empty line, so there is always a first one
    // to take.
    QString question = pieces.takeFirst();
    // Removes the label wherever it occurs, not just at the start, and leaves the spaces around it
    // alone.
    question.remove(kInterviewerLabel);
    // Without a marker no pieces remain, and the join gives an empty answer.
    result.push_back(Turn{question, pieces.join(kAnswerMarker)});
  }
  return result;
}

}  // namespace orvane
