// The text of the growing caption line: committed text plus the recogniser's partial text, how
// a result changes them, and how they are committed, patched, rolled over and closed.

#include "core/transcript_text_processor.h"
#include "session/translation_session_store.h"

namespace orvane {
namespace {

using Processor = TranscriptTextProcessor;

// Counted on the committed text with its separators, after the partial has joined it. Units of 300
// and 299 joined by one newline make exactly 600 and roll over; 300 and 298 make 599 and stay.
constexpr qsizetype kRolloverUnits = 600;                // UTF-16 units, ordinary commit
constexpr qsizetype kParagraphBreakRolloverUnits = 160;  // UTF-16 units, at a paragraph break
// How many units from the end of a finished line are remembered, so that a result repeating them
// is not taken for new speech.
constexpr qsizetype kGuardUnits = 2;
// The guard survives up to three committed units on the new line and goes when the fourth arrives.
constexpr qsizetype kGuardExpiryUnits = 3;

// The first unit of a list has nothing before it to be separated from. Clearing it here also lets
// a revised head compare equal to the guard's units when only that separator differs.
QList<TranscriptUnit> withoutLeadingSeparator(QList<TranscriptUnit> units) {
  if (!units.isEmpty()) units.first().separatorBefore.clear();
  return units;
}

}  // namespace

// Works in two stages: first the part already committed is cut off the result, then the rest is
// set against the current partial. It either replaces the partial or has it committed and takes
// its place.
QString TranslationSessionStore::mergeRecognizedText(const QString& text, bool paragraphBreak,
                                                     bool isFinal, const LanguageOption& source) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return composedSourceText();

  QString incoming;
  if (!paragraphBreak) {
    incoming = reconcileWithCommittedText(trimmed, source);
  } else {
    // The old partial must be committed before the comparison below, so that a result repeating it
    // is cut too. This commit may roll the line over; the committed text is then empty and no
    // break is left pending, since the next words start a line of their own.
    if (!currentPartialText_.isEmpty()) {
      commitPartialText(true);
      setPendingParagraphBreakBeforePartial(!committedSourceText_.isEmpty());
    }
    // No replay, repeat or revision test across a paragraph break.
    incoming =
        Processor::incomingTailAfterCommittedText(trimmed, committedTextForComparison(), false)
            .value_or(trimmed);
  }
  // Nothing new was said, though reconciling may already have rewritten the committed text. The
  // partial stays.
  if (incoming.isEmpty()) return composedSourceText();

  if (currentPartialText_.isEmpty()) {
    setCurrentPartialText(incoming);
    setCurrentPartialLanguage(source);
    return composedSourceText();
  }
  // Text in another language never revises the partial, so the partial is committed under its own
  // language. The commit clears the pending break, which is why the flag is set after it.
  if (currentPartialLanguage_ != source) {
    commitPartialText(false);
    setPendingParagraphBreakBeforePartial(paragraphBreak && !committedSourceText_.isEmpty());
    setCurrentPartialText(incoming);
    setCurrentPartialLanguage(source);
    return composedSourceText();
  }
  if (Processor::isRevisionOfCurrentPartial(currentPartialText_, incoming)) {
    setCurrentPartialText(Processor::preferredPartialText(currentPartialText_, incoming));
    return composedSourceText();
  }
  // A final result skips this test: it does not discard an unrelated partial but falls through to
  // the commit below.
  if (!paragraphBreak && !isFinal &&
      Processor::isVolatileFragmentSuperseded(currentPartialText_, incoming)) {
    setCurrentPartialText(incoming);
    return composedSourceText();
  }
  commitPartialText(false);
  setPendingParagraphBreakBeforePartial(paragraphBreak && !committedSourceText_.isEmpty());
  // Only the new part is reconciled again: the whole text would bring the committed text in a
  // second time once it no longer prefixes the result.
  setCurrentPartialText(reconcileWithCommittedText(incoming, source));
  setCurrentPartialLanguage(source);
  return composedSourceText();
}

// Returns the part of the text that is not yet committed, empty if there is none, and may rewrite
// the committed text on the way. The tests run from replay to plain repeat to continuation to
// revision, and the first that applies decides.
QString TranslationSessionStore::reconcileWithCommittedText(const QString& text,
                                                            const LanguageOption& source) {
  if (const auto replay = Processor::incomingTailAfterRecentCommittedReplay(
          text, committedTextForComparison(), source.id)) {
    replaceCommittedText(replay->committedText, source);
    return replay->tailText;
  }
  if (Processor::committedTranscriptAlreadyMatches(text, committedTextForComparison())) {
    return QString();
  }
  const std::optional<QString> tail =
      Processor::incomingTailAfterCommittedText(text, committedTextForComparison(), true);
  // A text that only goes on after the committed text is no revision of it, even where a
  // sentence end without a following space ("。資料") keeps both in one unit: adopting it
  // would commit the new words while the partial still holds them.
  if (tail && !tail->isEmpty()) return *tail;
  if (const auto revised = Processor::committedTextByReplacingRevision(
          text, committedTextForComparison(), source.id, true)) {
    replaceCommittedText(*revised, source);
    return QString();
  }
  // An empty tail stays empty; only a missing one means that the whole text is new.
  return tail.value_or(text);
}

