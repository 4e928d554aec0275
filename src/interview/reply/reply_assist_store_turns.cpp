// Question tracking and turns, answering a turn with the card hold and queue, the history and
// the bank entry choice.

#include <algorithm>

#include "foundation/background.h"
#include "foundation/latency_trace.h"
#include "foundation/text.h"
#include "interview/bank/interview_follow_up.h"
#include "interview/bank/interview_text.h"
#include "interview/bank/question_detection.h"
#include "interview/bank/strip_furigana.h"
#include "interview/persona/assist_profile_store.h"
#include "interview/records/missed_question_store.h"
#include "interview/reply/interview_trace.h"
#include "interview/reply/reply_assist_store.h"

namespace orvane {

namespace {

// Accepts the full-width and the ASCII marks. The ASCII period is left out, so a number such as
// "3.5" stays in one sentence.
bool isSentenceEnd(QChar c) {
  return c == u'。' || c == u'？' || c == u'?' || c == u'！' || c == u'!';
}

// Strips nothing but spaces and tabs, so a line break counts as content here. A text of blanks
// gives an empty string because the two ends meet.
QString trimmedSpacesAndTabs(const QString& text) {
  qsizetype start = 0;
  qsizetype end = text.size();
  auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
  while (start < end && blank(text[start])) ++start;
  while (end > start && blank(text[end - 1])) --end;
  return text.mid(start, end - start);
}

// What a question keeps of the lines it was heard in: the last ones, all its cloud answer reads
// (the newest line with text, which names the answer, is among them whenever there is text to
// send). Holding the whole session's lines would copy them all at their next change.
QList<CaptionLine> questionLines(const QList<CaptionLine>& lines) {
  // With three lines more than the limit, tail is 3 and the first three are dropped. At or below
  // the limit the list is returned as it is.
  const qsizetype tail = lines.size() - ReplyAssistStore::kQuestionLineLimit;
  return tail <= 0 ? lines : lines.sliced(tail);
}

}  // namespace

// --- turns ---

std::optional<ReplyAssistStore::Turn> ReplyAssistStore::currentTurn(
    const QList<CaptionLine>& lines) const {
  // Joins the lines that are not yet consumed into one text without separators. The last line with
  // text decides whether the turn is complete.
  QString full;
  bool any = false;
  bool lastFinal = false;
  const auto take = [&](const CaptionLine& line) {
    // A view: a long turn joins many lines, and a trimmed copy of each would cost as much.
    const QStringView trimmed = QStringView(line.sourceText).trimmed();
    // Skipped before lastFinal is set, so a blank partial line after a final one does not make the
    // turn incomplete again.
    if (trimmed.isEmpty()) return;
    full += trimmed;
    any = true;
    lastFinal = line.isFinal;
  };
  if (isFollowedOtherParty(lines)) {
    // The followed lines: only the unconsumed ones, never the whole session.
    syncUnconsumedPositions();
    for (const qsizetype place : unconsumedPlaces_) take(lines.at(place));
  } else {
    for (const CaptionLine& line : lines) {
      if (!consumedLineIds_.contains(line.id)) take(line);
    }
  }
  if (!any) return std::nullopt;
  // The shortened text serves matching and display, while afterTurn() hands the full text to the
  // interview memory.
  return Turn{.text = text::graphemeSuffix(full, kTurnTextLimit),
              .fullText = full,
              .isComplete = lastFinal};
}

// Returns the last count sentences, end marks included. A piece of at most three graphemes is
// glued to the one before, so a short closing word does not push the real question out: "経験は？はい。"
// with count 1 comes back whole, because "はい。" has three.
QString ReplyAssistStore::lastSentences(const QString& text, int count) {
  QStringList sentences;
  QString current;
  for (QChar c : text) {
    current += c;
    if (isSentenceEnd(c)) {
      sentences.append(current);
      current.clear();
    }
  }
  // Text after the last end mark is a sentence too, since a partial line often has no mark yet.
  if (!trimmedSpacesAndTabs(current).isEmpty()) sentences.append(current);
  QStringList merged;
  for (const QString& sentence : sentences) {
    // A short first piece has nothing before it and stands alone; later short pieces then join it.
    if (!merged.isEmpty() && text::graphemeCount(trimmedSpacesAndTabs(sentence)) <= 3) {
      merged.last() += sentence;
    } else {
      merged.append(sentence);
    }
  }
  const qsizetype from = std::max<qsizetype>(0, merged.size() - count);
  return merged.mid(from).join(QString());
}

// Reduces a turn to what identifies it, so that recognition results differing only in case, width,
// spacing or punctuation compare equal: "ＡＢ、Ｃ？" and "ab c" both become "abc".
QString ReplyAssistStore::turnKey(const QString& text) {
  // Listed by hand because the punctuation test does not cover all of them: the long vowel mark,
  // for one, is a letter in Unicode.
  static const QString kDropped = QString::fromUtf8("。．、，？！?!…ー〜~");
  QString key;
  // Goes by code points rather than QChar, so a character outside the basic plane is not split
  // into surrogates.
  for (char32_t c : text::scalars(text::lowercased(text::nfkc(text)))) {
    if (text::isWhitespace(c) || text::isPunctuation(c)) continue;
    const QString piece = QString::fromUcs4(&c, 1);
    if (kDropped.contains(piece)) continue;
    key += piece;
  }
  return key;
}

// Identifies the newest line with text by id and wording, so it changes when a line is added and
// also when the same line is revised. Without any text there is no fingerprint.
std::optional<QString> ReplyAssistStore::lineFingerprint(const QList<CaptionLine>& lines) {
  for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
    if (!it->sourceText.isEmpty()) {
      return it->id.toString(QUuid::WithoutBraces).toUpper() + u'|' + it->sourceText;
    }
  }
  return std::nullopt;
}

