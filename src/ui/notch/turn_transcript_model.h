#pragma once

#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

#include "foundation/scheduler.h"
#include "model/caption_display_updater.h"

namespace orvane {

inline constexpr int kTurnTranscriptShortTextLimit = 4000;
inline constexpr double kTurnTranscriptCopyFeedbackSeconds = 0.9;

// Counted in user-perceived characters, so a long run of emoji or accents is judged as read.
int transcriptCharacterCount(const QString& text);
bool usesScrollableTranscriptText(const QString& text);

// The decisions of one titled caption column: the text on screen, the hold of live rewrites,
// the latency marks, and the copy control with its short confirmation. The widget renders it.
class TurnTranscriptModel {
 public:
  enum class Column { source, translation };
  using Changed = std::function<void()>;
  using PutOnClipboard = std::function<void(const QString&)>;

  // `changed` runs whenever anything shown may differ; `scheduler` must outlive the model.
  TurnTranscriptModel(Scheduler& scheduler, QUuid lineId, Column column, Changed changed);

  // The column's full text (copied, decides the view) and the shorter form to show; a text that
  // is not `copyable` (a notice in the translation's place) is shown but never copied.
  void setText(const QString& text, const QString& displayText, bool copyable = true);
  void setHoldsLiveRewrites(bool holds);

  Column column() const { return column_; }
  const QString& shownText() const;
  bool usesScrollableText() const { return usesScrollableTranscriptText(text_); }
  bool canCopy() const;
  // Puts the trimmed full text through `put`; false (and nothing put) for blanks, the
  // translating placeholder and a text that is not copyable.
  bool copy(const PutOnClipboard& put);
  bool isCopyFeedbackVisible() const { return copyFeedbackVisible_; }

 private:
  void apply();
  void mark(const QString& previous) const;
  bool isPlaceholder(const QString& text) const;

  Scheduler& scheduler_;
  QUuid lineId_;
  Column column_;
  Changed changed_;
  QString text_;
  QString displayText_;
  bool copyable_ = true;
  bool holdsLiveRewrites_ = false;
  std::optional<CaptionDisplayUpdater> updater_;
  QString lastShown_;
  bool copyFeedbackVisible_ = false;
  TimerHandle copyFeedback_;
};

}  // namespace orvane