// Here the text of a segment replaces the partial as a whole, without comparison with the
// committed text. A new segment id closes the current line first; a line with no recorded id is
// simply carried on.
void TranslationSessionStore::applySegmentText(const QString& text, const LanguageOption& source,
                                               const RecognitionMetadata& metadata) {
  if (text.isEmpty()) return;
  if (currentLineId_) {
    const auto segment = speechSegmentIdByLineId_.constFind(*currentLineId_);
    if (segment != speechSegmentIdByLineId_.constEnd() && *segment != metadata.segmentId) {
      // The old line's parked update goes out first, final and closed where it was final;
      // dropping it would leave that line behind its own last result.
      if (pendingCaptionPresentation_ && pendingCaptionPresentation_->lineId == *currentLineId_) {
        presentPendingCaption();
      }
      clearGrowingLine();
    }
  }
  setCurrentPartialText(text);
  setCurrentPartialLanguage(source);
}

// Forgets the growing text without committing it, so whatever must survive has to be in lines_
// already. The replay guard is left alone.
void TranslationSessionStore::clearGrowingLine() {
  setCurrentLineId(std::nullopt);
  setCommittedSourceText(QString());
  setCurrentPartialText(QString());
  setCurrentPartialLanguage(std::nullopt);
  setPendingParagraphBreakBeforePartial(false);
}

// The argument picks the rollover rule: nullopt never rolls over, false uses the 600 limit and
// true the 160 limit. A partial that organizes to nothing returns early and leaves both the
// partial and the pending break as they were.
void TranslationSessionStore::commitPartialText(std::optional<bool> atParagraphBreak) {
  const LanguageOption language = currentPartialLanguage_.value_or(sourceLanguage_);
  const QString organized = Processor::organizeTranscript(currentPartialText_, language.id);
  if (organized.isEmpty()) return;
  if (committedSourceText_.isEmpty()) {
    setCommittedSourceText(organized);
  } else if (const auto revised = Processor::committedTextByReplacingRevision(
                 organized, committedTextForComparison(), language.id, false)) {
    replaceCommittedText(*revised, language);
  } else if (Processor::shouldAppendCommittedPartial(organized, committedSourceText_,
                                                     pendingParagraphBreakBeforePartial_)) {
    const QString separator =
        pendingParagraphBreakBeforePartial_ ? QStringLiteral("\n\n") : QStringLiteral("\n");
    setCommittedSourceText(committedSourceText_ + separator + organized);
  }
  setPendingParagraphBreakBeforePartial(false);
  setCurrentPartialText(QString());
  setCurrentPartialLanguage(std::nullopt);
  expireRolloverReplayGuard();

  if (!atParagraphBreak || !isRunning_) return;
  const qsizetype threshold = *atParagraphBreak ? kParagraphBreakRolloverUnits : kRolloverUnits;
  if (committedSourceText_.size() < threshold) return;
  // A single unit stays on its line however long it is. One of 700 waits until a second is
  // committed after it.
  if (Processor::transcriptUnits(committedSourceText_).size() < 2) return;
  rollOverCommittedText();
}

// Puts the guard's units in front of the committed text, so that a replay reaching back into the
// finished line is recognised. Text derived from this must not be stored as committed text
// directly, or those units would appear on both lines.
QString TranslationSessionStore::committedTextForComparison() const {
  if (!rolloverReplayGuard_) return committedSourceText_;
  QList<TranscriptUnit> units = rolloverReplayGuard_->units;
  units.append(Processor::transcriptUnits(committedSourceText_));
  return Processor::transcriptText(units);
}