// Runs on the current captions and answers as soon as the turn ends in a question: at once when
// its last line is final, after a short wait when it is still partial. It consumes no lines, so
// the same turn can come by again; answerTurn() drops the repeats.
void ReplyAssistStore::trackQuestion(const QList<CaptionLine>& lines, bool capturing) {
  // Comes before the early returns because answerTurn() reads isCapturing_ to decide on the
  // automatic answer, and the flag must follow even when there is no turn.
  assign(isCapturing_, capturing, &ReplyAssistStore::isCapturingChanged);
  const std::optional<Turn> turn = currentTurn(lines);
  if (!turn) return;
  assign(liveHeard_, std::optional(text::graphemeSuffix(turn->text, kLiveHeardLimit)),
         &ReplyAssistStore::liveHeardChanged);
  // Looks at the last sentence alone: a question followed by a longer remark no longer counts, and
  // a waiting early answer is dropped.
  if (!hasQuestionEnding(lastSentences(turn->text, 1))) {
    earlyTask_.cancel();
    earlyKey_.reset();
    return;
  }
  const QString key = turnKey(turn->text);
  // The time moves only when the key does, so added punctuation does not reset the moment from
  // which the latency is measured.
  if (questionTextKey_ != key) {
    questionTextKey_ = key;
    questionTextSeenAt_ = scheduler_.now();
  }
  if (turn->isComplete) {
    // The final text is answered right now, so the timer for the partial one must not fire after
    // it.
    earlyTask_.cancel();
    earlyKey_.reset();
    answerTurn(turn->text, lines, false);
  } else if (isEarlyAnswerEnabled() && lastTurnKey_ != key) {
    scheduleEarlyAnswer(turn->text, key, lines);
  }
}

void ReplyAssistStore::scheduleEarlyAnswer(const QString& text, const QString& key,
                                           const QList<CaptionLine>& lines) {
  // The same wording leaves the running timer alone, while new wording restarts it. The early
  // answer thus comes once the text has stood still for the delay.
  if (earlyKey_ == key) return;
  earlyTask_.cancel();
  earlyKey_ = key;
  std::weak_ptr<bool> alive = alive_;
  const QList<CaptionLine> asked = questionLines(lines);
  earlyTask_ =
      scheduler_.after(secondsToDuration(kEarlyAnswerDelay), [this, alive, text, key, asked] {
        // Tested before any member is read, since the timer can outlive the store.
        if (alive.expired()) return;
        // The mode may have changed during the wait, or the key may have been reset or replaced by
        // newer wording.
        if (mode_ != AssistMode::interview || earlyKey_ != key) return;
        answerTurn(text, asked, true);
      });
}

