#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <expected>
#include <functional>
#include <optional>

#include "cloud/ai_request.h"
#include "cloud/assist_model_router.h"
#include "foundation/cancellation.h"
#include "foundation/failure.h"
#include "interview/records/interview_debrief.h"
#include "interview/records/reply_options_reading.h"
#include "model/japanese_level.h"

namespace orvane {

class UserDefaults;

// A debrief that could not be made: the AI call's failure, or an empty reply.
class InterviewDebriefFailure
    : public Failure<InterviewDebriefFailure, AssistFailure, LegacyAssistResponse::CLIError> {
 public:
  using Failure::Failure;
};

// Asks the own cloud service for the debrief of a finished interview and reads its reply. A
// reply without usable JSON is kept whole as Markdown; the debrief still succeeds.
class InterviewDebriefRunner {
 public:
  static constexpr double kTimeoutSeconds = 150;
  static constexpr int kTranscriptLimit = 60000;  // characters, the end kept
  static constexpr int kNotesLimit = 6000;        // characters of the notes in the message
  static constexpr int kTitleLimit = 80;          // bank titles in the message

  // `now` gives the moment a reply arrived. Everything passed must outlive the runner.
  InterviewDebriefRunner(AssistModelRouter& router, const UserDefaults& defaults,
                         std::function<QDateTime()> now);

  // Blocking, up to 150 s; never on the main thread.
  std::expected<InterviewDebrief, InterviewDebriefFailure> run(
      const InterviewDebriefInput& input,
      const CancellationToken& cancellation = CancellationToken()) const;

  // The reading step of run(): the first JSON candidate that says something, else the whole
  // reply as Markdown. Only a blank reply fails.
  static std::expected<InterviewDebrief, LegacyAssistResponse::CLIError> parse(
      const QString& reply, const std::optional<QString>& company,
      std::optional<AssistProvider> provider, const QDateTime& generatedAt);

  static QString systemPrompt(JapaneseLevel level);
  static QString userMessage(const InterviewDebriefInput& input);
  static AIRequest makeRequest(const InterviewDebriefInput& input, const UserDefaults& defaults);

  // The JSON texts worth trying in a trimmed reply: each fenced block's object, then the
  // reply's own outermost braces.
  static QStringList jsonCandidates(const QString& trimmedReply);

 private:
  AssistModelRouter& router_;
  const UserDefaults& defaults_;
  std::function<QDateTime()> now_;
};

}  // namespace orvane
