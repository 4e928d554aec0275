// Cloud answers for questions the bank has no answer to, the rewrite and deepening of bank
// answers, and regeneration. The AI calls block a thread of the AI pool; everything they report
// comes back to the main thread, where a reply whose token is no longer current is dropped.

#include <algorithm>
#include <chrono>

#include "foundation/background.h"
#include "foundation/latency_trace.h"
#include "foundation/main_thread.h"
#include "interview/bank/interview_follow_up.h"
#include "interview/bank/interview_text.h"
#include "interview/bank/strip_furigana.h"
#include "interview/persona/assist_profile_store.h"
#include "interview/reply/interview_trace.h"
#include "interview/reply/reply_assist_store.h"
#include "model/answer_template.h"
#include "model/text/ui_text_reply.h"

namespace orvane {

namespace {

double millisecondsSince(TimePoint start, TimePoint now) {
  return std::chrono::duration<double, std::milli>(now - start).count();
}

// Searches from the end because the newest line comes last. Lines without text are skipped, and
// nullopt means that no line had any.
std::optional<QString> newestSourceText(const QList<CaptionLine>& lines) {
  for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
    if (!it->sourceText.isEmpty()) return it->sourceText;
  }
  return std::nullopt;
}

QString rewriteLabel(InterviewRewriteRequest::Kind kind) {
  return kind == InterviewRewriteRequest::Kind::deepen ? QStringLiteral("deepen")
                                                       : QStringLiteral("rewrite");
}

// A two-part question's answer gets its paragraph break wherever the text came from.
ReplyOption withCompoundSplit(ReplyOption option, const QStringList& compoundParts) {
  // Applied to partials and to the final text alike, so the paragraph break does not vanish when
  // one replaces the other. Any number of parts other than two leaves the text as it came.
  if (compoundParts.size() == 2) {
    option.ja = InterviewFollowUp::splitCompoundAnswer(option.ja, compoundParts);
  }
  return option;
}

}  // namespace

// --- request values ---

QString ReplyAssistStore::cloudQuestionText(const QList<CaptionLine>& lines) {
  QStringList out;
  // Only the last kQuestionLineLimit lines are used; for a shorter list the difference is negative
  // and max starts the loop at 0. Blank lines are skipped inside this window, so they use up
  // places and older lines do not move in for them.
  for (qsizetype i = std::max<qsizetype>(0, lines.size() - kQuestionLineLimit); i < lines.size();
       ++i) {
    const CaptionLine& line = lines[i];
    const QString source = interview_text::trimmedFully(line.sourceText);
    if (source.isEmpty()) continue;
    QString text;
    // A labelled, unfinished line with a translation becomes "[label] source（未说完）", followed by an
    // indented "→ translation" on its own line. An absent part leaves no trace in the text.
    if (line.speakerLabel) text += u'[' + *line.speakerLabel + QStringLiteral("] ");
    text += source;
    if (!line.isFinal) text += QStringLiteral("（未说完）");
    const QString translation = interview_text::trimmedFully(line.translation());
    if (!translation.isEmpty()) text += QStringLiteral("\n  → ") + translation;
    out.append(text);
  }
  return out.join(u'\n');
}

QString ReplyAssistStore::companyNotesForAnswers() const {
  QString notes = interviewBank_.companyNotes();
  if (interviewCompany_) {
    const QString background =
        briefing_->companyBackground(*interviewCompany_, kBriefingNotesLimit);
    // The heading is added only with text to put under it, so a company without briefing material
    // sends the bank's notes unchanged.
    if (!background.isEmpty()) {
      notes += QStringLiteral("\n\n# 说明会纪要与专属面试稿\n") + background;
    }
  }
  return notes;
}

QStringList ReplyAssistStore::recentContext() const {
  QStringList context;
  const qsizetype count =
      std::min<qsizetype>(InterviewRewriteRequest::kRecentTurns, interviewHistory_.size());
  // The history is newest first, so counting down puts the oldest of the chosen turns first, as a
  // conversation reads. With three turns taken, i runs 2, 1, 0.
  for (qsizetype i = count - 1; i >= 0; --i) {
    const AnsweredQuestion& item = interviewHistory_[i];
    QString text = QStringLiteral("面试官：") + item.heard;
    if (item.question && !item.question->isEmpty()) {
      text += QStringLiteral("（题库：") + *item.question + QStringLiteral("）");
    }
    // Readings are stripped before the emptiness test, so an answer with nothing left after
    // stripping is also marked as unanswered.
    const QString answer = stripFurigana(item.answer);
    text +=
        QStringLiteral("\n我的回答：") + (answer.isEmpty() ? QStringLiteral("（未作答）") : answer);
    context.append(text);
  }
  return context;
}

