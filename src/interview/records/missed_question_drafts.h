#pragma once

// Answer drafts for the questions the bank could not answer: one cloud answer per question, the
// bank document of the drafts with a preview against the company's bank file, and a prompt the
// user can paste into an outside chat instead.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <expected>
#include <functional>
#include <optional>

#include "cloud/assist_model_router.h"
#include "foundation/cancellation.h"
#include "foundation/failure.h"
#include "interview/bank/custom_bank_document.h"
#include "interview/persona/assist_profile.h"
#include "interview/records/interview_debrief.h"
#include "interview/records/interview_rewrite_request.h"
#include "interview/records/missed_question_store.h"
#include "interview/records/reply_option.h"
#include "interview/records/reply_options_reading.h"

namespace orvane {

class UserDefaults;

// A draft answer that could not be had: the AI call's failure, or a reply without Japanese.
class MissedQuestionDraftFailure
    : public Failure<MissedQuestionDraftFailure, AssistFailure, LegacyAssistResponse::CLIError> {
 public:
  using Failure::Failure;
};

namespace MissedQuestionDrafts {

inline constexpr int kQuestionsPerRun = 5;
inline constexpr int kPointLimit = 3;
inline constexpr int kFailureQuestionLength = 20;  // characters quoted in a failure line
inline constexpr double kAnswerTimeoutSeconds = 30;
inline constexpr double kDeepenTimeoutSeconds = 45;

// Blocks its thread for up to the time-out; never call it on the main thread.
using DraftCall = std::function<std::expected<ReplyOption, MissedQuestionDraftFailure>(
    const InterviewRewriteRequest&)>;

struct Preview {
  QString company;                    // as passed in
  std::optional<QString> targetPath;  // none for a name that has no bank file form
  bool fileExists = false;
  QStringList replaced;  // titles whose question the file already holds
  QStringList added;     // titles new to the file
  QString markdown;      // the drafts-only bank document

  bool operator==(const Preview&) const = default;
};

struct Generated {
  QList<QPair<QUuid, MissingBankDraft>> drafts;  // missed-question id, draft
  QStringList failures;

  bool operator==(const Generated&) const = default;
};

// One answer from the own cloud for the request, with the user's job context from
// `supportRoot` and the Japanese level from `defaults`. Blocking.
std::expected<ReplyOption, MissedQuestionDraftFailure> requestDraft(
    const InterviewRewriteRequest& request, AssistModelRouter& router, const UserDefaults& defaults,
    const QString& supportRoot, const CancellationToken& cancellation = CancellationToken());

// requestDraft bound to its services; everything passed must outlive the call.
DraftCall draftCall(AssistModelRouter& router, const UserDefaults& defaults, QString supportRoot,
                    CancellationToken cancellation = CancellationToken());

// Drafts for the first five questions, one at a time; a failure costs its question a line and
// stops nothing. The answer template is read from `defaults`. Blocking.
Generated generate(const QList<MissedQuestion>& questions, const std::optional<QString>& company,
                   const QString& companyNotes, const AssistProfile& persona,
                   const UserDefaults& defaults, const DraftCall& call);

MissingBankDraft makeDraft(const QString& question, const ReplyOption& answer);

CustomBankDocument document(const QString& company, const QList<MissingBankDraft>& drafts);

// Which drafts would replace a question of the company's bank file and which would be added.
Preview preview(const QString& company, const QList<MissingBankDraft>& drafts,
                const QString& bankFolder);

QString outsideChatPrompt(const std::optional<QString>& company, const QStringList& questions);

}  // namespace MissedQuestionDrafts

}  // namespace orvane
