// Following the live session: the re-read, capture start and stop, the intake and recording of
// lines, and the input stall watchdog.

#include "interview/reply_assist_store.h"
#include "interview/reply_session.h"

namespace orvane {

// Detaches from the previous session and forgets its lines, so the first read of the new one is
// compared with an empty state. Passing null only detaches.
void ReplyAssistStore::followSession(ReplySession* session) {
  QObject::disconnect(followConnection_);
  followedSession_ = session;
  followedLines_.clear();
  followedDualLines_.clear();
  followedRunning_ = false;
  if (session == nullptr) return;
  followConnection_ =
      connect(session, &ReplySession::changed, this, &ReplyAssistStore::scheduleRefollow);
  // Read at once, because a session that is already running need not signal a change soon.
  readFollowedSession();
}

void ReplyAssistStore::scheduleRefollow() {
  // The session may be mid-update: only schedule, and only one re-read per read.
  if (!refollowArmed_) return;
  // Stays false until the posted read runs, so a burst of change signals leads to a single read.
  refollowArmed_ = false;
  // The posted task can outlive the store, so it checks this weak pointer before it touches any
  // member.
  std::weak_ptr<bool> alive = alive_;
  scheduler_.post([this, alive] {
    if (alive.expired()) return;
    readFollowedSession();
  });
}

void ReplyAssistStore::readFollowedSession() {
  ReplySession* session = followedSession_.data();
  if (session == nullptr) return;
  // Armed again before anything is read, so a change signalled during the steps below posts
  // another read and is not lost.
  refollowArmed_ = true;
  const QList<CaptionLine> lines = session->lines();
  const bool running = session->isRunning();
  const bool paused = session->isPaused();
  const bool dual = session->hasDualTranscript();
  const QList<CaptionLine> dualLines = dual ? session->dualLines() : QList<CaptionLine>();

  if (running != inputCaptureRunning_ || paused != inputCapturePaused_) {
    updateInputCaptureState(running, paused, session->didInterruptAudioCapture());
  }
  // The start is handled before the lines are taken in, because it clears the state of the last
  // capture and would otherwise wipe what the first lines produced.
  if (running && !followedRunning_) {
    followedRunning_ = true;
    captureRunningChanged(true);
  }
  // A session change that leaves both lists equal, such as a pause, goes no further than the
  // capture state.
  if (lines != followedLines_ || dualLines != followedDualLines_) {
    followedLines_ = lines;
    followedDualLines_ = dualLines;
    if (running && !paused) noteInputActivity();
    // An absent dual list makes the plain lines the batch to record, while a present but empty one
    // means there is nothing to record.
    ingestLines(lines, running, dual ? std::optional(dualLines) : std::nullopt);
  }
  // The stop comes after the lines, so the last ones are in the record before it is saved.
  if (!running && followedRunning_) {
    followedRunning_ = false;
    captureRunningChanged(false);
  }
}

void ReplyAssistStore::updateInputCaptureState(bool running, bool paused, bool interrupted) {
  // Has to be worked out before the two fields are overwritten.
  const bool wasActive = inputCaptureRunning_ && !inputCapturePaused_;
  inputCaptureRunning_ = running;
  inputCapturePaused_ = paused;
  if (!running || paused) {
    // The watch ends and its reference points are dropped, so time spent paused or stopped never
    // counts towards a stall. An interruption stays visible after a stop, but not during a pause.
    stallTask_.cancel();
    lastInputActivityAt_.reset();
    lastPolledSampleCount_.reset();
    setAudioStalled(interrupted && !paused);
    return;
  }
  // Only the step from inactive to active starts the clock, so a resumed capture gets the full
  // threshold again and no second watch is started.
  if (!wasActive) {
    lastInputActivityAt_ = scheduler_.now();
    setAudioStalled(false);
    startStallWatch();
  }
}

void ReplyAssistStore::noteInputActivity() {
  lastInputActivityAt_ = scheduler_.now();
  setAudioStalled(false);
}

void ReplyAssistStore::setAudioStalled(bool stalled) {
  assign(isAudioStalled_, stalled, &ReplyAssistStore::isAudioStalledChanged);
}

// The timer fires once; pollStall arms the next one.
void ReplyAssistStore::startStallWatch() {
  std::weak_ptr<bool> alive = alive_;
  stallTask_ = scheduler_.after(secondsToDuration(kStallPollInterval), [this, alive] {
    if (alive.expired()) return;
    pollStall();
  });
}

void ReplyAssistStore::pollStall() {
  ReplySession* session = followedSession_.data();
  if (session != nullptr) {
    const qint64 count = session->audioSampleCount();
    const std::optional<float> level = session->latestAudioLevel();
    // Activity needs an earlier count, a count that has moved and a level above the floor. Samples
    // that keep arriving in silence do not count, and the first poll only stores the count.
    if (lastPolledSampleCount_ && *lastPolledSampleCount_ != count && level &&
        *level > kActivityLevelFloor) {
      lastInputActivityAt_ = scheduler_.now();
      setAudioStalled(false);
    }
    lastPolledSampleCount_ = count;
  }
  evaluateStall(scheduler_.now(), session != nullptr && session->didInterruptAudioCapture());
  startStallWatch();
}

// An interruption counts as a stall at once. Otherwise the time since the last activity must reach
// the threshold, and exactly reaching it is enough.
void ReplyAssistStore::evaluateStall(TimePoint now, bool interrupted) {
  if (inputCaptureRunning_ && !inputCapturePaused_ && lastInputActivityAt_) {
    setAudioStalled(interrupted ||
                    now - *lastInputActivityAt_ >= secondsToDuration(kStallThreshold));
  } else {
    setAudioStalled(false);
  }
}

void ReplyAssistStore::captureRunningChanged(bool running) {
  // The second condition keeps a briefing that is switched off during capture on this path, so
  // that its capture is still ended.
  if (briefing_->isEnabled() || briefing_->isCapturing()) {
    assign(isCapturing_, running, &ReplyAssistStore::isCapturingChanged);
    wasRunning_ = running;
    if (running && !briefing_->isCapturing()) {
      briefing_->beginCapture();
    } else if (!running && briefing_->isCapturing()) {
      briefing_->endCapture();
    }
    return;
  }
  assign(isCapturing_, running, &ReplyAssistStore::isCapturingChanged);
  // Timers armed before a start or a stop belong to the other state and must not act in this one.
  if (running != wasRunning_) {
    turnTask_.cancel();
    earlyTask_.cancel();
    earlyKey_.reset();
  }
  if (running && !wasRunning_) {
    lastTurnKey_.reset();
    lastTurnText_.reset();
    earlyKey_.reset();
    consumedLineIds_.clear();
    emit consumedLineIdsChanged();
    captureStartedAt_ = scheduler_.now();
    reset();
    // Only a record or debrief that was already saved is cleared. Unsaved lines stay, and the new
    // capture continues them.
    if (savedRecordUrl_) {
      resetMeetingRecord();
    } else if (savedDebriefUrl_) {
      resetDebrief();
    }
    // A record that continues keeps the project it was started with.
    if (recordedLines_.isEmpty()) {
      assign(meetingProject_, currentProject_, &ReplyAssistStore::meetingProjectChanged);
    }
    if (mode_ == AssistMode::interview) reloadInterviewBank();
  } else if (!running && wasRunning_) {
    if (mode_ == AssistMode::interview) endInterviewAnswering();
    // Three or more lines finish the record, one or two are only saved, and an empty record is
    // left alone.
    if (recordedLines_.size() >= 3) {
      finishMeetingRecord();
    } else if (!recordedLines_.isEmpty()) {
      saveMeetingRecord();
    }
  }
  wasRunning_ = running;
}

void ReplyAssistStore::endInterviewAnswering() {
  queueTask_.cancel();
  // A finished answer stays on the card; only one still in progress is rolled back below.
  if (!rewritePhase_.isThinking()) return;
  if (rewriteTask_) rewriteTask_->cancel();
  rewriteToken_.reset();
  // Puts back the answer from before a deepening, with the phase ready. If there was none, the
  // card ends up empty and the phase idle.
  assign(rewrite_, rewriteBeforeDeepening_, &ReplyAssistStore::rewriteChanged);
  assign(rewritePhase_, rewrite_ ? ReplyPhase::ready() : ReplyPhase::idle(),
         &ReplyAssistStore::rewritePhaseChanged);
  rewriteBeforeDeepening_.reset();
}

void ReplyAssistStore::ingestLines(const QList<CaptionLine>& lines, bool running,
                                   const std::optional<QList<CaptionLine>>& dualLines) {
  // The dual list, when present, is what gets recorded, while questions are still taken from the
  // plain lines.
  const QList<CaptionLine>& batch = dualLines ? *dualLines : lines;
  if (briefing_->isEnabled()) {
    briefing_->ingest(batch, running);
    return;
  }
  QList<CaptionLine> otherParty;
  for (const CaptionLine& line : lines) {
    // The user's own words must not be answered as if they were questions.
    if (line.speaker != Speaker::me) otherParty.append(line);
  }
  recordLines(batch, recordedLines_, recordIndexById_, &ReplyAssistStore::recordedLinesChanged);
  if (mode_ == AssistMode::interview) {
    recordLines(batch, interviewSessionLines_, interviewSessionLineIndexById_,
                &ReplyAssistStore::interviewSessionLinesChanged);
    if (dualLines) noteOwnFinalLines(*dualLines);
    trackQuestion(otherParty, running);
  }
  // Interview mode closes turns even when capture is not running, so last words are still handled.
  // Reply mode needs both auto reply and a running capture.
  if (mode_ == AssistMode::interview ||
      (mode_ == AssistMode::reply && isAutoReplyEnabled_ && running)) {
    scheduleTurnEnd(otherParty);
  }
}

// Updates or appends by line id: "Good" followed by "Good morning everyone." under one id leaves a
// single record in its first position.
void ReplyAssistStore::recordLines(const QList<CaptionLine>& batch, QList<RecordedLine>& records,
                                   QHash<QUuid, int>& indexById,
                                   void (ReplyAssistStore::*signal)()) {
  bool changed = false;
  for (const CaptionLine& line : batch) {
    const QString source = line.sourceText.trimmed();
    // Blank text is skipped before the lookup, so a line that becomes empty keeps its last
    // recorded wording.
    if (source.isEmpty()) continue;
    const QString translation = line.translatedText.trimmed();
    const auto found = indexById.constFind(line.id);
    if (found != indexById.constEnd()) {
      RecordedLine& recorded = records[*found];
      if (recorded.source == source && recorded.translation == translation) continue;
      recorded.source = source;
      recorded.translation = translation;
    } else {
      // The size is read before the append and is therefore the position the new record will have.
      indexById.insert(line.id, int(records.size()));
      records.append(RecordedLine::from(line));
    }
    changed = true;
  }
  // One signal covers the whole batch, and a batch that changes nothing sends none.
  if (changed) emit(this->*signal)();
}

void ReplyAssistStore::noteOwnFinalLines(const QList<CaptionLine>& dualLines) {
  for (const CaptionLine& line : dualLines) {
    // Partial lines are passed over without noting their id, so the finished wording is the one
    // that reaches the memory.
    if (line.speaker != Speaker::me || !line.isFinal || notedOwnLineIds_.contains(line.id)) {
      continue;
    }
    notedOwnLineIds_.insert(line.id);
    memoryTracker_.recordOwnLine(line.sourceText.trimmed());
  }
}

}  // namespace orvane
