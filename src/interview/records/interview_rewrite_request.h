#pragma once

// One request for a spoken answer: the rewrite of a matched bank answer for the question as
// asked, its deepening, or the live answer to a question the bank did not have. Pure; any
// thread.

#include <QString>
#include <QStringList>
#include <optional>

#include "cloud/ai_request.h"
#include "interview/bank/interview_entry.h"
#include "interview/bank/interview_follow_up.h"
#include "interview/persona/assist_profile.h"
#include "model/answer_template.h"
#include "model/japanese_level.h"

namespace orvane {

class UserDefaults;

struct InterviewRewriteRequest {
  enum class Kind { answer, deepen };

  static constexpr int kRecentTurns = 4;
  static constexpr int kCautionLimit = 6;  // of two matched entries together

  Kind kind = Kind::answer;
  QString heard;
  std::optional<InterviewEntry> entry;
  QString companyNotes;
  std::optional<QString> company;
  AssistProfile profile;
  // Oldest first: "面试官：" question, "\n我的回答：", answer.
  QStringList recentContext;
  std::optional<QString> currentAnswer;
  QString interviewMemory;
  // Already shortened by the caller.
  QString interviewerOpening;
  QStringList targetTraits;
  bool speculative = false;
  AnswerTemplate answerTemplate = AnswerTemplate::general;
  std::optional<InterviewFollowUpContext> followUp;
  std::optional<InterviewEntry> secondEntry;
  QStringList compoundParts;  // empty, or the two intent keys of a two-part question
  std::optional<QString> session;

  bool operator==(const InterviewRewriteRequest&) const = default;

  // The body for the own cloud service. `background` is the user's job context; `directions`
  // asks for the live answer of an unmatched question. Reads the Japanese level and the gist
  // language from `defaults`.
  AIRequest aiRequest(const QString& background, bool directions,
                      const UserDefaults& defaults) const;

  // What the outside chat service is sent instead of the body.
  QString systemPrompt(JapaneseLevel level) const;
  QString userPrompt(const QString& background) const;

  // The entry's answer without to-confirm sentences; else its points that need no confirming,
  // one per line.
  static QString answerDraft(const InterviewEntry& entry);
};

}  // namespace orvane