// Each call restarts the timer, so the turn ends only after the delay has passed without another
// call. The callback works on the lines given to the last call.
void ReplyAssistStore::scheduleTurnEnd(const QList<CaptionLine>& lines) {
  turnTask_.cancel();
  std::weak_ptr<bool> alive = alive_;
  turnTask_ = scheduler_.after(secondsToDuration(kTurnEndDelay), [this, alive, lines] {
    if (alive.expired()) return;
    if (mode_ == AssistMode::interview) {
      // Outside the interview the newest line is sent to the cloud, unless an answer is under way
      // or that line was already answered with the same text.
      finishTurn(lines);
    } else if (!phase_.isThinking() && lineFingerprint(lines) != lastAnsweredFingerprint_) {
      requestCloudAnswer(lines);
    }
  });
}

void ReplyAssistStore::finishTurn(const QList<CaptionLine>& lines) {
  turnTask_.cancel();
  earlyTask_.cancel();
  lastAnsweredFingerprint_ = lineFingerprint(lines);
  // Must run before afterTurn(), which marks the lines as consumed; currentTurn() would find
  // nothing afterwards. If the turn was already answered early or on its final line, answerTurn()
  // recognises the key and returns.
  if (const std::optional<Turn> turn = currentTurn(lines)) answerTurn(turn->text, lines, false);
  afterTurn(lines);
}

void ReplyAssistStore::afterTurn(const QList<CaptionLine>& lines) {
  // Reads the turn while its lines are still unconsumed, both for the last turn text and for the
  // interview memory.
  if (const std::optional<Turn> turn = currentTurn(lines)) {
    lastTurnText_ = turn->text;
    if (mode_ == AssistMode::interview &&
        memoryTracker_.recordInterviewerTurn(turn->fullText, bankIntentTest(readings_))) {
      refreshInterviewMemory();
    }
  }
  // For the followed lines, the batch's lines not yet consumed are the unconsumed places.
  const bool followed = isFollowedOtherParty(lines);
  if (followed) syncUnconsumedPositions();
  // Past the limit the set is rebuilt from the current lines, which forgets ids no longer in the
  // list. Lines still present stay consumed, so none of them is answered anew.
  if (consumedLineIds_.size() > kConsumedLimit) {
    consumedLineIds_.clear();
    for (const CaptionLine& line : lines) consumedLineIds_.insert(line.id);
  } else if (followed) {
    for (const qsizetype place : unconsumedPlaces_) consumedLineIds_.insert(lines.at(place).id);
  } else {
    for (const CaptionLine& line : lines) consumedLineIds_.insert(line.id);
  }
  // All places are consumed now, so the list is empty and belongs to the new size of the set. For
  // other lines -1 is stored, which no set size can equal.
  if (followed) {
    unconsumedPlaces_.clear();
    unconsumedForSize_ = consumedLineIds_.size();
  } else {
    unconsumedForSize_ = -1;
  }
  emit consumedLineIdsChanged();
}

// Asks the AI for a new interview memory when the tracker has an update to start. A newer update
// cancels the one before, whose completion then sees its token and leaves the tracker alone.
void ReplyAssistStore::refreshInterviewMemory() {
  std::optional<InterviewMemoryTracker::Update> update = memoryTracker_.startUpdate();
  if (!update) return;
  if (memoryTask_) memoryTask_->cancel();
  const CancellationToken token;
  memoryTask_ = token;
  // Shared by the worker and the completion. It starts as an error, so it never reads as an empty
  // success.
  auto result = std::make_shared<std::expected<QString, QString>>(std::unexpected(QString()));
  // The worker gets copies of the call and the request and does not touch the store; only the
  // completion uses members, after checking that the store is alive.
  MemoryCall call = memoryCall_;
  const AIRequest request = update->request;
  const int consumed = update->consumed;
  const int generation = update->generation;
  std::weak_ptr<bool> alive = alive_;
  aiPool_.dispatch([call, request, result] { *result = call(request); },
                   [this, alive, token, result, consumed, generation] {
                     if (alive.expired() || token.isCancelled()) return;
                     if (*result) {
                       memoryTracker_.applyUpdate(**result, consumed, generation);
                     } else {
                       memoryTracker_.abandonUpdate(generation);
                     }
                   });
}

