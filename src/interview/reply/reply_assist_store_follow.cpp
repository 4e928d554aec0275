// Following the live session: the re-read, capture start and stop, the intake and recording of
// lines, and the input stall watchdog.

#include <algorithm>

#include "interview/reply/reply_assist_store.h"
#include "interview/reply/reply_session.h"

namespace orvane {

namespace {

// A line copied from another shares its texts' storage: that settles most comparisons without
// reading a character.
bool sameLine(const CaptionLine& a, const CaptionLine& b) {
  // Equal size and equal data pointer mean that both strings share one buffer under Qt's
  // copy-on-write. Different pointers prove nothing about the text, so such a pair goes on to the
  // full comparison.
  const auto shared = [](const QString& x, const QString& y) {
    return x.size() == y.size() && x.constData() == y.constData();
  };
  if (a.id == b.id && a.isFinal == b.isFinal && a.revision == b.revision &&
      a.speaker == b.speaker && a.translationState == b.translationState &&
      shared(a.sourceText, b.sourceText) && shared(a.sourceDisplayText, b.sourceDisplayText) &&
      shared(a.translatedText, b.translatedText) &&
      shared(a.translatedDisplayText, b.translatedDisplayText) &&
      shared(a.translatedSourceText, b.translatedSourceText) &&
      a.speakerLabel.has_value() == b.speakerLabel.has_value() &&
      (!a.speakerLabel || shared(*a.speakerLabel, *b.speakerLabel))) {
    return a.createdAt == b.createdAt;
  }
  return a == b;
}

}  // namespace

// Switches to another session, or to none when null. The copies of the former session's lines are
// dropped, and the first read of the new one is a whole read done at once instead of through the
// scheduler, so a session that is already running is taken in before this returns.
void ReplyAssistStore::followSession(ReplySession* session) {
  QObject::disconnect(followConnection_);
  followedSession_ = session;
  followedLines_.clear();
  followedDualLines_.clear();
  followedRunning_ = false;
  followWhole_ = true;
  if (session == nullptr) return;
  followConnection_ =
      connect(session, &ReplySession::changed, this, &ReplyAssistStore::scheduleRefollow);
  readFollowedSession();
}

void ReplyAssistStore::scheduleRefollow() {
  // The session may be mid-update: only schedule, and only one re-read per read.
  if (!refollowArmed_) return;
  refollowArmed_ = false;
  // The posted read may run after the store is gone; it holds alive_ weakly and gives up once that
  // has expired.
  std::weak_ptr<bool> alive = alive_;
  scheduler_.post([this, alive] {
    if (alive.expired()) return;
    readFollowedSession();
  });
}

// Brings the store up to date in a fixed order: input state, a start, the lines, a stop. One read
// can carry a start with its first lines, or the last lines with the stop. The start must reset
// the card and the record before lines enter, and the stop must save after they have.
void ReplyAssistStore::readFollowedSession() {
  ReplySession* session = followedSession_.data();
  if (session == nullptr) return;
  // Armed again before the session is read, so that a change signalled while this read is at work
  // posts another one instead of being dropped.
  refollowArmed_ = true;
  ReplySession::LineChanges lineChanges = session->takeLineChanges();
  const bool running = session->isRunning();
  const bool paused = session->isPaused();
  const bool dual = session->hasDualTranscript();
  const qsizetype dualChangedFrom = session->takeDualChangedFrom();

  if (running != inputCaptureRunning_ || paused != inputCapturePaused_) {
    updateInputCaptureState(running, paused, session->didInterruptAudioCapture());
  }
  if (running && !followedRunning_) {
    followedRunning_ = true;
    captureRunningChanged(true);
  }

  FollowedChanges changes;
  // followChangedLines is tried last, when no whole read is due already. When it refuses, it has
  // touched neither followedLines_ nor changes.lines, so the whole read below starts from an
  // intact copy.
  changes.whole = followWhole_ || lineChanges.whole ||
                  !followChangedLines(*session, std::move(lineChanges.indices), changes.lines);
  followWhole_ = false;
  bool linesDiffer = !changes.lines.isEmpty();
  if (changes.whole) {
    const QList<CaptionLine> lines = session->lines();
    linesDiffer = lines != followedLines_;
    if (linesDiffer) {
      // Our own copy: the session then changes its lines in place without copying them all.
      followedLines_ = lines;
      followedLines_.detach();
    }
  }
  // The two-speaker lines: when the transcript is switched, the whole lists; otherwise only from
  // the lowest index the session says changed. Our copy is our own, so that the session changes
  // its list in place without copying it.
  bool dualDiffer = false;
  // followedDual_ is updated in ingestLines, which runs when something differs. If the transcript
  // is switched on while its list is still empty and the main lines are unchanged, the flag stays
  // old and the next read compares the whole lists again.
  if (dual != followedDual_) {
    const QList<CaptionLine> dualLines = dual ? session->dualLines() : QList<CaptionLine>();
    dualDiffer = dualLines != followedDualLines_;
    if (dualDiffer) {
      changes.whole = true;
      followedDualLines_ = dualLines;
      followedDualLines_.detach();
    }
  } else if (dual) {
    const qsizetype count = session->dualLineCount();
    // The lowest index worth reading, held within both lists. With 4002 lines followed, 4001 in
    // the session and a change from 3999 on, from is 3999: the copy is cut to 3999 lines, then
    // indexes 3999 and 4000 are read and appended.
    const qsizetype from = std::min({dualChangedFrom, count, followedDualLines_.size()});
    if (count < followedDualLines_.size()) {
      // Lines removed: what follows them is read again as appended.
      followedDualLines_.resize(from);
      // Set here because lines cut from the very end leave the loop nothing to read, and
      // changes.dualLines would stay empty.
      dualDiffer = true;
    }
    for (qsizetype i = from; i < count; ++i) {
      CaptionLine line = session->dualLineAt(i);
      if (i >= followedDualLines_.size()) {
        followedDualLines_.append(std::move(line));
      } else if (!sameLine(line, followedDualLines_.at(i))) {
        followedDualLines_[i] = std::move(line);
      } else {
        continue;
      }
      changes.dualLines.append(i);
    }
    dualDiffer = dualDiffer || !changes.dualLines.isEmpty();
  }
  if (linesDiffer || dualDiffer) {
    if (running && !paused) noteInputActivity();
    ingestLines(changes, running, dual);
  }
  if (!running && followedRunning_) {
    followedRunning_ = false;
    captureRunningChanged(false);
  }
}

// Applies the reported indexes to followedLines_ and puts into changed, in ascending order, those
// whose line differs from the copy. Returns false with nothing altered when the indexes cannot
// explain the new length: all checks come before the first write.
bool ReplyAssistStore::followChangedLines(const ReplySession& session, QList<qsizetype> indices,
                                          QList<qsizetype>& changed) {
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  const qsizetype known = followedLines_.size();
  const qsizetype count = session.lineCount();
  // Only lines replaced in place and lines appended at the end can be followed one by one.
  const qsizetype appended = count - known;
  if (appended < 0) return false;
  qsizetype seenAppended = 0;
  for (const qsizetype index : indices) {
    if (index < 0 || index >= count) return false;
    if (index >= known) ++seenAppended;
  }
  // Each new place must have been reported, or the copy would get a gap. With 2000 known lines and
  // 2002 now, the indexes 5 and 2000 name one appended line where two are needed, so the list is
  // read whole.
  if (seenAppended != appended) return false;
  for (const qsizetype index : indices) {
    CaptionLine line = session.lineAt(index);
    if (index >= known) {
      followedLines_.append(std::move(line));
    } else if (!sameLine(line, followedLines_.at(index))) {
      followedLines_[index] = std::move(line);
    } else {
      continue;
    }
    changed.append(index);
  }
  return true;
}

// Keeps the stall watch in step with capture. Stopping or pausing cancels the poll and forgets the
// last activity and sample count; becoming active counts as activity, so the threshold is measured
// from the start or the resume.
void ReplyAssistStore::updateInputCaptureState(bool running, bool paused, bool interrupted) {
  const bool wasActive = inputCaptureRunning_ && !inputCapturePaused_;
  inputCaptureRunning_ = running;
  inputCapturePaused_ = paused;
  if (!running || paused) {
    stallTask_.cancel();
    lastInputActivityAt_.reset();
    lastPolledSampleCount_.reset();
    // After a stop an interruption stays visible as a stall; a pause clears the flag even when the
    // capture was interrupted.
    setAudioStalled(interrupted && !paused);
    return;
  }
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

// Arms a single poll. pollStall arms the next one as its last step, so the chain goes on until
// stallTask_ is cancelled.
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
    // Activity takes both a sample count that moved since the last poll and a level above the
    // floor: a moving counter alone can be silence. The first poll after a start has no earlier
    // count and merely stores one.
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

void ReplyAssistStore::evaluateStall(TimePoint now, bool interrupted) {
  if (inputCaptureRunning_ && !inputCapturePaused_ && lastInputActivityAt_) {
    setAudioStalled(interrupted ||
                    now - *lastInputActivityAt_ >= secondsToDuration(kStallThreshold));
  } else {
    setAudioStalled(false);
  }
}

// While the briefing is enabled or still has a capture open, the start or stop goes to it and the
// meeting record is left alone. Asking isCapturing as well lets a briefing that was switched off
// midway receive its endCapture.
void ReplyAssistStore::captureRunningChanged(bool running) {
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
    // The last capture's record is done, written or not: this capture begins one of its own.
    // A debrief attempt on an earlier record (after a relaunch, the saved one) goes with it.
    if (savedRecordUrl_ || !recordedLines_.isEmpty()) {
      resetMeetingRecord();
    } else if (savedDebriefUrl_ || interviewDebrief_ || debriefSaveError_ ||
               debriefPhase_ != ReplyPhase::idle()) {
      resetDebrief();
    }
    if (recordedLines_.isEmpty()) {
      assign(meetingProject_, currentProject_, &ReplyAssistStore::meetingProjectChanged);
    }
    if (mode_ == AssistMode::interview) reloadInterviewBank();
    scheduleRecordCheckpoint();
  } else if (!running && wasRunning_) {
    recordCheckpointTask_.cancel();
    if (mode_ == AssistMode::interview) endInterviewAnswering();
    // Three lines or more finish the record, one or two merely save it, and with none neither call
    // is made.
    if (recordedLines_.size() >= 3) {
      finishMeetingRecord();
    } else if (!recordedLines_.isEmpty()) {
      saveMeetingRecord();
    }
  }
  wasRunning_ = running;
}

void ReplyAssistStore::endInterviewAnswering() {
  // A rewrite cut off by the stop gives way to the one kept from before it. The phase is derived
  // from the restored value, ready if there was one and idle if not, so the assignment has to come
  // first and the kept value is dropped last.
  if (rewritePhase_.isThinking()) {
    if (rewriteTask_) rewriteTask_->cancel();
    rewriteToken_.reset();
    assign(rewrite_, rewriteBeforeDeepening_, &ReplyAssistStore::rewriteChanged);
    setRewritePhase(rewrite_ ? ReplyPhase::ready() : ReplyPhase::idle());
    rewriteBeforeDeepening_.reset();
  }
  // Last: leaving a deepening re-arms the queue, and after a stop no queued card may show.
  queueTask_.cancel();
}

void ReplyAssistStore::ingestLines(const FollowedChanges& changes, bool running, bool dual) {
  // When the turn-end timer is to be replaced below, dropping it now frees the lines it holds,
  // so that the other party's lines change in place instead of being copied.
  if (!briefing_->isEnabled() && (mode_ == AssistMode::interview ||
                                  (mode_ == AssistMode::reply && isAutoReplyEnabled_ && running))) {
    turnTask_.cancel();
  }
  followOtherParty(changes);
  if (dual != followedDual_) {
    followedDual_ = dual;
    // Indexes into one list say nothing about the other. -1 equals no container size, so the next
    // pass over each of the three goes through the whole batch.
    recordedSyncedSize_ = interviewSyncedSize_ = notedSyncedSize_ = -1;
  }
  const QList<CaptionLine>& batch = dual ? followedDualLines_ : followedLines_;
  if (briefing_->isEnabled()) {
    if (changes.whole) {
      briefing_->ingest(batch, running);
    } else {
      briefing_->ingestChanged(batch, dual ? changes.dualLines : changes.lines, running);
    }
    // What the briefing took in is still to be recorded once it is off again.
    recordedSyncedSize_ = interviewSyncedSize_ = notedSyncedSize_ = -1;
    return;
  }
  // Null stands for the whole batch. Recording follows the two-speaker list while dual is on;
  // question tracking and the turn end use the other party's main lines in either case.
  const QList<qsizetype>* changed =
      changes.whole ? nullptr : (dual ? &changes.dualLines : &changes.lines);
  recordLines(batch, changed, recordedLines_, recordIndexById_,
              &ReplyAssistStore::recordedLinesChanged, recordedSyncedSize_);
  if (mode_ == AssistMode::interview) {
    recordLines(batch, changed, interviewSessionLines_, interviewSessionLineIndexById_,
                &ReplyAssistStore::interviewSessionLinesChanged, interviewSyncedSize_);
    if (dual) noteOwnFinalLines(followedDualLines_, changes.whole ? nullptr : &changes.dualLines);
    trackQuestion(otherPartyLines_, running);
  } else {
    // Neither collection is fed outside interview mode. On return the changed indexes would skip
    // what came in between, so the next pass reads the whole batch.
    interviewSyncedSize_ = notedSyncedSize_ = -1;
  }
  if (mode_ == AssistMode::interview ||
      (mode_ == AssistMode::reply && isAutoReplyEnabled_ && running)) {
    scheduleTurnEnd(otherPartyLines_);
  }
}

// Keeps otherPartyLines_, the main lines without my own, and for each followed line its place
// there or -1. Lines by other, me, other give the places 0, -1, 1. A changed line can then be
// replaced without searching for it.
void ReplyAssistStore::followOtherParty(const FollowedChanges& changes) {
  const auto rebuild = [this] {
    otherPartyLines_.clear();
    otherPartyPlaceOfLine_.clear();
    otherPartyPlaceOfLine_.reserve(followedLines_.size());
    for (const CaptionLine& line : followedLines_) {
      if (line.speaker == Speaker::me) {
        otherPartyPlaceOfLine_.append(-1);
      } else {
        otherPartyPlaceOfLine_.append(otherPartyLines_.size());
        otherPartyLines_.append(line);
      }
    }
    unconsumedForSize_ = -1;
  };
  if (changes.whole) return rebuild();
  // A current unconsumedPlaces_ can be extended line by line; a stale one is left for
  // syncUnconsumedPositions to rebuild.
  const bool unconsumedKnown = unconsumedForSize_ == consumedLineIds_.size();
  for (const qsizetype index : changes.lines) {
    const CaptionLine& line = followedLines_.at(index);
    const bool other = line.speaker != Speaker::me;
    if (index >= otherPartyPlaceOfLine_.size()) {
      if (!other) {
        otherPartyPlaceOfLine_.append(-1);
        continue;
      }
      const qsizetype place = otherPartyLines_.size();
      otherPartyPlaceOfLine_.append(place);
      otherPartyLines_.append(line);
      if (unconsumedKnown && !consumedLineIds_.contains(line.id)) unconsumedPlaces_.append(place);
      continue;
    }
    const qsizetype place = otherPartyPlaceOfLine_.at(index);
    // A line that changed sides moves every later place: rare, so start over.
    if ((place >= 0) != other) return rebuild();
    if (place < 0) continue;
    if (otherPartyLines_.at(place).id != line.id) unconsumedForSize_ = -1;
    otherPartyLines_[place] = line;
  }
}

bool ReplyAssistStore::isFollowedOtherParty(const QList<CaptionLine>& lines) const {
  // A list that shared the followed one's storage is unchanged since: a change copies first.
  return lines.size() == otherPartyLines_.size() &&
         lines.constData() == otherPartyLines_.constData();
}

// Rebuilds the places of lines not yet consumed, if stale. The size of the consumed set serves as
// the version mark: code that changes the set without changing its size, or puts another line at a
// place, must set unconsumedForSize_ to -1.
void ReplyAssistStore::syncUnconsumedPositions() const {
  if (unconsumedForSize_ == consumedLineIds_.size()) return;
  unconsumedPlaces_.clear();
  for (qsizetype place = 0; place < otherPartyLines_.size(); ++place) {
    if (!consumedLineIds_.contains(otherPartyLines_.at(place).id)) unconsumedPlaces_.append(place);
  }
  unconsumedForSize_ = consumedLineIds_.size();
}

// Adds lines to a record or updates them by id, and emits the signal at most once per call.
// Nothing is removed here, so a line that leaves the session, or whose text becomes empty, keeps
// what was last recorded.
void ReplyAssistStore::recordLines(const QList<CaptionLine>& batch, const QList<qsizetype>* indices,
                                   QList<RecordedLine>& records, QHash<QUuid, int>& indexById,
                                   void (ReplyAssistStore::*signal)(), qsizetype& syncedSize) {
  // Another size than after the last pass means that the record was cleared or filled elsewhere;
  // the changed indexes alone would then leave holes.
  if (syncedSize != indexById.size()) indices = nullptr;
  bool changed = false;
  const auto record = [&](const CaptionLine& line) {
    const QString source = line.sourceText.trimmed();
    // The id is not indexed either, so the line is recorded once a later revision brings text.
    if (source.isEmpty()) return;
    const QString translation = line.translation().trimmed();
    const auto found = indexById.constFind(line.id);
    if (found != indexById.constEnd()) {
      RecordedLine& recorded = records[*found];
      if (recorded.source == source && recorded.translation == translation) return;
      recorded.source = source;
      recorded.translation = translation;
    } else {
      indexById.insert(line.id, int(records.size()));
      records.append(RecordedLine::from(line));
    }
    changed = true;
  };
  if (indices != nullptr) {
    for (const qsizetype index : *indices) record(batch.at(index));
  } else {
    for (const CaptionLine& line : batch) record(line);
  }
  syncedSize = indexById.size();
  if (changed) emit(this->*signal)();
}

// Hands each of my final lines to the memory tracker once, by id. Partials are passed over without
// being remembered, so that their final text still counts; a later revision of a noted line is
// ignored.
void ReplyAssistStore::noteOwnFinalLines(const QList<CaptionLine>& dualLines,
                                         const QList<qsizetype>* indices) {
  if (notedSyncedSize_ != notedOwnLineIds_.size()) indices = nullptr;
  const auto note = [this](const CaptionLine& line) {
    if (line.speaker != Speaker::me || !line.isFinal || notedOwnLineIds_.contains(line.id)) return;
    notedOwnLineIds_.insert(line.id);
    memoryTracker_.recordOwnLine(line.sourceText.trimmed());
  };
  if (indices != nullptr) {
    for (const qsizetype index : *indices) note(dualLines.at(index));
  } else {
    for (const CaptionLine& line : dualLines) note(line);
  }
  notedSyncedSize_ = notedOwnLineIds_.size();
}

}  // namespace orvane
