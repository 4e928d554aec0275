#pragma once

#include <QList>
#include <QStringList>
#include <mutex>
#include <optional>
#include <vector>

#include "speech/live_speech_transcriber.h"
#include "support/fake_audio_source.h"

namespace orvane::test {

// A live transcriber that recognises what the test tells it to. It records what it was given
// (buffers from any thread, pauses, starts and stops); its starts and its stopAndWait() can be
// held, and its next start can fail.
class ScriptedTranscriber final : public LiveSpeechTranscriber {
 public:
  struct Start {
    QList<LanguageOption> languages;
    bool reportsAlternatives = false;
    QStringList contextualStrings;
  };

  void setDelegate(std::weak_ptr<LiveSpeechTranscriberDelegate> delegate) override;
  void setContextualStrings(QStringList contextualStrings) override;
  QCoro::Task<std::expected<void, TranscriberError>> start(QList<LanguageOption> languages,
                                                           bool reportsAlternatives,
                                                           CancellationToken cancellation) override;
  // Kept only while running and not paused, as a real transcriber would recognise it.
  void append(const platform::AudioSampleBuffer& buffer) override;
  void setPaused(bool paused) override;
  void stop() override;
  QCoro::Task<void> stopAndWait() override;

  // Calls from now on wait in their hold until released.
  HeldCalls starts;
  HeldCalls stopsAndWaits;
  // The next start fails with `error` once it is let through.
  void failNextStart(TranscriberError error) { nextStartError_ = std::move(error); }

  // A partial or final text of `segmentId`, or a failure, as the recogniser reports them.
  void recognize(const QString& text, bool isFinal, const QString& segmentId = "segment-1");
  void fail(const TranscriberError& error);

  bool hasDelegate() const { return !delegate_.expired(); }
  std::vector<float> appendedFirstSamples() const;
  bool isPaused() const;
  bool isRunning() const;
  const std::vector<Start>& recordedStarts() const { return starts_; }
  int stopCount() const { return stopCount_; }
  int stopAndWaitCount() const { return stopAndWaitCount_; }

 private:
  std::weak_ptr<LiveSpeechTranscriberDelegate> delegate_;
  QStringList contextualStrings_;
  std::optional<TranscriberError> nextStartError_;
  std::vector<Start> starts_;
  int stopCount_ = 0;
  int stopAndWaitCount_ = 0;
  mutable std::mutex mutex_;  // what the capture threads touch
  bool running_ = false;
  bool paused_ = false;
  std::vector<float> appendedFirstSamples_;
};

}  // namespace orvane::test