// Expects text that starts with the guard's units and splits it by count, not by wording. With two
// guard units and three in the text, the first two go to the finished line and the third becomes
// the committed text.
void TranslationSessionStore::replaceCommittedText(const QString& text,
                                                   const LanguageOption& language) {
  if (!rolloverReplayGuard_) {
    setCommittedSourceText(text);
    return;
  }
  const RolloverReplayGuard guard = *rolloverReplayGuard_;
  const QList<TranscriptUnit> units = Processor::transcriptUnits(text);
  const qsizetype k = std::min(units.size(), guard.units.size());
  const QList<TranscriptUnit> head = withoutLeadingSeparator(units.first(k));
  const QList<TranscriptUnit> tail = units.sliced(k);
  setCommittedSourceText(Processor::transcriptText(tail));

  // The finished line takes the revised words the guard covers. Without a revised head, or on
  // a line that has no units left, there is nothing to put in their place.
  const std::optional<qsizetype> index = lineIndex(guard.lineId);
  if (head != guard.units && !head.isEmpty() && index) {
    const CaptionLine& line = lines_.at(*index);
    QList<TranscriptUnit> lineUnits = Processor::transcriptUnits(line.sourceText);
    if (!lineUnits.isEmpty()) {
      const qsizetype m = std::min(lineUnits.size(), guard.units.size());
      // The separator in front of the replaced units is carried over, because the head has lost
      // its own. A paragraph break at that place thus survives the patch.
      const QString separator = lineUnits.at(lineUnits.size() - m).separatorBefore;
      lineUnits.resize(lineUnits.size() - m);
      QList<TranscriptUnit> patch = head;
      patch.first().separatorBefore = lineUnits.isEmpty() ? QString() : separator;
      lineUnits.append(patch);
      const QString patched = Processor::transcriptText(lineUnits);
      // An unchanged line gets no new revision and no new translation.
      if (patched != line.sourceText) {
        CaptionLine updated = rewrittenLine(line, patched, true);
        updated.speakerLabel = line.speakerLabel;
        replaceLineAt(*index, updated);
        updateAutosaveDraft(patched, std::nullopt);
        setPendingTranslationSourceText(QString());
        const LanguageOption lineLanguage = sourceLanguageByLineId_.value(guard.lineId, language);
        enqueueTranslation(updated, lineLanguage, targetLanguage_, true, false, false,
                           std::nullopt);
      }
    }
  }
  // The guard takes the revised words, so the next replay is compared with what the line now says.
  // If the text had fewer units than the guard, the guard shrinks with it.
  setRolloverReplayGuard(RolloverReplayGuard{.lineId = guard.lineId, .units = head});
  expireRolloverReplayGuard();
}

void TranslationSessionStore::expireRolloverReplayGuard() {
  if (!rolloverReplayGuard_) return;
  if (Processor::transcriptUnits(committedSourceText_).size() > kGuardExpiryUnits) {
    setRolloverReplayGuard(std::nullopt);
  }
}

// Finishes the current line with the committed text and leaves its last units behind as the guard.
// The partial is not touched, as commitPartialText has emptied it before calling. Without a line
// to finish, only the growing state is reset.
void TranslationSessionStore::rollOverCommittedText() {
  setRolloverReplayGuard(std::nullopt);
  const std::optional<qsizetype> index = currentLineId_ ? lineIndex(*currentLineId_) : std::nullopt;
  if (!index) {
    setCommittedSourceText(QString());
    setPendingParagraphBreakBeforePartial(false);
    setCurrentLineId(std::nullopt);
    return;
  }
  const CaptionLine& line = lines_.at(*index);
  const LanguageOption language = sourceLanguageByLineId_.value(line.id, sourceLanguage_);
  const QString linted =
      lintedTranscriptText(committedSourceText_, language, isTranscriptLintEnabled_);
  CaptionLine rolled = rewrittenLine(line, linted, true);
  rolled.speakerLabel = line.speakerLabel;
  // The reference line points into lines_, so from here on only the copy and the values taken
  // earlier are used.
  replaceLineAt(*index, rolled);
  updateAutosaveDraft(linted, std::nullopt);
  if (rolled.translatedSourceText != linted) {
    setPendingTranslationSourceText(QString());
    enqueueTranslation(rolled, language, targetLanguage_, true, false, false, std::nullopt);
  }
  // Taken from the linted text, which is what the line now holds, so that a later patch counts the
  // same units from its end.
  const QList<TranscriptUnit> units = Processor::transcriptUnits(linted);
  const qsizetype kept = std::min(units.size(), kGuardUnits);
  setRolloverReplayGuard(
      RolloverReplayGuard{.lineId = rolled.id, .units = withoutLeadingSeparator(units.last(kept))});
  setCommittedSourceText(QString());
  setPendingParagraphBreakBeforePartial(false);
  setCurrentLineId(std::nullopt);
}

// The order matters: the parked update goes out while the line is still current, then the partial
// is committed without rollover, and only then is the growing state cleared. A result for a line
// that is no longer current changes nothing.
void TranslationSessionStore::closeLineOnFinalSegment(
    const QUuid& lineId, const std::optional<RecognitionMetadata>& metadata) {
  if (!metadata || !metadata->isFinal || currentLineId_ != lineId) return;
  presentPendingCaption();
  commitPartialText(std::nullopt);
  clearGrowingLine();
}

}  // namespace orvane
