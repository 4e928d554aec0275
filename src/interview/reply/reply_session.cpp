/*
 * Adapts the live session store to the interface the reply assistant reads. Most getters forward
 * directly, while the constructor's signal handlers gather what changed in the two line lists
 * until a take method hands it over and resets it. Both records start as "everything changed", so
 * a first take asks for a full read.
 */
#include "interview/reply/reply_session.h"

#include <algorithm>
#include <utility>

#include "session/translation_session_store.h"

namespace orvane {

SessionStoreReplySession::SessionStoreReplySession(TranslationSessionStore& store, QObject* parent)
    : ReplySession(parent), store_(store) {
  // The store announces one appended or replaced line right after its linesChanged.
  connect(&store_, &TranslationSessionStore::linesChanged, this, [this] {
    // Counts up here and down again in oneLine. An append at index 4 goes 0, 1, 0 and leaves index
    // 4, while a bulk change stays at 1 and makes the next take whole.
    ++unexplainedChanges_;
    // The line's own signal has not arrived yet, so a directly connected slot that takes changes
    // now sees a whole change.
    emit changed();
  });
  const auto oneLine = [this](const QUuid&, qsizetype index) {
    // The count may already be 0 if a take ran in between; the guard keeps it from going negative.
    if (unexplainedChanges_ > 0) --unexplainedChanges_;
    changedIndices_.append(index);
  };
  connect(&store_, &TranslationSessionStore::captionLineAppended, this, oneLine);
  connect(&store_, &TranslationSessionStore::captionLineReplaced, this, oneLine);
  connect(&store_, &TranslationSessionStore::isRunningChanged, this, &ReplySession::changed);
  connect(&store_, &TranslationSessionStore::isPausedChanged, this, &ReplySession::changed);
  connect(&store_, &TranslationSessionStore::hasDualTranscriptChanged, this,
          &ReplySession::changed);
  connect(&store_, &TranslationSessionStore::dualLinesChangedFrom, this, [this](qsizetype index) {
    // Keeps the lowest index until the next take: 7, then 3, then 5 gives 3.
    dualChangedFrom_ = std::min(dualChangedFrom_, index);
    dualChangeExplained_ = true;
  });
  connect(&store_, &TranslationSessionStore::dualLinesChanged, this, [this] {
    // No index came before this signal, so the whole list counts as changed.
    if (!dualChangeExplained_) dualChangedFrom_ = 0;
    dualChangeExplained_ = false;
    // The index is recorded even while the two-speaker transcript is off; only the notification is
    // held back.
    if (store_.hasDualTranscript()) emit changed();
  });
}

QList<CaptionLine> SessionStoreReplySession::lines() const { return store_.lines(); }
bool SessionStoreReplySession::isRunning() const { return store_.isRunning(); }
bool SessionStoreReplySession::isPaused() const { return store_.isPaused(); }
bool SessionStoreReplySession::hasDualTranscript() const { return store_.hasDualTranscript(); }
QList<CaptionLine> SessionStoreReplySession::dualLines() const { return store_.dualLines(); }
bool SessionStoreReplySession::didInterruptAudioCapture() const {
  return store_.didInterruptAudioCapture();
}
qint64 SessionStoreReplySession::audioSampleCount() const { return store_.audioSampleCount(); }
std::optional<float> SessionStoreReplySession::latestAudioLevel() const {
  return store_.latestAudioLevel();
}

ReplySession::LineChanges SessionStoreReplySession::takeLineChanges() {
  LineChanges changes{.whole = unexplainedChanges_ > 0, .indices = std::move(changedIndices_)};
  unexplainedChanges_ = 0;
  // A moved-from list has no guaranteed content, so it is emptied explicitly.
  changedIndices_.clear();
  return changes;
}

qsizetype SessionStoreReplySession::lineCount() const { return store_.lines().size(); }
CaptionLine SessionStoreReplySession::lineAt(qsizetype index) const {
  // The index must be below lineCount(); at() does not handle one out of range.
  return store_.lines().at(index);
}

qsizetype SessionStoreReplySession::takeDualChangedFrom() {
  return std::exchange(dualChangedFrom_, kDualUnchanged);
}
qsizetype SessionStoreReplySession::dualLineCount() const { return store_.dualLines().size(); }
CaptionLine SessionStoreReplySession::dualLineAt(qsizetype index) const {
  return store_.dualLines().at(index);
}

}  // namespace orvane
