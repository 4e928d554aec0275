// Caption line assembly and presentation: one recognised result becomes a new line or a new
// revision of the current one, at once or, on a very long line, through the throttle.

#include "foundation/latency_trace.h"
#include "foundation/text.h"
#include "model/text/ui_text_capture.h"
#include "session/translation_session_store.h"

namespace orvane {
namespace {

// Counts graphemes, while the throttle compares QString::size(), which is UTF-16 units, so the
// traced number can differ from the length that decides the spacing.
LatencyFields characterField(const QString& text) {
  return {{QStringLiteral("characters"), double(text::graphemeCount(text))}};
}

// Leaves before formatting the id or counting the text, so a session without tracing pays nothing
// for it. Rewrites and parked captions pass through here; the first text of a new line does not.
void markCaptionPresent(const QUuid& lineId, const QString& text) {
  if (!latencyTraceEnabled()) return;
  latencyMark(QStringLiteral("caption.present"), lineId.toString(QUuid::WithoutBraces),
              characterField(text));
}

}  // namespace

// A result passes the guards, becomes the full text of the current line, and then takes one of
// four ways: open a line, translate the same words again, rewrite at once, or park for
// presentPendingCaption(). The guards come before any write, so a rejected result leaves the
// recognition state as it was.
void TranslationSessionStore::handleRecognizedText(const QString& text, bool isFinal,
                                                   std::optional<RecognitionMetadata> metadata) {
  if (!isRunning_ || isPaused_) return;
  // Only results without metadata are compared with the last one. With metadata, a repeat may
  // carry a newer revision and has to go on.
  if (!metadata && text == lastRecognizedText_ && isFinal == lastRecognizedWasFinal_) return;
  if (recognitionTranslationPolicy_.isStale(metadata, recognitionTranslationState_)) return;

  const TimePoint now = scheduler_.now();
  // Measured before lastRecognitionAt_ moves to now further down; after that the silence would
  // always be zero.
  const bool paragraphBreak =
      now - lastRecognitionAt_ > secondsToDuration(paragraphBreakSilenceInterval_);
  const LanguageOption source = sourceLanguage_;
  const LanguageOption target = targetLanguage_;

  QString resultText;
  // Without metadata the text has to be merged with what was heard before; with metadata it stands
  // for its whole segment and only needs trimming.
  if (!metadata) {
    resultText = mergeRecognizedText(text, paragraphBreak, isFinal, source);
  } else {
    resultText = text.trimmed();
    applySegmentText(resultText, source, *metadata);
  }
  // An empty result returns before the time of the last recognition is touched and before the
  // silence task is cancelled, so the silence keeps growing as if nothing had been heard.
  if (resultText.isEmpty()) return;

  setLastRecognizedText(text);
  setLastRecognizedWasFinal(isFinal);
  setLastRecognitionAt(now);
  silenceFinalizationTask_.cancel();
  checkTranslationStall(resultText, now);

  // A current id whose line has left the list counts as no current line, and the result opens a
  // new one.
  const std::optional<qsizetype> current =
      currentLineId_ ? lineIndex(*currentLineId_) : std::nullopt;
  if (!current) {
    cancelPendingCaptionPresentation();
    const QString placeholder = UIText::translatingPlaceholder();
    const CaptionLine line{.id = QUuid::createUuid(),
                           .sourceText = resultText,
                           .sourceDisplayText = displayText(resultText),
                           .translatedText = placeholder,
                           .translatedDisplayText = displayText(placeholder),
                           .translatedSourceText = QString(),
                           .createdAt = scheduler_.wallNow(),
                           .isFinal = isFinal,
                           .revision = 1,
                           .speakerLabel = std::nullopt,
                           .speaker = Speaker::unknown,
                           .translationState = CaptionLine::TranslationState::pending};
    // The id, language and segment are recorded before the append, so that observers of the new
    // line already find them.
    setCurrentLineId(line.id);
    recordLineSourceLanguage(line.id, source);
    recordSpeechSegment(line.id, metadata);
    appendLine(line);
    // Starts the spacing for this line: a very long rewrite is timed from its opening.
    setLastCaptionPresentationUpdateAt(scheduler_.now());
    updateAutosaveDraft(resultText, std::nullopt);
    scheduleTranslation(line, source, target, metadata);
    closeLineOnFinalSegment(line.id, metadata);
    return;
  }

  const QUuid lineId = lines_.at(*current).id;
  const QString lineText = lines_.at(*current).sourceText;
  // The comparison has to come before the recording below, which overwrites the language it reads.
  const auto recorded = sourceLanguageByLineId_.constFind(lineId);
  const bool sameLanguage = recorded != sourceLanguageByLineId_.constEnd() && *recorded == source;
  recordLineSourceLanguage(lineId, source);
  recordSpeechSegment(lineId, metadata);
  if (lineText == resultText) {
    // The same words in the same language are done here only without metadata. With metadata they
    // fall through and are written again as a new revision.
    if (sameLanguage && !metadata) return;
    if (!sameLanguage) {
      // Same words, another language: only the translation is due again.
      setPendingTranslationSourceText(QString());
      const CaptionLine unchanged = lines_.at(*current);
      scheduleTranslation(unchanged, source, target, metadata);
      closeLineOnFinalSegment(lineId, metadata);
      return;
    }
  }

  // Below the limit each result is written at once. From the limit on, a final result needs a
  // different gap since the last write than a partial one, and is parked if it comes sooner.
  bool presentsNow = resultText.size() < kVeryLongTextUnits;
  if (!presentsNow) {
    const Duration elapsed = scheduler_.now() - lastCaptionPresentationUpdateAt_;
    presentsNow = elapsed >= (isFinal ? kLongLineFinalSpacing : kLongLinePartialSpacing);
  }
  if (presentsNow) {
    // The new text supersedes a parked one, which would otherwise overwrite it when its task
    // fires.
    cancelPendingCaptionPresentation();
    markCaptionPresent(lineId, resultText);
    const qsizetype index = *lineIndex(lineId);
    const CaptionLine updated = rewrittenLine(lines_.at(index), resultText, isFinal);
    replaceLineAt(index, updated);
    recordSpeechSegment(lineId, metadata);
    setLastCaptionPresentationUpdateAt(scheduler_.now());
    updateAutosaveDraft(updated.sourceText, std::nullopt);
    scheduleTranslation(updated, source, target, metadata);
    closeLineOnFinalSegment(lineId, metadata);
    return;
  }

  // Replaces a text parked earlier, so only the latest is written. The languages and metadata are
  // kept with it, since the write comes later and must use those of its own result.
  setPendingCaptionPresentation(PendingCaptionPresentation{.lineId = lineId,
                                                           .sourceText = resultText,
                                                           .isFinal = isFinal,
                                                           .source = source,
                                                           .target = target,
                                                           .metadata = metadata});
  captionPresentationTask_.cancel();
  // The delay runs from the last write, not from this result, so a steady stream cannot push the
  // write away. With a spacing of 350 ms, results at 100, 200 and 300 ms wait 250, 150 and 50 ms,
  // and each aims at 350 ms. A parked final waits for the partial spacing too.
  const Duration sincePresentation = scheduler_.now() - lastCaptionPresentationUpdateAt_;
  const auto delay = std::chrono::floor<std::chrono::milliseconds>(
      std::max(Duration::zero(), kLongLinePartialSpacing - sincePresentation));
  captionPresentationTask_ = scheduler_.after(delay, [this] { presentPendingCaption(); });
}

// Writes the parked text, schedules its translation and closes the line if its segment is final,
// in the same order as an immediate write.
void TranslationSessionStore::presentPendingCaption() {
  if (!pendingCaptionPresentation_) return;
  const PendingCaptionPresentation presentation = *pendingCaptionPresentation_;
  // Cleared before the write, so that observers of the write find nothing pending and the same
  // caption is not presented twice.
  setPendingCaptionPresentation(std::nullopt);
  captionPresentationTask_.cancel();
  // Marked before the lookup, so a caption whose line is gone still appears in the trace.
  markCaptionPresent(presentation.lineId, presentation.sourceText);
  const std::optional<qsizetype> index = lineIndex(presentation.lineId);
  if (!index) return;
  const CaptionLine& line = lines_.at(*index);
  // Metadata alone is enough for a rewrite. An unchanged caption keeps its revision but still goes
  // on to the translation below.
  const bool unchanged = line.sourceText == presentation.sourceText &&
                         line.isFinal == presentation.isFinal && !presentation.metadata;
  if (!unchanged) {
    replaceLineAt(*index, rewrittenLine(line, presentation.sourceText, presentation.isFinal));
    recordSpeechSegment(presentation.lineId, presentation.metadata);
    setLastCaptionPresentationUpdateAt(scheduler_.now());
    updateAutosaveDraft(presentation.sourceText, std::nullopt);
  }
  // Read again after the write, so the translation is scheduled for the new revision.
  const CaptionLine presented = lines_.at(*index);
  scheduleTranslation(presented, presentation.source, presentation.target, presentation.metadata);
  closeLineOnFinalSegment(presentation.lineId, presentation.metadata);
}

// Drops the parked text without writing it; callers do this when they are about to write something
// newer.
void TranslationSessionStore::cancelPendingCaptionPresentation() {
  setPendingCaptionPresentation(std::nullopt);
  captionPresentationTask_.cancel();
}

// Joins both parts without stray blanks: "One." and "Two" give two adjacent lines, or two
// paragraphs if a break is pending. An empty part adds no separator.
QString TranslationSessionStore::composedSourceText() const {
  const QString committed = committedSourceText_.trimmed();
  const QString partial = currentPartialText_.trimmed();
  if (committed.isEmpty()) return partial;
  if (partial.isEmpty()) return committed;
  const QString separator =
      pendingParagraphBreakBeforePartial_ ? QStringLiteral("\n\n") : QStringLiteral("\n");
  return committed + separator + partial;
}

// Waiting lines are found by their text, compared with the placeholder of the present UI language.
// Finished translations are left alone. The speaker is reset but its label stays, unlike in
// rewrittenLine().
void TranslationSessionStore::replacePlaceholderTranslations(const QString& text) {
  const QString placeholder = UIText::translatingPlaceholder();
  for (qsizetype i = 0; i < lines_.size(); ++i) {
    const CaptionLine& line = lines_.at(i);
    if (line.translatedText != placeholder) continue;
    CaptionLine replaced = line;
    replaced.translatedText = text;
    replaced.translatedDisplayText = displayText(text);
    replaced.translationState = CaptionLine::TranslationState::notice;
    // Marks the line as translated from its text, so that nothing translates it again.
    replaced.translatedSourceText = line.sourceText;
    replaced.sourceDisplayText = displayText(line.sourceText);
    replaced.revision = line.revision + 1;
    replaced.speaker = Speaker::unknown;
    replaceLineAt(i, std::move(replaced));
  }
}

// Each map is written and signalled only when its value differs, so a new revision of a known
// segment announces the revision alone.
void TranslationSessionStore::recordSpeechSegment(
    const QUuid& lineId, const std::optional<RecognitionMetadata>& metadata) {
  if (!metadata) return;
  const auto segment = speechSegmentIdByLineId_.constFind(lineId);
  if (segment == speechSegmentIdByLineId_.constEnd() || *segment != metadata->segmentId) {
    speechSegmentIdByLineId_.insert(lineId, metadata->segmentId);
    emit speechSegmentIdByLineIdChanged();
  }
  const int revision = int(metadata->revision);
  const auto recorded = speechRevisionByLineId_.constFind(lineId);
  if (recorded == speechRevisionByLineId_.constEnd() || *recorded != revision) {
    speechRevisionByLineId_.insert(lineId, revision);
    emit speechRevisionByLineIdChanged();
  }
}

void TranslationSessionStore::recordLineSourceLanguage(const QUuid& lineId,
                                                       const LanguageOption& language) {
  const auto recorded = sourceLanguageByLineId_.constFind(lineId);
  if (recorded != sourceLanguageByLineId_.constEnd() && *recorded == language) return;
  sourceLanguageByLineId_.insert(lineId, language);
  emit sourceLanguageByLineIdChanged();
}

// The form depends on the session's duration mode, which is why each rewrite computes it anew,
// even for a translation that stays the same.
QString TranslationSessionStore::displayText(const QString& text) const {
  return CaptionLine::displayText(text,
                                  sessionDurationMode_ == SessionDurationMode::thirtyMinutesOrMore);
}

// Keeps the id, creation time and old translation, so the line still shows a translation until the
// new one arrives. The speaker and label belonged to the old text and are cleared.
CaptionLine TranslationSessionStore::rewrittenLine(const CaptionLine& old,
                                                   const QString& sourceText, bool isFinal) const {
  CaptionLine line = old;
  line.sourceText = sourceText;
  line.sourceDisplayText = displayText(sourceText);
  line.translatedDisplayText = displayText(old.translatedText);
  line.isFinal = isFinal;
  line.revision = old.revision + 1;
  line.speakerLabel = std::nullopt;
  line.speaker = Speaker::unknown;
  return line;
}

// One line changes: no comparison or copy of the others. The dual transcript follows before
// observers hear of the change.
void TranslationSessionStore::replaceLineAt(qsizetype index, CaptionLine line) {
  // Taken before the move below, since the signal still needs it.
  const QUuid id = line.id;
  lines_[index] = std::move(line);
  lineIndexById_.insert(id, index);
  if (hasDualTranscript_) {
    rebuildDualTranscriptAt(index);
  } else {
    dualSourceMatchesLines_ = false;
  }
  emit linesChanged();
  emit captionLineReplaced(id, index);
}

void TranslationSessionStore::appendLine(CaptionLine line) {
  const QUuid id = line.id;
  const qsizetype index = lines_.size();
  // A list set as a whole since the last lookup is indexed before the new line joins it.
  const bool indexed =
      lineIndexById_.size() == lines_.size() &&
      (lines_.isEmpty() || lineIndexById_.value(lines_.last().id, -1) == index - 1);
  // Comparing the size and the last entry is enough to notice a replaced list without walking it:
  // two entries against an emptied list differ in size and force a rebuild.
  if (!indexed) rebuildLineIndex();
  lines_.append(std::move(line));
  lineIndexById_.insert(id, index);
  if (hasDualTranscript_) {
    rebuildDualTranscriptAt(index);
  } else {
    dualSourceMatchesLines_ = false;
  }
  emit linesChanged();
  emit captionLineAppended(id, index);
}

std::optional<qsizetype> TranslationSessionStore::lineIndex(const QUuid& lineId) const {
  // An entry counts only if its position exists and the line there carries the id; a leftover
  // entry is therefore a miss, never a wrong line.
  const auto indexed = [&]() -> std::optional<qsizetype> {
    const auto found = lineIndexById_.constFind(lineId);
    if (found == lineIndexById_.constEnd() || *found >= lines_.size()) return std::nullopt;
    if (lines_.at(*found).id != lineId) return std::nullopt;
    return *found;
  };
  if (const auto index = indexed()) return index;
  // A miss is rare (a line gone with a reset), and the list may have been set as a whole since
  // the index was made: index it again once.
  rebuildLineIndex();
  return indexed();
}

// Const because lookups call it: the index is a cache and no part of the visible state.
void TranslationSessionStore::rebuildLineIndex() const {
  lineIndexById_.clear();
  lineIndexById_.reserve(lines_.size());
  for (qsizetype i = 0; i < lines_.size(); ++i) lineIndexById_.insert(lines_[i].id, i);
}

}  // namespace orvane