// --- answering ---

void ReplyAssistStore::answerTurn(const QString& text, const QList<CaptionLine>& lines,
                                  bool early) {
  // The selected persona's corrections come first, so the key, the sentences and the bank match
  // all see the corrected words.
  const QString corrected = ASRGlossaryEntry::applyCorrections(
      interview_text::trimmedFully(text), profiles_.library().selectedProfile().asrGlossary);
  const QString key = turnKey(corrected);
  if (corrected.isEmpty()) return;
  // Keeps the uncorrected text and returns before lastTurnKey_ is set; otherwise the held turn
  // would be taken for a repeat when it is answered later.
  if (!isBankForCompany_) {
    // Matched once the company's bank is installed; a later turn replaces this one.
    heldTurn_ = HeldTurn{.text = text, .lines = questionLines(lines), .early = early};
    return;
  }
  // An early answer and the final line with the same words share a key, so the question is handled
  // once.
  if (lastTurnKey_ == key) return;
  lastTurnKey_ = key;
  if (latencyTraceEnabled()) {
    const double sinceMs =
        questionTextSeenAt_
            ? std::chrono::duration<double, std::milli>(scheduler_.now() - *questionTextSeenAt_)
                  .count()
            : 0.0;
    latencyMark(QStringLiteral("answer.decided"),
                early ? QStringLiteral("early") : QStringLiteral("final"),
                {{QStringLiteral("since_question_text_ms"), sinceMs}});
  }
  const QString last1 = lastSentences(corrected, 1);
  const QString last2 = lastSentences(corrected, 2);
  // Tries the narrowest text first, so that an earlier remark in the turn cannot outweigh the
  // question at its end. When only a wider text matches, the card shows the last two sentences as
  // heard, for context.
  const std::optional<InterviewMatch> byLast1 = interviewBank_.match(last1);
  std::optional<InterviewMatch> best = byLast1;
  if (!best) best = interviewBank_.match(last2);
  if (!best) best = interviewBank_.match(corrected);
  const QString heard = best && !byLast1 ? last2 : last1;
  // Without a running capture the card still appears, but no AI request starts by itself.
  const bool autoAnswer = isInterviewAutoAnswerEnabled_ && isCapturing_;
  const QList<CaptionLine> asked = questionLines(lines);

  // Follow-ups are settled before the ordinary candidates. Their match carries the entry already
  // on the card, so the check for a repeated entry below would drop them.
  if (looksLikeQuestion(last1, false) || hasQuestionEnding(last1)) {
    if (std::optional<InterviewMatch> followUp = followUpMatch(corrected, last1, best)) {
      const QueuedQuestion question{.heard = last1, .match = std::move(followUp), .lines = asked};
      if (canShowNewCard()) {
        showQuestion(question, autoAnswer, early);
      } else {
        interviewTraceQueuedFollowUp(last1);
        queueQuestion(question);
      }
      return;
    }
  }

  std::optional<QueuedQuestion> candidate;
  // A bank match backs up the looser question tests. Without one the last sentence must be long
  // enough, end as a question and pass the strict test, which keeps ordinary remarks off the card.
  if (best && (looksLikeQuestion(last1, false) || hasQuestionEnding(last2))) {
    candidate = QueuedQuestion{.heard = heard, .match = best, .lines = asked};
  } else if (text::graphemeCount(last1) >= kQuestionMinimum && hasQuestionEnding(last1) &&
             looksLikeQuestion(last1, true)) {
    candidate = QueuedQuestion{.heard = last2, .match = std::nullopt, .lines = asked};
  }
  if (!candidate) {
    interviewTraceRemarkKept(last1);
    return;
  }
  if (candidate->match) {
    // A card never shown counts as older than any capture. The same entry is skipped only if it
    // was shown in this capture, so one left from before can come up again.
    const TimePoint shownAt = cardShownAt_.value_or(TimePoint::min());
    const bool shownThisCapture = shownAt >= captureStartedAt_;
    if (shownThisCapture && interviewHit_ && interviewHit_->entry == candidate->match->entry) {
      return;
    }
    // The entry is already waiting, so the first wording heard for it is kept.
    if (queuedQuestion_ && queuedQuestion_->match &&
        queuedQuestion_->match->entry == candidate->match->entry) {
      return;
    }
  }
  if (canShowNewCard()) {
    showQuestion(*candidate, autoAnswer, early);
  } else {
    interviewTraceQueued(candidate->heard, candidate->match);
    queueQuestion(*candidate);
  }
}