// Gathers by value, on the main thread, what the call needs, so that the pool thread does not read
// the store's changing state. The speculative flag comes from pendingSpeculative_ and not from a
// parameter, so a caller must have set it before this runs.
InterviewRewriteRequest ReplyAssistStore::makeRewriteRequest(
    InterviewRewriteRequest::Kind kind, const QString& heard,
    const std::optional<InterviewEntry>& entry) const {
  InterviewRewriteRequest request;
  request.kind = kind;
  request.heard = heard;
  request.entry = entry;
  request.companyNotes = companyNotesForAnswers();
  request.company = interviewCompany_;
  request.profile = profiles_.library().selectedProfile();
  request.recentContext = recentContext();
  // Read now, while the answer to be deepened is still shown; partials of the new call will
  // replace it.
  if (kind == InterviewRewriteRequest::Kind::deepen) request.currentAnswer = shownAnswerText();
  request.interviewMemory = memoryTracker_.memory;
  request.interviewerOpening = memoryTracker_.opening.forRewrite();
  if (interviewCompany_) request.targetTraits = briefing_->targetTraits(*interviewCompany_);
  request.speculative = pendingSpeculative_;
  request.answerTemplate = currentAnswerTemplate(defaults_);
  // The follow-up, second entry and compound parts belong to the hit on the card. They are copied
  // only when the request is for that same entry; otherwise an answer could be split by the parts
  // of a different question.
  if (interviewHit_ && entry && interviewHit_->entry == *entry) {
    request.followUp = interviewHit_->followUp;
    request.secondEntry = interviewHit_->second;
    request.compoundParts = interviewHit_->compoundParts;
  }
  return request;
}

QList<ReplyOption> ReplyAssistStore::mergedOptions(const QList<ReplyOption>& incoming,
                                                   const QList<ReplyOption>& keeping) {
  QList<ReplyOption> merged = incoming;
  // Ids are carried over by position, so an option keeps its identity while its text grows from
  // partial to partial. With two options on screen and three incoming, the first two take the old
  // ids and the third keeps its own.
  for (qsizetype i = 0; i < merged.size() && i < keeping.size(); ++i) merged[i].id = keeping[i].id;
  return merged;
}

std::function<void(std::function<void()>)> ReplyAssistStore::mainThreadHop() const {
  // An inline pool runs the call on the main thread inside the scheduler's work: its partials
  // and its result queue up behind each other there.
  if (aiPool_.isInline()) {
    // Captures the scheduler's address and not the store, so the returned function can still be
    // called after the store is gone. The scheduler itself must outlive the call.
    Scheduler* scheduler = &scheduler_;
    return [scheduler](std::function<void()> work) { scheduler->post(std::move(work)); };
  }
  return [](std::function<void()> work) { postToMainThread(std::move(work)); };
}

// --- cloud answers ---

