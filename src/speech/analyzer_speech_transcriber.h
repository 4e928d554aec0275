#pragma once

#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/cancellation.h"
#include "foundation/scheduler.h"
#include "model/language_option.h"
#include "platform/speech/analyzer_input.h"
#include "platform/speech/speech_analyzer.h"
#include "platform/speech/speech_recognition_result.h"
#include "platform/speech/speech_service.h"
#include "speech/lifecycle_one_shot_gate.h"
#include "speech/live_speech_transcriber.h"
#include "speech/reusable_pcm_buffer_pool.h"
#include "speech/speech_analyzer_input_adapting.h"
#include "speech/speech_analyzer_input_queue.h"
#include "speech/speech_asset_reservation.h"
#include "speech/speech_asset_reservation_coordinator.h"

namespace orvane {

// The live transcriber on the speech service's analyzer, one transcriber module per session
// language. Every start and stop opens a new session generation: work that captured an older
// one finds it stale and stops, so late results, reservations and audio of an old session never
// reach a new one. Teardowns run as a chain of clean-ups, each waiting for the one before, so a
// start proceeds only once every earlier session has finished its analyzer and given back its
// speech assets.
//
// Create with create(); keep by std::shared_ptr. start(), stop(), stopAndWait() and destruction
// on the main thread; append() and setPaused() from any thread. Result tasks, delayed flushes
// and clean-ups run on the main thread, a clean-up with an analyzer or assets to finish after a
// turn of the scheduler. Once stopped and cleaned up it never reaches for the scheduler again:
// a start that was stopped while loading may end after the scheduler's owner has gone.
class AnalyzerSpeechTranscriber final
    : public LiveSpeechTranscriber,
      public SpeechAssetReservationOwner,
      public std::enable_shared_from_this<AnalyzerSpeechTranscriber> {
 public:
  static constexpr std::int64_t kInputBufferLimit = 256;
  static constexpr qsizetype kMaximumAlternatives = 3;

  using AuthorizationRequester = std::function<QCoro::Task<bool>()>;

  struct Dependencies {
    platform::SpeechService& service;
    std::shared_ptr<SpeechAssetReservationCoordinator> coordinator;
    Scheduler& scheduler;
    // Empty: ask the service.
    AuthorizationRequester authorizationRequester = {};
    // Without the adapter, capture audio is taken as 16 kHz mono and copied unconverted.
    bool usesInputAdapter = true;
  };

  // The state after a teardown began: the new generation, and the clean-up's completion.
  struct LifecycleTransition {
    std::uint64_t generation = 0;
    std::shared_ptr<LifecycleOneShotGate> cleanupTask;
  };

  static std::shared_ptr<AnalyzerSpeechTranscriber> create(Dependencies dependencies);
  // Tears a running session down; its clean-up still releases the speech assets.
  ~AnalyzerSpeechTranscriber() override;
  AnalyzerSpeechTranscriber(const AnalyzerSpeechTranscriber&) = delete;
  AnalyzerSpeechTranscriber& operator=(const AnalyzerSpeechTranscriber&) = delete;

  void setDelegate(std::weak_ptr<LiveSpeechTranscriberDelegate> delegate) override;
  void setContextualStrings(QStringList contextualStrings) override;
  QCoro::Task<std::expected<void, TranscriberError>> start(
      QList<LanguageOption> languages, bool reportsAlternatives,
      CancellationToken cancellation = CancellationToken()) override;
  void append(const platform::AudioSampleBuffer& buffer) override;
  void setPaused(bool paused) override;
  void stop() override;
  QCoro::Task<void> stopAndWait() override;

  bool recordReservation(const SpeechAssetReservation& reservation,
                         std::uint64_t generation) override;

  // The one teardown: unless `force`, only while `expectedGeneration` is current. Moves to a new
  // generation, takes the session's resources out, finishes the producer side at once and
  // leaves finishing the analyzer and releasing the assets to the clean-up.
  std::optional<LifecycleTransition> beginLifecycleTransition(std::uint64_t expectedGeneration,
                                                              bool force);

  // The mean of the runs' confidences, each run counting once; 0.5 when none has one.
  static double meanTranscriptionConfidence(const std::vector<platform::TranscriptionRun>& runs);

  std::uint64_t lifecycleGeneration() const;
  bool isPaused() const;
  // An analyzer is stored: the session runs or is about to.
  bool hasAnalyzer() const;
  std::vector<SpeechAssetReservation> assetReservations() const;

 private:
  using InputQueue = SpeechAnalyzerInputQueue<platform::AnalyzerInput>;

  struct LifecycleResources {
    std::shared_ptr<InputQueue> inputQueue;
    std::shared_ptr<SpeechAnalyzerInputAdapting> inputAdapter;
    std::shared_ptr<platform::SpeechAnalyzer> analyzer;
    std::optional<CancellationToken> analyzeTask;
    std::vector<CancellationToken> resultTasks;
    std::vector<SpeechAssetReservation> assetReservations;
  };

  struct LanguageModule {
    LanguageOption language;
    platform::SpeechTranscriberModule module;
  };

  explicit AnalyzerSpeechTranscriber(Dependencies dependencies);

  std::shared_ptr<LiveSpeechTranscriberDelegate> delegate() const;
  bool isCurrent(std::uint64_t generation) const;
  // Steps of start() after the previous sessions have been torn down.
  QCoro::Task<std::expected<void, TranscriberError>> startSession(std::uint64_t generation,
                                                                  QList<LanguageOption> languages,
                                                                  bool reportsAlternatives,
                                                                  CancellationToken cancellation);
  // Under stateLock_: the analysis task and one result task per language, all waiting for
  // `launchGate`.
  std::pair<CancellationToken, std::vector<CancellationToken>> launchAnalysisTasks(
      const std::shared_ptr<LifecycleOneShotGate>& launchGate,
      const std::shared_ptr<platform::SpeechAnalyzer>& analyzer,
      const std::shared_ptr<InputQueue>& inputQueue, const std::vector<LanguageModule>& pairs,
      bool reportsAlternatives);
  void reportBackpressure(std::uint64_t generation, std::int64_t bufferLimit);
  // Still the session of `generation`, fed by `queue`, not paused.
  bool acceptsInput(std::uint64_t generation, const std::shared_ptr<InputQueue>& queue) const;
  // Traces and queues one input; true when the queue takes no more.
  bool offer(const std::shared_ptr<InputQueue>& queue, const platform::AnalyzerInput& input,
             double captureTime);

  static QCoro::Task<void> runAnalysis(std::shared_ptr<LifecycleOneShotGate> launchGate,
                                       CancellationToken cancellation,
                                       std::shared_ptr<platform::SpeechAnalyzer> analyzer,
                                       std::shared_ptr<platform::AnalyzerInputStream> input,
                                       std::weak_ptr<AnalyzerSpeechTranscriber> transcriber);
  static QCoro::Task<void> runResults(std::shared_ptr<LifecycleOneShotGate> launchGate,
                                      CancellationToken cancellation,
                                      std::shared_ptr<platform::SpeechResultStream> results,
                                      LanguageOption language,
                                      std::weak_ptr<AnalyzerSpeechTranscriber> transcriber,
                                      bool reportsAlternatives, Scheduler* scheduler);
  static QCoro::Task<void> runCleanup(
      Scheduler* scheduler, std::shared_ptr<LifecycleOneShotGate> producerTeardownGate,
      std::shared_ptr<LifecycleOneShotGate> previousCleanup,
      std::shared_ptr<platform::SpeechAnalyzer> analyzer,
      std::vector<SpeechAssetReservation> reservations,
      std::shared_ptr<SpeechAssetReservationCoordinator> coordinator,
      std::shared_ptr<LifecycleOneShotGate> done);

  platform::SpeechService& service_;
  const std::shared_ptr<SpeechAssetReservationCoordinator> coordinator_;
  Scheduler& scheduler_;
  const AuthorizationRequester authorizationRequester_;
  const bool usesInputAdapter_;

  mutable std::mutex delegateLock_;
  std::weak_ptr<LiveSpeechTranscriberDelegate> delegate_;
  QStringList contextualStrings_;  // main thread

  mutable std::mutex stateLock_;
  std::shared_ptr<platform::SpeechAnalyzer> analyzer_;
  std::shared_ptr<InputQueue> inputQueue_;
  std::shared_ptr<SpeechAnalyzerInputAdapting> inputAdapter_;
  std::optional<CancellationToken> analyzeTask_;
  std::vector<CancellationToken> resultTasks_;
  std::vector<SpeechAssetReservation> assetReservations_;
  std::uint64_t lifecycleGeneration_ = 0;
  std::shared_ptr<LifecycleOneShotGate> cleanupTask_;
  bool isPaused_ = false;

  // Never held together with stateLock_.
  mutable std::mutex conversionLock_;
  ReusablePcmBufferPool pool_;
};

}  // namespace orvane
