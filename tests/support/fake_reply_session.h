#pragma once

// A live session the tests script: every setter changes one field and, like the session store,
// notifies only for followed fields. Header only: it needs the interview library.

#include "interview/reply_session.h"

namespace orvane::test {

class FakeReplySession : public ReplySession {
 public:
  QList<CaptionLine> lines() const override { return lines_; }
  bool isRunning() const override { return running_; }
  bool isPaused() const override { return paused_; }
  bool hasDualTranscript() const override { return dual_; }
  QList<CaptionLine> dualLines() const override { return dualLines_; }
  bool didInterruptAudioCapture() const override { return interrupted_; }
  qint64 audioSampleCount() const override { return samples_; }
  std::optional<float> latestAudioLevel() const override { return level_; }

  void setLines(QList<CaptionLine> lines) {
    lines_ = std::move(lines);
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
  void setDualLines(QList<CaptionLine> lines) {
    dualLines_ = std::move(lines);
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
  bool running_ = false;
  bool paused_ = false;
  bool dual_ = false;
  QList<CaptionLine> dualLines_;
  bool interrupted_ = false;
  qint64 samples_ = 0;
  std::optional<float> level_;
};

}  // namespace orvane::test