// There is a single place in the queue: if B waits and C arrives, C replaces it and B is not
// shown.
void ReplyAssistStore::queueQuestion(const QueuedQuestion& question) {
  assign(queuedQuestion_, std::optional(question), &ReplyAssistStore::queuedQuestionChanged);
  scheduleQueuedQuestion();
}

// Treats the turn as a follow-up to the card on show and returns a match that carries the shown
// entry with its question and answer as context. It gives nothing when no question is shown, the
// text has no follow-up form, the best match leads off the topic, or there is neither an answer
// nor an entry to build on.
std::optional<InterviewMatch> ReplyAssistStore::followUpMatch(
    const QString& text, const QString& lastSentence,
    const std::optional<InterviewMatch>& bestMatch) {
  if (!interviewHeard_) return std::nullopt;
  const std::optional<InterviewFollowUp::Kind> kind = InterviewFollowUp::detect(text);
  if (!kind) return std::nullopt;
  const std::optional<InterviewEntry> shownEntry =
      interviewHit_ ? std::optional(interviewHit_->entry) : std::nullopt;
  if (!InterviewFollowUp::staysOnTopic(bestMatch, shownEntry)) return std::nullopt;
  const QString answer = stripFurigana(shownAnswerText());
  if (answer.isEmpty() && !interviewHit_) return std::nullopt;
  InterviewEntry entry;
  QString previousQuestion;
  // A follow-up to a follow-up keeps the question of the first one, so a chain stays tied to the
  // bank question it began with.
  if (interviewHit_ && interviewHit_->followUp) {
    entry = interviewHit_->entry;
    previousQuestion = interviewHit_->followUp->previousQuestion;
  } else if (interviewHit_) {
    entry = interviewHit_->entry;
    previousQuestion = entry.question;
  } else {
    // A card answered without the bank has no entry, so one is made from the heard question and
    // the shown answer. The id -1 sets it apart.
    entry = InterviewEntry{.id = -1,
                           .source = interviewCompany_.value_or(QStringLiteral("通用")),
                           .section = {},
                           .question = *interviewHeard_,
                           .answer = answer,
                           .points = {},
                           .wholePoints = {},
                           .cautions = {},
                           .ordinal = 0};
    previousQuestion = *interviewHeard_;
  }
  interviewTraceDecision(*kind, previousQuestion, lastSentence);
  InterviewMatch match;
  match.entry = entry;
  match.score = interviewHit_ ? interviewHit_->score : 0;
  match.followUp = InterviewFollowUpContext{
      .kind = *kind, .previousQuestion = previousQuestion, .previousAnswer = answer};
  match.coverage = 1.0;
  return match;
}

// The order matters: an empty card accepts a question even when pinned, then a pin or a running
// deepening refuses whatever the time. After that the hold decides: with 12 seconds and a card
// shown at 100, a question is refused at 111 and accepted at 112.
bool ReplyAssistStore::canShowNewCard() const {
  if (!interviewHit_ && options_.isEmpty() && !phase_.isThinking()) return true;
  if (isAnswerPinned_) return false;
  if (isDeepeningInFlight_ && rewritePhase_.isThinking()) return false;
  if (!cardShownAt_) return true;
  return scheduler_.now() - *cardShownAt_ >=
         secondsToDuration(effectiveQuestionHold(questionHold_));
}