void ReplyAssistStore::requestCloudAnswer(const QList<CaptionLine>& lines) {
  turnTask_.cancel();
  const QString text = cloudQuestionText(lines);
  setPanelVisible(true);
  if (text.isEmpty()) {
    assign(phase_, ReplyPhase::failed(UIText::noCaptionTextYet()), &ReplyAssistStore::phaseChanged);
    return;
  }
  cancelRequest();
  assign(phase_, ReplyPhase::thinking(), &ReplyAssistStore::phaseChanged);
  lastAnsweredFingerprint_ = lineFingerprint(lines);
  const std::optional<QString> newest = newestSourceText(lines);
  assign(answeredLine_, newest, &ReplyAssistStore::answeredLineChanged);

  const bool interview = mode_ == AssistMode::interview;
  const MeetingKind kind = interview ? MeetingKind::interview : activeMeetingKind();
  // A project set in meetingProject_ takes precedence over currentProject_.
  const std::optional<MeetingProject> project = meetingProject_ ? meetingProject_ : currentProject_;
  const ReplyCall call = replyCall_;
  std::optional<InterviewRewriteRequest> request;
  if (interview) {
    // The heard question falls back to the newest caption text and then to an empty string. The
    // entry is nullopt because this path answers without a bank entry.
    request =
        makeRewriteRequest(InterviewRewriteRequest::Kind::answer,
                           interviewHeard_.value_or(newest.value_or(QString())), std::nullopt);
  }

  const QUuid token = QUuid::createUuid();
  // Storing a new token makes replies of earlier requests stale: each reply compares the token it
  // captured with this member before it changes anything.
  requestToken_ = token;
  const TimePoint start = scheduler_.now();
  const CancellationToken task;
  requestTask_ = task;
  // Expires together with the store. The callbacks must test it before anything else, because the
  // remaining checks read members through this.
  std::weak_ptr<bool> alive = alive_;
  const auto hop = mainThreadHop();

  ReplyPartialSink sink = [this, alive, hop, token, start](QList<ReplyOption> partial) {
    hop([this, alive, token, start, partial] {
      // The phase check also drops partials that arrive after the request has finished or failed,
      // so they cannot overwrite its outcome.
      if (alive.expired() || requestToken_ != token || !phase_.isThinking()) return;
      if (options_.isEmpty() && latencyTraceEnabled()) {
        latencyMark(QStringLiteral("answer.first_text"), QStringLiteral("directions"),
                    {{QStringLiteral("elapsed_ms"), millisecondsSince(start, scheduler_.now())}});
      }
      assign(options_, mergedOptions(partial, options_), &ReplyAssistStore::optionsChanged);
    });
  };
  // Shared by the pool work that writes it and the completion that reads it. The empty error is
  // only a starting value, overwritten when the call returns.
  auto result =
      std::make_shared<std::expected<QList<ReplyOption>, QString>>(std::unexpected(QString()));
  aiPool_.dispatch(
      [call, text, kind, project, request, sink, result] {
        *result = call(text, kind, project, request, sink);
      },
      [this, alive, hop, task, token, start, result] {
        // Behind the partials the call posted while it ran.
        hop([this, alive, task, token, start, result] {
          if (alive.expired() || task.isCancelled() || requestToken_ != token) return;
          if (!*result) {
            // Only the phase changes on failure, so options already delivered by partials stay on
            // screen.
            assign(phase_, ReplyPhase::failed(result->error()), &ReplyAssistStore::phaseChanged);
            return;
          }
          if (latencyTraceEnabled()) {
            latencyMark(
                QStringLiteral("answer.done"), QStringLiteral("directions"),
                {{QStringLiteral("elapsed_ms"), millisecondsSince(start, scheduler_.now())}});
          }
          // Options and time are set before the phase turns ready, so whoever reacts to
          // phaseChanged finds the complete answer in place.
          assign(options_, mergedOptions(**result, options_), &ReplyAssistStore::optionsChanged);
          assign(answeredAt_, std::optional(scheduler_.wallNow()),
                 &ReplyAssistStore::answeredAtChanged);
          assign(phase_, ReplyPhase::ready(), &ReplyAssistStore::phaseChanged);
        });
      });
}

// --- rewrites ---

void ReplyAssistStore::setRewritePhase(const ReplyPhase& phase) {
  assign(rewritePhase_, phase, &ReplyAssistStore::rewritePhaseChanged);
  // Goes on only when a deepening has just ended, whether in success or failure. Entering the
  // thinking phase, or finishing an ordinary rewrite, leaves the hold as it was.
  if (phase.isThinking() || !isDeepeningInFlight_) return;
  // A queued question waits a full hold counted from the end of the deepening.
  isDeepeningInFlight_ = false;
  cardShownAt_ = scheduler_.now();
  scheduleQueuedQuestion();
}

