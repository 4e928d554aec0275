/*
 * Turns one interview question into what an AI service is sent. aiRequest fills a structured body,
 * while systemPrompt and userPrompt build plain text; both ways take the bank answer through
 * answerDraft, so sentences still to be confirmed are left out alike. In aiRequest the order
 * matters: the matched entry is written first, and a follow-up then overwrites parts of it.
 */
#include "interview/records/interview_rewrite_request.h"

#include "foundation/user_defaults.h"
#include "interview/bank/bank_text.h"
#include "interview/bank/interview_bank.h"
#include "interview/persona/assist_profile_source.h"

namespace orvane {

// The points count only when no confirmed answer is left. The result can be empty: the points "⚠
// 未定" and "年収※" are both skipped.
QString InterviewRewriteRequest::answerDraft(const InterviewEntry& entry) {
  const QString confirmed = confirmedAnswer(entry);
  if (!confirmed.isEmpty()) return confirmed;
  QStringList points;
  for (const QString& point : entry.points) {
    if (point.startsWith(QStringLiteral("⚠")) || containsConfirmationMarker(point)) continue;
    points.append(point);
  }
  return points.join(u'\n');
}

AIRequest InterviewRewriteRequest::aiRequest(const QString& background, bool directions,
                                             const UserDefaults& defaults) const {
  AIRequest request;
  // Directions win over the kind here, but the kind still decides about the current answer and the
  // profile further down.
  request.task = directions             ? AIRequest::Task::directions
                 : kind == Kind::deepen ? AIRequest::Task::deepen
                                        : AIRequest::Task::rewrite;
  if (!directions) request.templateName = toRaw(answerTemplate);
  request.heard = heard;
  // The max keeps the start from going negative: seven entries start at 3 and give the last four,
  // two entries start at 0 and give both.
  request.recent = AIRequest::turns(
      recentContext.mid(std::max<qsizetype>(0, recentContext.size() - kRecentTurns)));
  if (kind == Kind::deepen) request.currentAnswer = currentAnswer;

  // The second entry and the compound keys only refine a matched entry.
  if (entry) {
    if (secondEntry) {
      // first() and last() rely on compoundParts being empty or holding exactly two keys.
      const QString firstPart = compoundParts.isEmpty() ? entry->question : compoundParts.first();
      const QString secondPart =
          compoundParts.isEmpty() ? secondEntry->question : compoundParts.last();
      request.bankQuestion = entry->question + QStringLiteral(" ／ ") + secondEntry->question;
      request.bankAnswer = QStringLiteral("【前半：") + firstPart + u'】' + answerDraft(*entry) +
                           QStringLiteral("\n【後半：") + secondPart + u'】' +
                           answerDraft(*secondEntry);
      // The first entry's cautions come first, so the cut falls on the second's: 5 and 3 become 5
      // and 1.
      request.cautions = (entry->cautions + secondEntry->cautions).mid(0, kCautionLimit);
    } else if (compoundParts.size() == 2) {
      request.bankQuestion = entry->question + QStringLiteral("（复合问题：") + compoundParts[0] +
                             QStringLiteral(" ／ ") + compoundParts[1] +
                             QStringLiteral("，两件都答）");
      request.bankAnswer = answerDraft(*entry);
      request.cautions = entry->cautions;
    } else {
      request.bankQuestion = entry->question;
      request.bankAnswer = answerDraft(*entry);
      request.cautions = entry->cautions;
    }
  }
  // Must follow the entry block. The question is replaced in any case, the answer only by a
  // previous answer that is not blank; the entry's cautions stay.
  if (followUp) {
    request.bankQuestion = QStringLiteral("（追问）上一题：") + followUp->previousQuestion;
    if (nonBlank(followUp->previousAnswer)) {
      request.bankAnswer = followUp->previousAnswer;
      if (kind == Kind::deepen) request.currentAnswer = followUp->previousAnswer;
    }
  }

  request.companyNotes = companyNotes;
  // Left unset when empty, so that the encoded body has no such key at all.
  if (!targetTraits.isEmpty()) request.targetTraits = targetTraits;
  // The company reaches the service only inside the glossary.
  request.glossary = ASRGlossaryEntry::promptText(company, profile.asrGlossary);
  request.interviewMemory = interviewMemory;
  if (nonBlank(interviewerOpening)) request.interviewerOpening = interviewerOpening;
  request.profile =
      AIRequest::Profile::make(profileSource(profile), background, kind == Kind::deepen,
                               japaneseLevelSetting(defaults), defaults);
  request.session = session;
  if (speculative) request.speculative = true;
  return request;
}

// A request that is not a deepen gets the rewrite wording even without a matched entry; userPrompt
// then marks the bank question as "（未命中）".
QString InterviewRewriteRequest::systemPrompt(JapaneseLevel level) const {
  const QString task =
      kind == Kind::deepen
          ? QStringLiteral("请在屏幕上已有的回答基础上，加一个具体例子把回答讲深一层。")
          : QStringLiteral("请把题库里的参考回答改写成贴合面试官实际问法的口语回答。");
  return QStringLiteral("你是日语面试的回答助手。") + task + u'\n' + promptLevelLine(level) +
         QStringLiteral("；语气：") + toRaw(profile.politeness) + QStringLiteral("；身份：") +
         profile.identity +
         QStringLiteral("。\n先写一行日语回答，再另起一行以「中文：」开头写中文意思。");
}

QString InterviewRewriteRequest::userPrompt(const QString& background) const {
  QString prompt = QStringLiteral("面试官的问题（语音识别，可能有错字）：\n") + heard;
  if (entry) {
    prompt += QStringLiteral("\n\n题库题目：") + entry->question +
              QStringLiteral("\n参考回答：\n") + answerDraft(*entry);
  } else {
    prompt += QStringLiteral("\n\n题库题目：（未命中）");
  }
  if (kind == Kind::deepen && currentAnswer) {
    prompt += QStringLiteral("\n\n屏幕上的回答：\n") + *currentAnswer;
  }
  prompt += QStringLiteral("\n\n求职者背景：\n") + background;
  return prompt;
}

}  // namespace orvane