void ReplyAssistStore::showQuestion(const QueuedQuestion& question, bool autoAnswer,
                                    bool speculative) {
  // Set for the length of this call only, so it covers the requests started below and none that
  // come later.
  pendingSpeculative_ = speculative;
  // Must come first: the steps below overwrite the heard question, the match and the answers that
  // the history entry is made of.
  archiveShownQuestion();
  queueTask_.cancel();
  assign(queuedQuestion_, std::optional<QueuedQuestion>(),
         &ReplyAssistStore::queuedQuestionChanged);
  cardShownAt_ = scheduler_.now();
  setPanelVisible(true);
  assign(interviewHeard_, std::optional(question.heard), &ReplyAssistStore::interviewHeardChanged);
  heardIsPagedEntry_ = false;
  assign(shownQuestionLines_, question.lines, &ReplyAssistStore::shownQuestionLinesChanged);
  // The old answer state is cleared before a new request starts; done later, this would wipe out
  // the request made below.
  resetRewriteState();
  cancelRequest();
  assign(options_, QList<ReplyOption>(), &ReplyAssistStore::optionsChanged);
  assign(phase_, ReplyPhase::idle(), &ReplyAssistStore::phaseChanged);
  if (!question.match) {
    interviewTraceNoHit(question.heard);
    assign(interviewHit_, std::optional<InterviewMatch>(), &ReplyAssistStore::interviewHitChanged);
    noteMissedQuestion(question.heard);
    if (autoAnswer) requestCloudAnswer(question.lines);
  } else {
    interviewTraceShown(question.heard, *question.match);
    // Assigned before answerFromBank(), which reads interviewHit_ to tell a deepening from a plain
    // answer.
    assign(interviewHit_, question.match, &ReplyAssistStore::interviewHitChanged);
    // A follow-up reuses the entry on the card, so it is not a newly matched title.
    if (!question.match->followUp) recordMatchedTitle(question.match->entry);
    if (autoAnswer) answerFromBank(question.match->entry, question.heard);
  }
  pendingSpeculative_ = false;
}

void ReplyAssistStore::showQueuedQuestion() {
  if (!queuedQuestion_) return;
  // A copy, because showQuestion() takes a reference and empties queuedQuestion_ before it reads
  // the question. Shown this way, the question does not wait for the hold, and its automatic
  // answer does not depend on a running capture.
  const QueuedQuestion question = *queuedQuestion_;
  showQuestion(question, isInterviewAutoAnswerEnabled_, false);
}

void ReplyAssistStore::answerFromBank(const InterviewEntry& entry, const QString& heard) {
  // Deepens only if the entry is the one on the card and the follow-up asks for something
  // concrete; other follow-ups get a normal answer.
  const bool deepen = interviewHit_ && interviewHit_->entry == entry && interviewHit_->followUp &&
                      interviewHit_->followUp->kind == InterviewFollowUp::Kind::concrete;
  startRewrite(makeRewriteRequest(
      deepen ? InterviewRewriteRequest::Kind::deepen : InterviewRewriteRequest::Kind::answer, heard,
      entry));
}

void ReplyAssistStore::recordMatchedTitle(const InterviewEntry& entry) {
  const QString title = entry.question.trimmed();
  // Each title is listed once, in the order of its first match.
  if (title.isEmpty() || interviewMatchedTitles_.contains(title)) return;
  interviewMatchedTitles_.append(title);
  emit interviewMatchedTitlesChanged();
}

void ReplyAssistStore::noteMissedQuestion(const QString& heard) {
  // The store works without a missed question list, so null is a normal case here.
  if (mode_ != AssistMode::interview || missedQuestions_ == nullptr) return;
  if (!looksLikeQuestion(heard, false)) return;
  missedQuestions_->record(heard, interviewCompany_, missedSessionKey_, scheduler_.wallNow());
}

