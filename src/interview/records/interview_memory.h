#pragma once

// The rolling memory of a live interview and the interviewer's opening words, carried into
// every answer rewrite so that answers echo what was said and do not repeat themselves. Values
// owned by the reply assistant on the main thread; only summarize() blocks.

#include <QString>
#include <QStringList>
#include <expected>
#include <functional>
#include <optional>

#include "cloud/ai_request.h"
#include "cloud/assist_model_router.h"
#include "foundation/cancellation.h"

namespace orvane {

// Whether a piece of the interviewer's speech names one of the bank's interview intents.
using InterviewIntentTest = std::function<bool(const QString& piece)>;

namespace platform {
class ReadingService;
}  // namespace platform

// The bank's own analysis: the piece names one of its interview intents. `readings` must
// outlive the test.
InterviewIntentTest bankIntentTest(const platform::ReadingService& readings);

// The text shortened in the middle to exactly `limit` characters: two fifths of the room before
// the marker "\n……（中略）……\n", the rest after it. Shorter texts are returned unchanged.
QString elideMiddle(const QString& text, int limit);

// The interviewer's words from the start of the interview up to the first real question.
struct InterviewOpening {
  static constexpr int kGrowthLimit = 6000;  // characters; then cut to head + "\n" + tail
  static constexpr int kKeptHead = 1500;
  static constexpr int kKeptTail = 3000;
  static constexpr int kClosingAnswers = 3;
  static constexpr int kSmallTalkAllowance = 2;
  static constexpr int kSmallTalkRawLimit = 99;  // characters of `raw`

  QString raw;
  bool isClosed = false;
  int smallTalkSkipped = 0;
  int answersShown = 0;

  bool operator==(const InterviewOpening&) const = default;

  // Keeps the pieces of an (already trimmed) interviewer turn that come before the first real
  // interview question; that question closes the opening.
  void capture(const QString& turn, const InterviewIntentTest& hasInterviewIntent);
  // A question that is neither a connection check nor allowed small talk. Counts the small
  // talk it lets through.
  bool isInterviewQuestion(const QString& piece, const InterviewIntentTest& hasInterviewIntent);
  void append(const QString& text);

  // Sentences and lines: a line break ends a piece and is dropped; "。？?！!" end a piece and
  // stay in it. Pieces ended by a line break or the end are trimmed of spaces and tabs; empty
  // pieces are dropped.
  static QStringList pieces(const QString& text);

  // What an answer rewrite carries: empty under 30 characters, else at most 1500 characters.
  QString forRewrite() const;
};

struct InterviewMemoryTracker {
  static constexpr int kMemoryLimit = 2500;      // characters
  static constexpr int kTranscriptLimit = 8000;  // characters sent per update
  static constexpr int kFirstUpdateTurnLength = 200;
  static constexpr int kPendingTrigger = 3;  // lines
  static constexpr int kOwnLineMinimum = 6;  // characters
  static constexpr double kSummaryTimeoutSeconds = 25;

  static constexpr const char* kInterviewerLabel = "面试官：";
  static constexpr const char* kShownAnswerLabel = "我（提词屏给出的回答）：";
  static constexpr const char* kOwnLineLabel = "我（本人实际说的）：";

  // One memory update the owner has started.
  struct Update {
    AIRequest request;
    int consumed = 0;
    int generation = 0;
  };

  QString memory;
  InterviewOpening opening;
  QStringList pending;
  int updatesApplied = 0;
  bool isUpdating = false;
  int generation = 0;

  bool operator==(const InterviewMemoryTracker&) const = default;

  // A completed interviewer turn; true when a memory update is due now.
  bool recordInterviewerTurn(const QString& turn, const InterviewIntentTest& hasInterviewIntent);
  // The answer that was on screen (without readings) when its card left.
  void recordShownAnswer(const QString& answer);
  // A final caption line the user said; shorter lines are noise and are left out.
  void recordOwnLine(const QString& line);

  // The request of the next update: the memory so far and the last 8000 characters of the
  // pending lines.
  AIRequest updateRequest() const;
  // Marks an update in flight and returns what it is built from; nothing while one runs or
  // when nothing is pending.
  std::optional<Update> startUpdate();
  // An update of `startedGeneration` failed: it may be started again; pending lines stay.
  void abandonUpdate(int startedGeneration);
  // The result of an update; ignored when the tracker was reset since it started.
  void applyUpdate(const QString& text, int consumed, int startedGeneration);

  // A fresh tracker of the next generation, so that a result still under way is dropped.
  InterviewMemoryTracker reset() const;

  // The new memory text from the own cloud service (only the body is sent). Blocking, at most
  // 25 s; never on the main thread.
  static std::expected<QString, AssistFailure> summarize(
      AssistModelRouter& router, const AIRequest& request,
      const CancellationToken& cancellation = CancellationToken());
};

}  // namespace orvane
