// The user's own microphone beside the other party and the two-speaker transcript.

#include <algorithm>
#include <limits>

#include "model/text/ui_text_capture.h"
#include "session/translation_session_store.h"

namespace orvane {
namespace {

// The lines the merger is given at each rebuild: older ones keep what it holds for them.
constexpr qsizetype kIngestedLines = 40;
// Lifts a final result above the partials of the same utterance: twelve characters give revision
// 12 while partial and 100012 when final.
constexpr int kFinalRevisionOffset = 100000;
constexpr int kOwnVoiceSampleRate = 16000;

// Builds the line from the utterance alone, so an own line can be made again at each change
// without a lookup. The translation fields stay empty and the state is already translated, since
// own speech has nothing to wait for.
CaptionLine ownLine(const Utterance& utterance) {
  CaptionLine line{
      .id = utterance.id,
      .sourceText = utterance.text,
      .sourceDisplayText = CaptionLine::displayText(utterance.text),
      .translatedText = QString(),
      .translatedDisplayText = QString(),
      .translatedSourceText = QString(),
      .createdAt = utterance.start,
      .isFinal = utterance.isFinal,
      .revision = int(utterance.text.size()) + (utterance.isFinal ? kFinalRevisionOffset : 0),
      .speakerLabel = speakerLabel(Speaker::me),
      .speaker = Speaker::me,
      .translationState = CaptionLine::TranslationState::translated};
  return line;
}

// Works on its own copy, so the line in lines_ keeps the speaker and label it had.
CaptionLine otherLine(CaptionLine line) {
  line.speaker = Speaker::other;
  line.speakerLabel = speakerLabel(Speaker::other);
  return line;
}

}  // namespace

// With the microphone as the caption source the answer is no whatever the switches say. Otherwise
// only the switch of the current mode counts, and the mode is asked for at each call.
bool TranslationSessionStore::recordsOwnVoice() const {
  if (audioInputSource_ != AudioInputSource::systemAudio) return false;
  return briefingModeProvider() ? briefingRecordsOwnVoice_ : interviewRecordsOwnVoice_;
}

// The merger, the ingested texts, the keys and both lists describe one state and are cleared
// together. With no source lines known and the match flag off, the next rebuild counts every line
// as new.
void TranslationSessionStore::resetDualTranscript() {
  setHasDualTranscript(false);
  dualMerger_.reset();
  dualIngestedText_.clear();
  dualSourceLines_.clear();
  dualSourceMatchesLines_ = false;
  dualOrderKeys_.clear();
  dualLinesPaired_ = true;
  setDualLines({});
  setDualUtterances({});
}

// Clears the last transcript and notice before it asks whether own voice is recorded, so a start
// without it leaves nothing old behind. The configuration is taken by value because the coroutine
// still needs it after it suspends. A failed start leaves the dual transcript off and gives only a
// notice.
QCoro::Task<> TranslationSessionStore::startOwnVoiceChannel(StartConfiguration configuration) {
  resetDualTranscript();
  setOwnVoiceNotice(std::nullopt);
  if (!recordsOwnVoice()) co_return;
  dualMerger_.dropsEcho = dropsEchoFromOwnVoice_;
  QPointer<TranslationSessionStore> self(this);
  // Both callbacks are set before the start is awaited, so a result or failure that arrives
  // meanwhile has somewhere to go.
  ownVoice_->onRecognized = [self](const QUuid& id, const QString& text, bool isFinal,
                                   const QDateTime& receivedAt) {
    if (self) self->handleOwnVoiceRecognized(id, text, isFinal, receivedAt);
  };
  ownVoice_->onFailure = [self](const OwnVoiceChannelError& error) {
    if (self) self->handleOwnVoiceFailure(error.localizedDescription());
  };
  // A local owner keeps the channel alive across the await even if the store goes away.
  const std::shared_ptr<OwnVoiceChannel> channel = ownVoice_;
  const QList<LanguageOption> languages{configuration.sourceLanguage};
  const auto started = co_await channel->start(languages, configuration.microphoneDeviceUniqueId,
                                               kOwnVoiceSampleRate, recognitionHotwords);
  // The store may have been destroyed during the await, so no member may be touched before this
  // check.
  if (!self) co_return;
  if (started) {
    setHasDualTranscript(true);
    co_return;
  }
  // A cancelled start is not a failure to report: the channel is stopped and no notice appears.
  if (started.error().isCancelled()) {
    co_await channel->stop();
    co_return;
  }
  setOwnVoiceNotice(UIText::ownVoiceStartFailed(started.error().localizedDescription()));
}

void TranslationSessionStore::handleOwnVoiceRecognized(const QUuid& utteranceId,
                                                       const QString& text, bool isFinal,
                                                       const QDateTime& receivedAt) {
  dualMerger_.update(Speaker::me, utteranceId, text, receivedAt, std::nullopt, isFinal);
  rebuildDualTranscript();
}

// Only the notice changes; what was merged so far stays shown.
void TranslationSessionStore::handleOwnVoiceFailure(const QString& description) {
  setOwnVoiceNotice(UIText::ownVoiceFailed(description));
}

// Builds the transcript from the whole merger state and sets every field the following way relies
// on. It is the fallback for any change that cannot be followed, and the result the following way
// has to match.
void TranslationSessionStore::rebuildDualTranscriptFully() {
  const QDateTime now = scheduler_.wallNow();
  QHash<QUuid, qsizetype> positions;
  positions.reserve(lines_.size());
  for (qsizetype i = 0; i < lines_.size(); ++i) positions.insert(lines_.at(i).id, i);
  // With 100 lines this starts at 60; with 10 the difference is -30 and the maximum makes it 0.
  for (qsizetype i = std::max<qsizetype>(0, lines_.size() - kIngestedLines); i < lines_.size();
       ++i) {
    const CaptionLine& line = lines_.at(i);
    const auto ingested = dualIngestedText_.constFind(line.id);
    // Only new text goes to the merger again; a translation or a flag alone does not.
    if (ingested != dualIngestedText_.cend() && *ingested == line.sourceText) continue;
    dualIngestedText_.insert(line.id, line.sourceText);
    dualMerger_.update(Speaker::other, line.id, line.sourceText, now, line.createdAt, line.isFinal);
  }
  // The merged list read next already holds these changes. Left pending, they would be applied a
  // second time by the next mergeDualChanges.
  dualMerger_.discardChanges();
  QList<Utterance> utterances = dualMerger_.merged();
  QList<CaptionLine> dual;
  QList<DualChannelMerger::OrderKey> keys;
  dual.reserve(utterances.size());
  keys.reserve(utterances.size());
  bool paired = true;
  for (const Utterance& utterance : std::as_const(utterances)) {
    keys.append(dualMerger_.orderKey(utterance));
    if (utterance.speaker == Speaker::me) {
      dual.append(ownLine(utterance));
    } else if (const auto at = positions.constFind(utterance.id); at != positions.cend()) {
      dual.append(otherLine(lines_.at(*at)));
    } else {
      // From here the keys and utterances have one entry more than the lines, so an index no
      // longer means the same place in all three. The flag keeps the following way off until a
      // full rebuild finds every line again.
      paired = false;  // its line is gone: shown no more, though the merger keeps it
    }
  }
  dualSourceLines_ = lines_;
  dualSourceMatchesLines_ = true;
  dualOrderKeys_ = std::move(keys);
  dualLinesPaired_ = paired;
  // The echo setting decides which utterances are merged, so a result can be followed only while
  // the setting is the one it was made with.
  dualMergedDroppingEcho_ = dualMerger_.dropsEcho;
  setDualUtterances(std::move(utterances));
  setDualLines(std::move(dual));
}

bool TranslationSessionStore::canFollowDualChanges() const {
  return dualLinesPaired_ && dualMergedDroppingEcho_ == dualMerger_.dropsEcho;
}

// Gives the merger the last lines that changed and moves only what the merger reports as moved,
// so that a change costs the same early and late in a long session. Anything it cannot follow
// (lines removed or reordered, a line whose utterance is gone) takes the full way.
void TranslationSessionStore::rebuildDualTranscript() {
  const qsizetype known = dualSourceLines_.size();
  if (!canFollowDualChanges() || lines_.size() < known) return rebuildDualTranscriptFully();
  // Positions whose line changed since the last rebuild; shared values compare cheaply. When
  // the lines were followed one by one since, nothing else changed.
  QList<qsizetype> changed;
  // Code that changes lines_ without following each line must clear this flag first, or the
  // changed positions are not collected here.
  if (!dualSourceMatchesLines_) {
    // Lists that still share one buffer are equal, which saves comparing the lines.
    if (lines_.constData() != dualSourceLines_.constData()) {
      for (qsizetype i = 0; i < known; ++i) {
        const CaptionLine& now = lines_.at(i);
        const CaptionLine& before = dualSourceLines_.at(i);
        if (now.id != before.id) return rebuildDualTranscriptFully();
        if (!(now == before)) changed.append(i);
      }
    }
    for (qsizetype i = known; i < lines_.size(); ++i) changed.append(i);
    dualSourceLines_ = lines_;
  }
  mergeDualChanges(changed);
}

// One line replaced or appended: the last merged lines follow it alone, so neither the other
// lines nor the whole list are compared or copied.
void TranslationSessionStore::rebuildDualTranscriptAt(qsizetype index) {
  // Checks only the size and the id at this index, so the caller must call it for each single
  // change. A replacement keeps size and id; an append has index 3 when 3 lines were known and 4
  // are there now. Anything else clears the flag and goes through the comparison.
  const qsizetype known = dualSourceLines_.size();
  const bool replaced = dualSourceMatchesLines_ && index < known && lines_.size() == known &&
                        dualSourceLines_.at(index).id == lines_.at(index).id;
  const bool appended = dualSourceMatchesLines_ && index == known && lines_.size() == known + 1;
  if (!canFollowDualChanges() || !(replaced || appended)) {
    dualSourceMatchesLines_ = false;
    return rebuildDualTranscript();
  }
  if (appended) {
    dualSourceLines_.append(lines_.at(index));
  } else {
    dualSourceLines_[index] = lines_.at(index);
  }
  mergeDualChanges({index});
}

// Expects dualSourceLines_ to equal lines_ already, and the keys, utterances and lines to match
// index by index. It feeds new text to the merger, applies the reported moves to all three lists,
// refreshes changed lines the merger did not move, and announces the result last.
void TranslationSessionStore::mergeDualChanges(const QList<qsizetype>& changed) {
  dualSourceMatchesLines_ = true;
  const QDateTime now = scheduler_.wallNow();
  for (qsizetype i = std::max<qsizetype>(0, lines_.size() - kIngestedLines); i < lines_.size();
       ++i) {
    const CaptionLine& line = lines_.at(i);
    const auto ingested = dualIngestedText_.constFind(line.id);
    if (ingested != dualIngestedText_.cend() && *ingested == line.sourceText) continue;
    dualIngestedText_.insert(line.id, line.sourceText);
    dualMerger_.update(Speaker::other, line.id, line.sourceText, now, line.createdAt, line.isFinal);
  }
  const QList<DualChannelMerger::Change> moves = dualMerger_.takeChanges();
  if (moves.isEmpty() && changed.isEmpty()) return;

  // Every other-party utterance has its line here, as the pairing requires.
  QHash<QUuid, qsizetype> positionOf;
  for (const qsizetype i : changed) positionOf.insert(lines_.at(i).id, i);
  const auto lineFor = [&](const Utterance& utterance) -> std::optional<CaptionLine> {
    if (utterance.speaker == Speaker::me) return ownLine(utterance);
    if (const auto at = positionOf.constFind(utterance.id); at != positionOf.cend()) {
      return otherLine(lines_.at(*at));
    }
    // An utterance of a line that did not change: its line as it stands in dualLines.
    return std::nullopt;
  };

  // Moved rather than copied: a second holder of the data would make the first write copy the
  // whole list. The members are empty until the lists are put back below, so nothing may return in
  // between.
  QList<Utterance> utterances = std::move(dualUtterances_);
  QList<CaptionLine> dual = std::move(dualLines_);
  bool utterancesChanged = false;
  bool linesChanged = false;
  bool lostLine = false;
  // The lowest place of dualLines inserted, removed or replaced.
  qsizetype changedFrom = std::numeric_limits<qsizetype>::max();
  for (const DualChannelMerger::Change& move : moves) {
    // The keys are kept in ascending order. Written as numbers, with 10, 20 and 40 held, key 20 is
    // found at index 1, while key 30 gives index 2, which is where it has to be inserted.
    const auto place = std::lower_bound(dualOrderKeys_.begin(), dualOrderKeys_.end(), move.key);
    const qsizetype index = place - dualOrderKeys_.begin();
    const bool present = place != dualOrderKeys_.end() && *place == move.key;
    if (!move.utterance) {
      // A removal may name a key that is not shown; there is nothing to take out then.
      if (!present) continue;
      dualOrderKeys_.removeAt(index);
      utterances.removeAt(index);
      dual.removeAt(index);
      utterancesChanged = linesChanged = true;
      changedFrom = std::min(changedFrom, index);
      continue;
    }
    std::optional<CaptionLine> line = lineFor(*move.utterance);
    if (present) {
      if (!(utterances[index] == *move.utterance)) {
        utterances[index] = *move.utterance;
        utterancesChanged = true;
      }
      if (line && !(dual[index] == *line)) {
        dual[index] = std::move(*line);
        linesChanged = true;
        changedFrom = std::min(changedFrom, index);
      }
      continue;
    }
    if (!line) {
      // An other-party utterance entering without a changed line: find its line once.
      const auto found = lineIndex(move.utterance->id);
      if (!found) {
        lostLine = true;
        // Leaves the loop instead of returning, so the moved lists get back into the members
        // first.
        break;
      }
      line = otherLine(lines_.at(*found));
    }
    dualOrderKeys_.insert(index, move.key);
    utterances.insert(index, *move.utterance);
    dual.insert(index, std::move(*line));
    utterancesChanged = linesChanged = true;
    changedFrom = std::min(changedFrom, index);
  }
  dualUtterances_ = std::move(utterances);
  dualLines_ = std::move(dual);
  // The moves were applied only in part, which does no harm because the full rebuild replaces all
  // of it.
  if (lostLine) {
    dualSourceLines_.clear();
    dualSourceMatchesLines_ = false;
    dualLinesPaired_ = false;
    return rebuildDualTranscriptFully();
  }
  // Lines whose text stayed (a translation, a flag) are refreshed where they are shown.
  for (const qsizetype i : changed) {
    const CaptionLine& source = lines_.at(i);
    const auto found = dualMerger_.keyOf(Speaker::other, source.id);
    if (!found) continue;
    const auto place = std::lower_bound(dualOrderKeys_.cbegin(), dualOrderKeys_.cend(), *found);
    if (place == dualOrderKeys_.cend() || !(*place == *found)) continue;
    CaptionLine shown = otherLine(source);
    const qsizetype index = place - dualOrderKeys_.cbegin();
    // A line already replaced in the loop above is equal here and must not lower the announced
    // index.
    if (dualLines_[index] == shown) continue;
    dualLines_[index] = std::move(shown);
    linesChanged = true;
    changedFrom = std::min(changedFrom, index);
  }
  if (utterancesChanged) emit dualUtterancesChanged();
  if (linesChanged) {
    // The index goes out before the general signal, so a listener to both knows where to begin
    // when it refreshes.
    emit dualLinesChangedFrom(changedFrom);
    emit dualLinesChanged();
  }
}

}  // namespace orvane
