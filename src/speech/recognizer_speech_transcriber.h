#pragma once

#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/cancellation.h"
#include "foundation/scheduler.h"
#include "model/language_option.h"
#include "platform/speech/speech_recognizer.h"
#include "platform/speech/speech_service.h"
#include "speech/live_speech_transcriber.h"

namespace orvane {

// The live transcriber on the request-based recogniser, one runner per session language. Each
// runner keeps its recognition requests short: it ends a request and begins the next after a
// pause in the results, when the text grows long, after 50 s of audio, and after every final
// result or error, giving up only after five quick failures in a row. Result times count the
// runner's audio since its start, across all its requests.
//
// Create with create(); keep by std::shared_ptr. start(), stop(), stopAndWait() and destruction
// on the main thread; append() and setPaused() from any thread. Recognition results, the pause
// checks and restarts run on the main thread, and so do the delegate's notifications.
class RecognizerSpeechTranscriber final
    : public LiveSpeechTranscriber,
      public std::enable_shared_from_this<RecognizerSpeechTranscriber> {
 public:
  static constexpr Duration kIdleRotationDelay = std::chrono::milliseconds(1400);
  // A trimmed text of more graphemes than this ends the request.
  static constexpr qsizetype kMaximumRequestCharacters = 139;
  static constexpr double kMaximumRequestAudioSeconds = 50;
  static constexpr Duration kRestartDelay = std::chrono::milliseconds(20);
  static constexpr Duration kRestartDelayAfterQuickFailure = std::chrono::milliseconds(400);
  // An error without a result this soon after its request began is a quick failure.
  static constexpr Duration kQuickFailureWindow = std::chrono::seconds(1);
  static constexpr int kQuickFailureLimit = 5;
  static constexpr double kUnknownConfidence = 0.5;
  static constexpr std::int32_t kTimescale = 1000;

  using AuthorizationRequester = std::function<QCoro::Task<bool>()>;

  struct Dependencies {
    platform::SpeechService& service;
    Scheduler& scheduler;
    // Empty: ask the service.
    AuthorizationRequester authorizationRequester = {};
  };

  static std::shared_ptr<RecognizerSpeechTranscriber> create(Dependencies dependencies);
  ~RecognizerSpeechTranscriber() override;
  RecognizerSpeechTranscriber(const RecognizerSpeechTranscriber&) = delete;
  RecognizerSpeechTranscriber& operator=(const RecognizerSpeechTranscriber&) = delete;

  void setDelegate(std::weak_ptr<LiveSpeechTranscriberDelegate> delegate) override;
  void setContextualStrings(QStringList contextualStrings) override;
  // `reportsAlternatives` is ignored: the request-based recogniser gives no alternatives.
  QCoro::Task<std::expected<void, TranscriberError>> start(
      QList<LanguageOption> languages, bool reportsAlternatives,
      CancellationToken cancellation = CancellationToken()) override;
  void append(const platform::AudioSampleBuffer& buffer) override;
  void setPaused(bool paused) override;
  void stop() override;
  QCoro::Task<void> stopAndWait() override;

  // For tests and diagnostics.
  std::uint64_t generation() const;
  bool isPaused() const;
  std::size_t runnerCount() const;
  // Seconds of audio each runner has taken so far, in language order.
  std::vector<double> runnerAudioSeconds() const;

  class Runner;

 private:
  explicit RecognizerSpeechTranscriber(Dependencies dependencies);

  std::shared_ptr<LiveSpeechTranscriberDelegate> delegate() const;
  // Raises the generation and stops every runner: the first with lock_ held (a start), the
  // second taking it only to take the runners.
  void stopRunnersLocked();
  void stopRunners();

  platform::SpeechService& service_;
  Scheduler& scheduler_;
  const AuthorizationRequester authorizationRequester_;

  mutable std::mutex delegateLock_;
  std::weak_ptr<LiveSpeechTranscriberDelegate> delegate_;
  QStringList contextualStrings_;  // main thread

  mutable std::mutex lock_;
  std::vector<std::shared_ptr<Runner>> runners_;
  bool isPaused_ = false;
  std::uint64_t generation_ = 0;
};

}  // namespace orvane