void ReplyAssistStore::scheduleQueuedQuestion() {
  queueTask_.cancel();
  // A pinned card starts no timer, but the question stays in the queue.
  if (!queuedQuestion_ || isAnswerPinned_) return;
  const Duration hold = secondsToDuration(effectiveQuestionHold(questionHold_));
  // Without a shown card the hold counts as over. With a hold of 12 seconds, a card shown 5
  // seconds ago leaves 7 to wait; after 20 seconds the difference is negative and becomes zero.
  const Duration elapsed = cardShownAt_ ? scheduler_.now() - *cardShownAt_ : hold;
  const Duration remaining = std::max(Duration::zero(), hold - elapsed);
  std::weak_ptr<bool> alive = alive_;
  queueTask_ = scheduler_.after(remaining, [this, alive] {
    if (alive.expired()) return;
    // Checked again because the mode, the pin or a deepening may have changed during the wait.
    // These returns leave the question queued.
    if (mode_ != AssistMode::interview || isAnswerPinned_) return;
    if (isDeepeningInFlight_ && rewritePhase_.isThinking()) return;
    if (!queuedQuestion_) return;
    const QueuedQuestion question = *queuedQuestion_;
    showQuestion(question, isInterviewAutoAnswerEnabled_ && isCapturing_, false);
  });
}

// --- history and entry choice ---

QString ReplyAssistStore::shownAnswerText() const {
  // A rewritten answer goes before the first cloud option, and that before the bank's brief
  // answer; an empty text falls through to the next.
  if (rewrite_ && !rewrite_->ja.isEmpty()) return rewrite_->ja;
  if (!options_.isEmpty() && !options_.first().ja.isEmpty()) return options_.first().ja;
  if (interviewHit_) return interviewHit_->entry.briefAnswer();
  return {};
}

void ReplyAssistStore::archiveShownQuestion() {
  if (!interviewHeard_) return;
  // A heard question with neither a bank entry nor a cloud option has nothing worth keeping, so it
  // leaves no history entry.
  if (!interviewHit_ && options_.isEmpty()) return;
  QString answer;
  if (rewrite_ && !rewrite_->ja.isEmpty()) {
    answer = rewrite_->ja;
  } else if (!options_.isEmpty()) {
    answer = options_.first().ja;
  } else if (interviewHit_) {
    answer = interviewHit_->entry.briefAnswer();
  }
  // The memory gets the answer without reading marks, while the history keeps it as shown.
  if (mode_ == AssistMode::interview) memoryTracker_.recordShownAnswer(stripFurigana(answer));
  QString translation;
  if (rewrite_) {
    translation = rewrite_->zh;
  } else if (!options_.isEmpty()) {
    translation = options_.first().zh;
  }
  interviewHistory_.prepend(AnsweredQuestion{
      .id = QUuid::createUuid(),
      .heard = *interviewHeard_,
      .question = interviewHit_ ? std::optional(interviewHit_->entry.question) : std::nullopt,
      .answer = answer,
      .translation = translation});
  // New entries go to the front, so cutting the end drops the oldest.
  if (interviewHistory_.size() > kHistoryLimit) interviewHistory_.resize(kHistoryLimit);
  emit interviewHistoryChanged();
}

InterviewMatch ReplyAssistStore::chosenMatch(const InterviewEntry& entry) const {
  QList<InterviewEntry> alternates;
  if (interviewHit_) {
    // Lets the user go back: with A shown and B and C as alternates, choosing B gives A and C.
    alternates.append(interviewHit_->entry);
    alternates.append(interviewHit_->alternates);
  }
  // Removed before the cut to four, so the chosen entry does not take up one of the places.
  alternates.removeAll(entry);
  if (alternates.size() > 4) alternates.resize(4);
  InterviewMatch match;
  match.entry = entry;
  match.score = interviewHit_ ? interviewHit_->score : 0;
  match.alternates = alternates;
  match.coverage = 1.0;
  return match;
}

