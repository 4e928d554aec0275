#pragma once

// What the reply assistant reads of the live session. changed() fires when a followed field
// changed: the lines, the running or paused state, the two-speaker switch, and the two-speaker
// lines while that transcript is on; never for the sample counter, the level or the interruption
// flag, which are read when needed. Main thread only.

#include <QList>
#include <QObject>
#include <limits>
#include <optional>

#include "model/caption_line.h"

namespace orvane {

class TranslationSessionStore;

class ReplySession : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  virtual QList<CaptionLine> lines() const = 0;
  virtual bool isRunning() const = 0;
  virtual bool isPaused() const = 0;
  virtual bool hasDualTranscript() const = 0;
  virtual QList<CaptionLine> dualLines() const = 0;
  virtual bool didInterruptAudioCapture() const = 0;
  virtual qint64 audioSampleCount() const = 0;
  virtual std::optional<float> latestAudioLevel() const = 0;

  // What changed in lines() since the last take: the indices appended or replaced in place, in
  // the order they changed, or `whole` when the list may have changed in any other way. The
  // default knows nothing finer than the whole list.
  struct LineChanges {
    bool whole = true;
    QList<qsizetype> indices;
  };
  virtual LineChanges takeLineChanges() { return {}; }
  virtual qsizetype lineCount() const { return lines().size(); }
  virtual CaptionLine lineAt(qsizetype index) const { return lines().at(index); }

  // The lowest index of dualLines() that may have changed since the last take (lines inserted,
  // removed or replaced there); kDualUnchanged when none did. The default knows nothing finer
  // than the whole list.
  static constexpr qsizetype kDualUnchanged = std::numeric_limits<qsizetype>::max();
  virtual qsizetype takeDualChangedFrom() { return 0; }
  virtual qsizetype dualLineCount() const { return dualLines().size(); }
  virtual CaptionLine dualLineAt(qsizetype index) const { return dualLines().at(index); }

 signals:
  void changed();
};

// The live session store seen through its public signals.
class SessionStoreReplySession : public ReplySession {
  Q_OBJECT

 public:
  explicit SessionStoreReplySession(TranslationSessionStore& store, QObject* parent = nullptr);

  QList<CaptionLine> lines() const override;
  bool isRunning() const override;
  bool isPaused() const override;
  bool hasDualTranscript() const override;
  QList<CaptionLine> dualLines() const override;
  bool didInterruptAudioCapture() const override;
  qint64 audioSampleCount() const override;
  std::optional<float> latestAudioLevel() const override;
  LineChanges takeLineChanges() override;
  qsizetype lineCount() const override;
  CaptionLine lineAt(qsizetype index) const override;
  qsizetype takeDualChangedFrom() override;
  qsizetype dualLineCount() const override;
  CaptionLine dualLineAt(qsizetype index) const override;

 private:
  TranslationSessionStore& store_;
  // linesChanged signals not (yet) followed by their one line: a change of the whole list.
  int unexplainedChanges_ = 1;
  QList<qsizetype> changedIndices_;
  qsizetype dualChangedFrom_ = 0;
  // Whether the dualLinesChanged to come was told of by its index.
  bool dualChangeExplained_ = false;
};

}  // namespace orvane
