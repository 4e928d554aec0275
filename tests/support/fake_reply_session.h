#pragma once

// A live session the tests script: every setter changes one field and, like the session store,
// notifies only for followed fields. Header only: it needs the interview library.

#include <algorithm>
#include <utility>

#include "interview/reply/reply_session.h"

namespace orvane::test {

class FakeReplySession : public ReplySession {
 public:
  QList<CaptionLine> lines() const override {
    ++wholeReads_;
    return lines_;
  }
  bool isRunning() const override { return running_; }
  bool isPaused() const override { return paused_; }
  bool hasDualTranscript() const override { return dual_; }
  QList<CaptionLine> dualLines() const override {
    ++wholeDualReads_;
    return dualLines_;
  }
  bool didInterruptAudioCapture() const override { return interrupted_; }
  qint64 audioSampleCount() const override { return samples_; }
  std::optional<float> latestAudioLevel() const override { return level_; }
  LineChanges takeLineChanges() override {
    LineChanges changes{.whole = wholeChange_ || !reportsLineChanges_,
                        .indices = std::move(changedIndices_)};
    wholeChange_ = false;
    changedIndices_.clear();
    return changes;
  }
  qsizetype lineCount() const override { return lines_.size(); }
  CaptionLine lineAt(qsizetype index) const override {
    ++linesRead_;
    return lines_.at(index);
  }
  qsizetype takeDualChangedFrom() override {
    return std::exchange(dualChangedFrom_, reportsLineChanges_ ? kDualUnchanged : 0);
  }
  qsizetype dualLineCount() const override { return dualLines_.size(); }
  CaptionLine dualLineAt(qsizetype index) const override {
    ++dualLinesRead_;
    return dualLines_.at(index);
  }
  // How many lines the follower read one by one, and whether it asked for the whole list.
  int linesRead() const { return linesRead_; }
  int wholeReads() const { return wholeReads_; }
  int dualLinesRead() const { return dualLinesRead_; }
  int wholeDualReads() const { return wholeDualReads_; }

  // Like the session store, tells of lines replaced in place and appended one by one (unless
  // told to report only whole changes); anything else is a change of the whole list.
  void setLines(QList<CaptionLine> lines) {
    if (reportsLineChanges_ && lines.size() >= lines_.size()) {
      for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i >= lines_.size() || lines.at(i) != lines_.at(i)) changedIndices_.append(i);
      }
    } else {
      wholeChange_ = true;
    }
    lines_ = std::move(lines);
    emit changed();
  }
  void setReportsLineChanges(bool reports) { reportsLineChanges_ = reports; }
  // One line, as the session store's caption updates announce it.
  void appendLine(CaptionLine line) {
    lines_.append(std::move(line));
    changedIndices_.append(lines_.size() - 1);
    emit changed();
  }
  void replaceLine(qsizetype index, CaptionLine line) {
    lines_[index] = std::move(line);
    changedIndices_.append(index);
    emit changed();
  }
  void setRunning(bool running) {
    running_ = running;
    emit changed();
  }
  void setPaused(bool paused) {
    paused_ = paused;
    emit changed();
  }
  void setDualTranscript(bool on) {
    dual_ = on;
    emit changed();
  }
  // Like the session store, tells from which index the two-speaker lines changed (unless told
  // to report only whole changes).
  void setDualLines(QList<CaptionLine> lines) {
    qsizetype from = 0;
    if (reportsLineChanges_) {
      while (from < lines.size() && from < dualLines_.size() &&
             lines.at(from) == dualLines_.at(from)) {
        ++from;
      }
    }
    dualChangedFrom_ = std::min(dualChangedFrom_, from);
    dualLines_ = std::move(lines);
    if (dual_) emit changed();
  }
  void replaceDualLine(qsizetype index, CaptionLine line) {
    dualLines_[index] = std::move(line);
    dualChangedFrom_ = std::min(dualChangedFrom_, reportsLineChanges_ ? index : 0);
    if (dual_) emit changed();
  }
  void appendDualLine(CaptionLine line) {
    dualLines_.append(std::move(line));
    dualChangedFrom_ = std::min(dualChangedFrom_, reportsLineChanges_ ? dualLines_.size() - 1 : 0);
    if (dual_) emit changed();
  }
  // Not followed: no notification.
  void setInterrupted(bool interrupted) { interrupted_ = interrupted; }
  void setAudio(qint64 samples, std::optional<float> level) {
    samples_ = samples;
    level_ = level;
  }

 private:
  QList<CaptionLine> lines_;
  bool wholeChange_ = true;
  bool reportsLineChanges_ = true;
  QList<qsizetype> changedIndices_;
  mutable int linesRead_ = 0;
  mutable int wholeReads_ = 0;
  bool running_ = false;
  bool paused_ = false;
  bool dual_ = false;
  QList<CaptionLine> dualLines_;
  qsizetype dualChangedFrom_ = 0;
  mutable int dualLinesRead_ = 0;
  mutable int wholeDualReads_ = 0;
  bool interrupted_ = false;
  qint64 samples_ = 0;
  std::optional<float> level_;
};

}  // namespace orvane::test