void ReplyAssistStore::reshowHistoryItem(const AnsweredQuestion& item) {
  interviewHistory_.removeIf([&](const AnsweredQuestion& e) { return e.id == item.id; });
  // The same condition under which archiveShownQuestion() adds an entry. Older entries for the
  // shown question are removed just before it adds a fresh one, so going back and forth leaves no
  // duplicates.
  if (interviewHeard_ && (interviewHit_ || !options_.isEmpty())) {
    const QString keyText = interviewHit_ ? interviewHit_->entry.question : *interviewHeard_;
    interviewHistory_.removeIf(
        [&](const AnsweredQuestion& e) { return e.question.value_or(e.heard) == keyText; });
    archiveShownQuestion();
  }
  emit interviewHistoryChanged();
  // Only after archiving, which still needs the rewrite and the options of the old card.
  cancelRequest();
  resetRewriteState();
  assign(interviewHeard_, std::optional(item.heard), &ReplyAssistStore::interviewHeardChanged);
  heardIsPagedEntry_ = false;
  const auto entries = interviewBank_.entries();
  // An item without a bank question, or whose question is no longer in the bank, ends up at cend()
  // and is shown as a cloud answer.
  const auto found =
      item.question
          ? std::find_if(entries.cbegin(), entries.cend(),
                         [&](const InterviewEntry& e) { return e.question == *item.question; })
          : entries.cend();
  const auto storedOption = [&] {
    ReplyOption option;
    option.ja = item.answer;
    option.zh = item.translation;
    return option;
  };
  // The stored answer returns as the rewrite over its bank entry, or else as the only option. Both
  // are marked ready and no AI request starts.
  if (found != entries.cend()) {
    assign(interviewHit_, std::optional(chosenMatch(*found)),
           &ReplyAssistStore::interviewHitChanged);
    assign(options_, QList<ReplyOption>(), &ReplyAssistStore::optionsChanged);
    assign(phase_, ReplyPhase::idle(), &ReplyAssistStore::phaseChanged);
    if (!item.answer.isEmpty()) {
      assign(rewrite_, std::optional(storedOption()), &ReplyAssistStore::rewriteChanged);
      setRewritePhase(ReplyPhase::ready());
    }
  } else {
    assign(interviewHit_, std::optional<InterviewMatch>(), &ReplyAssistStore::interviewHitChanged);
    if (!item.answer.isEmpty()) {
      assign(options_, QList<ReplyOption>{storedOption()}, &ReplyAssistStore::optionsChanged);
      assign(phase_, ReplyPhase::ready(), &ReplyAssistStore::phaseChanged);
    } else {
      assign(options_, QList<ReplyOption>(), &ReplyAssistStore::optionsChanged);
      assign(phase_, ReplyPhase::idle(), &ReplyAssistStore::phaseChanged);
    }
  }
  // The reshown card gets a full hold of its own, and a waiting question is timed again from now.
  cardShownAt_ = scheduler_.now();
  scheduleQueuedQuestion();
}

void ReplyAssistStore::chooseBankEntry(const InterviewEntry& entry) {
  if (interviewHit_ && interviewHit_->entry == entry) return;
  assign(interviewHit_, std::optional(chosenMatch(entry)), &ReplyAssistStore::interviewHitChanged);
  // A question really heard stays on the card while the user pages through entries. Text that came
  // from an entry is replaced by the next entry's question, which is what the flag remembers.
  if (!interviewHeard_ || heardIsPagedEntry_) {
    assign(interviewHeard_, std::optional(entry.question),
           &ReplyAssistStore::interviewHeardChanged);
    heardIsPagedEntry_ = true;
  }
  // The old answers belong to the previous entry. With them gone, shownAnswerText() falls back to
  // the chosen entry's brief answer.
  cancelRequest();
  assign(options_, QList<ReplyOption>(), &ReplyAssistStore::optionsChanged);
  assign(phase_, ReplyPhase::idle(), &ReplyAssistStore::phaseChanged);
  resetRewriteState();
  cardShownAt_ = scheduler_.now();
  scheduleQueuedQuestion();
}

}  // namespace orvane
