/*
 * Decides what one caption column shows and what it copies. The display form goes from setText
 * through apply to an updater, which reports visible changes back through a callback that records
 * the text, marks latency and notifies the owner. The full text stays outside that path and serves
 * copying and the choice of the scrollable view.
 */
#include "ui/notch/turn_transcript_model.h"

#include <QTextBoundaryFinder>

#include "foundation/latency_trace.h"
#include "model/text/ui_text_capture.h"

namespace orvane {

// Counts the steps from one grapheme boundary to the next, so "e" followed by U+0301 adds one, and
// an empty text gives 0.
int transcriptCharacterCount(const QString& text) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  int count = 0;
  while (finder.toNextBoundary() != -1) {
    ++count;
  }
  return count;
}

bool usesScrollableTranscriptText(const QString& text) {
  // A cluster holds at least one code unit: short texts need no counting.
  return text.size() > kTurnTranscriptShortTextLimit &&
         transcriptCharacterCount(text) > kTurnTranscriptShortTextLimit;
}

TurnTranscriptModel::TurnTranscriptModel(Scheduler& scheduler, QUuid lineId, Column column,
                                         Changed changed)
    : scheduler_(scheduler), lineId_(lineId), column_(column), changed_(std::move(changed)) {}

bool TurnTranscriptModel::isPlaceholder(const QString& text) const {
  return text == UIText::translatingPlaceholder();
}

const QString& TurnTranscriptModel::shownText() const {
  return updater_ ? updater_->visibleText() : displayText_;
}

void TurnTranscriptModel::setText(const QString& text, const QString& displayText, bool copyable) {
  // Without an updater nothing counts as the same, so even an empty first text reaches apply.
  const bool same = updater_ && text == text_ && displayText == displayText_;
  if (copyable != copyable_) {
    copyable_ = copyable;
    // When the texts are unchanged apply does not run, so a change of copyability alone has to be
    // reported here.
    if (same && changed_) {
      changed_();
    }
  }
  text_ = text;
  displayText_ = displayText;
  if (!same) {
    apply();
  }
}

// Before the first text the flag is only stored. Later a change submits the current text again, so
// ending the hold brings up a waiting rewrite.
void TurnTranscriptModel::setHoldsLiveRewrites(bool holds) {
  if (updater_ && holds == holdsLiveRewrites_) {
    return;
  }
  holdsLiveRewrites_ = holds;
  if (updater_) {
    apply();
  }
}

void TurnTranscriptModel::apply() {
  // The callback captures this, so the model must stay at its address once the updater exists.
  if (!updater_) {
    // The first text is on screen from the start and counts as a change from nothing.
    updater_.emplace(scheduler_, displayText_, [this](const QString& visible) {
      // The old text is saved first, because mark reads the new one from lastShown_.
      const QString previous = lastShown_;
      lastShown_ = visible;
      mark(previous);
      if (changed_) {
        changed_();
      }
    });
    lastShown_ = displayText_;
    mark({});
    if (changed_) {
      changed_();
    }
    return;
  }
  // The placeholder is never held: the translation replaces it at once.
  const bool holds = holdsLiveRewrites_ && !isPlaceholder(updater_->visibleText());
  updater_->setText(displayText_, holds);
}

void TurnTranscriptModel::mark(const QString& previous) const {
  const QString& visible = lastShown_;
  if (!latencyTraceEnabled() || visible == previous || isPlaceholder(visible)) {
    return;
  }
  // "Hello" to "Hello world" is growth and gives 0; "Hello world" to "Yellow world" gives 1.
  const bool rewrite =
      !previous.isEmpty() && !isPlaceholder(previous) && !visible.startsWith(previous);
  const QString stage =
      column_ == Column::translation ? QStringLiteral("board.translation") : "board.source";
  latencyMark(stage, lineId_.toString(QUuid::WithoutBraces).toUpper(),
              {{QStringLiteral("characters"), transcriptCharacterCount(visible)},
               {QStringLiteral("rewrite"), rewrite ? 1 : 0}});
}

bool TurnTranscriptModel::canCopy() const {
  // The text is copied trimmed, so the trimmed text is what must not be the placeholder.
  const QString trimmed = text_.trimmed();
  return copyable_ && !trimmed.isEmpty() && !isPlaceholder(trimmed);
}

bool TurnTranscriptModel::copy(const PutOnClipboard& put) {
  const QString trimmed = text_.trimmed();
  if (!canCopy()) {
    return false;
  }
  // Called without a check, so the caller must pass a non-empty function.
  put(trimmed);
  copyFeedbackVisible_ = true;
  // A second copy restarts the confirmation's time.
  copyFeedback_ = scheduler_.after(secondsToDuration(kTurnTranscriptCopyFeedbackSeconds), [this] {
    copyFeedbackVisible_ = false;
    if (changed_) {
      changed_();
    }
  });
  if (changed_) {
    changed_();
  }
  return true;
}

}  // namespace orvane