void ReplyAssistStore::startRewrite(const InterviewRewriteRequest& request) {
  if (rewriteTask_) rewriteTask_->cancel();
  // Cleared before the phase is set below, so replacing a running deepening does not count as its
  // end. deepenAnswer sets the flag again after this method returns.
  isDeepeningInFlight_ = false;
  const bool deepen = request.kind == InterviewRewriteRequest::Kind::deepen;
  // Remembers the shown answer for a deepening, which must be able to put it back on failure. For
  // other kinds it is nullopt, which also clears the previous rewrite when assigned below.
  const std::optional<ReplyOption> before = deepen ? rewrite_ : std::nullopt;
  const QString label = rewriteLabel(request.kind);
  rewriteBeforeDeepening_ = before;
  // A deepening keeps the answer on screen until new text comes; a rewrite lets the bank show.
  assign(rewrite_, before, &ReplyAssistStore::rewriteChanged);
  setRewritePhase(ReplyPhase::thinking());
  const QUuid token = QUuid::createUuid();
  rewriteToken_ = token;
  const TimePoint start = scheduler_.now();
  const QString question = request.entry ? request.entry->question : request.heard;
  interviewTrace([&] {
    return QStringLiteral("rewrite start (") +
           (deepen ? QStringLiteral("deepen") : QStringLiteral("answer")) + QStringLiteral(") ") +
           question;
  });
  // Reset before the dispatch, so the first partial of this call is the one that is timed.
  rewriteFirstTextSeen_ = false;
  if (latencyTraceEnabled()) {
    latencyMark(QStringLiteral("answer.request_start"), label,
                {{QStringLiteral("speculative"), request.speculative ? 1.0 : 0.0},
                 {QStringLiteral("elapsed_ms"), millisecondsSince(start, scheduler_.now())}});
  }

  const CancellationToken task;
  rewriteTask_ = task;
  const RewriteCall call = rewriteCall_;
  const QStringList parts = request.compoundParts;
  std::weak_ptr<bool> alive = alive_;
  const auto hop = mainThreadHop();
  std::function<void(const ReplyOption&)> partial = [this, alive, hop, token, start, label,
                                                     parts](const ReplyOption& option) {
    hop([this, alive, token, start, label, parts, option] {
      if (alive.expired() || rewriteToken_ != token || !rewritePhase_.isThinking()) return;
      // A separate flag is needed because rewrite_ cannot tell whether text has arrived: in a
      // deepening it already holds the old answer.
      if (!rewriteFirstTextSeen_) {
        rewriteFirstTextSeen_ = true;
        if (latencyTraceEnabled()) {
          latencyMark(QStringLiteral("answer.first_text"), label,
                      {{QStringLiteral("elapsed_ms"), millisecondsSince(start, scheduler_.now())}});
        }
      }
      assign(rewrite_, std::optional(withCompoundSplit(option, parts)),
             &ReplyAssistStore::rewriteChanged);
    });
  };
  auto result = std::make_shared<std::expected<ReplyOption, QString>>(std::unexpected(QString()));
  aiPool_.dispatch(
      [call, request, partial, result] { *result = call(request, partial); },
      [this, alive, hop, task, token, start, label, parts, question, before, deepen, result] {
        hop([this, alive, task, token, start, label, parts, question, before, deepen, result] {
          // A newer rewrite, a cancellation or the end of the store each suffice to discard this
          // result, failure included.
          if (alive.expired() || task.isCancelled() || rewriteToken_ != token) return;
          rewriteBeforeDeepening_.reset();
          if (!*result) {
            interviewTraceRewriteFailed(result->error());
            // Partials may already have replaced the old answer, so a failed deepening restores
            // it. The captured copy is used because the member was reset just above. A failed
            // rewrite keeps whatever partial text it delivered.
            if (deepen) assign(rewrite_, before, &ReplyAssistStore::rewriteChanged);
            setRewritePhase(ReplyPhase::failed(result->error()));
            return;
          }
          const double elapsed = millisecondsSince(start, scheduler_.now());
          if (latencyTraceEnabled()) {
            latencyMark(QStringLiteral("answer.done"), label,
                        {{QStringLiteral("elapsed_ms"), elapsed}});
          }
          const ReplyOption option = withCompoundSplit(**result, parts);
          interviewTrace([&] {
            return QString::asprintf("rewrite done %.1fs ", elapsed / 1000) + question +
                   QString::fromUtf8(" → ") + option.ja;
          });
          assign(rewrite_, std::optional(option), &ReplyAssistStore::rewriteChanged);
          // Follows the text on purpose: this announces the answer as ready and, after a
          // deepening, restarts the hold for the queued question.
          setRewritePhase(ReplyPhase::ready());
        });
      });
}

// Needs a heard question and some answer text, and does nothing while a cloud answer or a rewrite
// is running. Without a hit, the request carries no entry and the shown cloud answer is what gets
// deepened.
void ReplyAssistStore::deepenAnswer() {
  if (!interviewHeard_ || shownAnswerText().isEmpty()) return;
  if (phase_.isThinking() || rewritePhase_.isThinking()) return;
  setPanelVisible(true);
  cardShownAt_ = scheduler_.now();
  const std::optional<InterviewEntry> entry =
      interviewHit_ ? std::optional(interviewHit_->entry) : std::nullopt;
  startRewrite(makeRewriteRequest(InterviewRewriteRequest::Kind::deepen, *interviewHeard_, entry));
  // Must come after startRewrite, which clears the flag, and before the queue is scheduled again.
  // The result reaches the main thread through a queued hop, so it does not slip in between.
  isDeepeningInFlight_ = true;
  scheduleQueuedQuestion();
}

bool ReplyAssistStore::canRegenerateAnswer() const {
  if (!interviewHeard_) return false;
  if (interviewHit_) {
    // With a bank hit, regeneration is offered only if no rewrite was started or the last one
    // failed, not while one runs or once one is ready. Without a hit, one option on screen is
    // enough to refuse, even after a failed request.
    return rewritePhase_.kind() == ReplyPhase::Kind::idle ||
           rewritePhase_.kind() == ReplyPhase::Kind::failed;
  }
  return options_.isEmpty() && !phase_.isThinking();
}

void ReplyAssistStore::regenerateAnswer() {
  if (!canRegenerateAnswer()) return;
  if (!interviewHit_) {
    // Asks again with the lines of the question on the card, not with whatever captions have
    // arrived since.
    requestCloudAnswer(shownQuestionLines_);
    return;
  }
  // A copy, so the argument stays valid even if interviewHit_ is replaced while the answer is
  // being set up.
  const InterviewEntry entry = interviewHit_->entry;
  answerFromBank(entry, *interviewHeard_);
}

}  // namespace orvane
