/*
 * Runs the user's own voice through a microphone and a transcriber that each start() makes afresh.
 * Audio passes through the Bridge directly to the transcriber, while texts and failures are posted
 * to the main thread, where handleText() gives them stable ids. start() and stop() are coroutines
 * that can overlap, so each raises `operation_`, and a start that finds the number changed undoes
 * itself through undoStart().
 */
#include "session/own_voice_channel.h"

namespace orvane {

// The microphone's delegate and the transcriber's delegate in one: audio goes straight to the
// transcriber on the sample thread, texts and failures to the callbacks, which hop to the main
// thread. The callbacks are set before the bridge is handed out and never change.
class OwnVoiceChannel::Bridge final : public MicrophoneAudioCaptureDelegate,
                                      public LiveSpeechTranscriberDelegate {
 public:
  using TextCallback =
      std::function<void(const QString& segmentId, const QString& text, bool isFinal)>;
  using FailCallback = std::function<void(const OwnVoiceChannelError& error)>;

  Bridge(std::shared_ptr<LiveSpeechTranscriber> transcriber, TextCallback onText,
         FailCallback onFail)
      : transcriber(std::move(transcriber)), onText(std::move(onText)), onFail(std::move(onFail)) {}

  void microphoneAudioCaptureDidOutput(MicrophoneAudioCapture&,
                                       const platform::AudioSampleBuffer& buffer,
                                       std::uint64_t) override {
    // Needs no lock or hop: the pointer is const, so this bridge feeds the same transcriber for
    // its whole life, even after a newer start.
    transcriber->append(buffer);
  }
  void microphoneAudioCaptureDidUpdateSampleCount(MicrophoneAudioCapture&, std::int64_t,
                                                  std::optional<float>, std::uint64_t) override {}
  void microphoneAudioCaptureDidStop(MicrophoneAudioCapture&, const CaptureFailure& error,
                                     std::uint64_t) override {
    if (onFail) onFail(error);
  }

  void didRecognize(LiveSpeechTranscriber&, const QString& text, const LanguageOption&, double,
                    const RecognitionMetadata& metadata) override {
    if (onText) onText(metadata.segmentId, text, metadata.isFinal);
  }
  void didFail(LiveSpeechTranscriber&, const TranscriberError& error) override {
    if (onFail) onFail(error);
  }
  void didReportBackpressure(LiveSpeechTranscriber&, std::int64_t) override {}

  const std::shared_ptr<LiveSpeechTranscriber> transcriber;
  const TextCallback onText;
  const FailCallback onFail;
};

std::shared_ptr<LiveSpeechTranscriber> OwnVoiceChannel::transcriber() const {
  return bridge_ ? bridge_->transcriber : nullptr;
}

void OwnVoiceChannel::setPaused(bool paused) {
  // Reaches only the present transcriber and is not remembered: a later start() makes a new one
  // that knows nothing of it.
  if (bridge_) bridge_->transcriber->setPaused(paused);
}

std::shared_ptr<OwnVoiceChannel> OwnVoiceChannel::create(Dependencies dependencies) {
  // The channel must be owned by a shared_ptr before start() or stop() runs, since both call
  // shared_from_this(), which throws otherwise.
  return std::shared_ptr<OwnVoiceChannel>(new OwnVoiceChannel(std::move(dependencies)));
}

OwnVoiceChannel::OwnVoiceChannel(Dependencies dependencies)
    : mainThread_(dependencies.mainThread),
      scheduler_(dependencies.scheduler),
      makeTranscriber_(std::move(dependencies.makeTranscriber)),
      capture_(MicrophoneAudioCapture::create({.service = dependencies.service,
                                               .mainThread = dependencies.mainThread,
                                               .sessionQueue = dependencies.sessionQueue})) {}

OwnVoiceChannel::~OwnVoiceChannel() = default;

QCoro::Task<std::expected<void, OwnVoiceChannelError>> OwnVoiceChannel::start(
    QList<LanguageOption> languages, std::optional<QString> microphoneDeviceUniqueId,
    int sampleRate, QStringList contextualStrings) {
  // Keeps the channel alive while the coroutine is suspended, even if the caller lets go of it.
  const auto self = shared_from_this();
  co_await stop();
  // Taken after stop(), which raises the number too. If stop() leaves it at 5, this start is 6; a
  // stop during one of the waits below makes it 7, and the comparison at the end then fails.
  const std::uint64_t operation = ++operation_;

  std::shared_ptr<LiveSpeechTranscriber> transcriber = makeTranscriber_();
  transcriber->setContextualStrings(contextualStrings);
  // The channel owns the bridge and the bridge owns the callbacks, so a strong pointer in them
  // would form a cycle and the channel would never be freed.
  const std::weak_ptr<OwnVoiceChannel> weak = weak_from_this();
  const std::shared_ptr<MainThreadQueue> mainThread = mainThread_;
  auto onText = [weak, mainThread](const QString& segmentId, const QString& text, bool isFinal) {
    // Captures copies, because the references are good only during the call and the post runs
    // later.
    mainThread->post([weak, segmentId, text, isFinal] {
      if (const auto channel = weak.lock()) channel->handleText(segmentId, text, isFinal);
    });
  };
  auto onFail = [weak, mainThread](const OwnVoiceChannelError& error) {
    mainThread->post([weak, error] {
      const auto channel = weak.lock();
      if (channel && channel->onFailure) channel->onFailure(error);
    });
  };
  auto bridge = std::make_shared<Bridge>(transcriber, std::move(onText), std::move(onFail));
  transcriber->setDelegate(bridge);
  capture_->setDelegate(bridge);
  // Set before the first wait, so that a stop() in the meantime finds the transcriber to stop, and
  // handleText() accepts texts that arrive before `isRunning_` is true.
  bridge_ = bridge;

  // The transcriber starts before the microphone, so that it is ready when the first buffer comes.
  auto started = co_await transcriber->start(languages, false);
  if (!started) {
    OwnVoiceChannelError error(started.error());
    co_return co_await undoStart(operation, bridge, std::move(error));
  }
  auto captured = co_await capture_->start(sampleRate, microphoneDeviceUniqueId, 0);
  if (!captured) {
    OwnVoiceChannelError error(captured.error());
    co_return co_await undoStart(operation, bridge, std::move(error));
  }
  if (operation_ != operation) {
    // A stop came in after the microphone had started; it is stopping the microphone.
    OwnVoiceChannelError error(CaptureFailure::cancelled());
    co_return co_await undoStart(operation, bridge, std::move(error));
  }
  isRunning_ = true;
  co_return {};
}

QCoro::Task<std::expected<void, OwnVoiceChannelError>> OwnVoiceChannel::undoStart(
    std::uint64_t operation, std::shared_ptr<Bridge> bridge, OwnVoiceChannelError error) {
  // The delegate goes first, so that whatever the stop brings about is not reported as a failure
  // of its own.
  bridge->transcriber->setDelegate({});
  bridge->transcriber->stop();
  // A newer stop or start owns the microphone and the bridge by now: leave them to it.
  if (operation_ == operation) {
    capture_->setDelegate({});
    co_await capture_->stop();
    // Compared again because a newer start may have put its own bridge here during the wait.
    if (bridge_ == bridge) bridge_.reset();
  }
  co_return std::unexpected(std::move(error));
}

QCoro::Task<void> OwnVoiceChannel::stop() {
  const auto self = shared_from_this();
  // Everything up to the wait happens in one go: a start that is still waiting will see the new
  // number, and a second stop() finds no bridge left to stop.
  ++operation_;
  isRunning_ = false;
  const std::shared_ptr<Bridge> bridge = std::exchange(bridge_, nullptr);
  capture_->setDelegate({});
  co_await capture_->stop();
  if (bridge) {
    // Only after the microphone has stopped, so that the transcriber is not ended while audio is
    // still being captured for it.
    bridge->transcriber->setDelegate({});
    bridge->transcriber->stop();
  }
  // The next transcriber may use the same segment identifiers again; they must not continue old
  // utterances.
  segmentIds_.clear();
}

void OwnVoiceChannel::handleText(const QString& segmentId, const QString& text, bool isFinal) {
  // Drops a text that was posted before a stop and is delivered after it, when both are cleared.
  if (!isRunning_ && !bridge_) return;
  // An unknown segment yields a null id and gets a new one. Two partial texts and the final one of
  // segment "s1" thus share an id, and the next "s1" gets another.
  QUuid id = segmentIds_.value(segmentId);
  if (id.isNull()) id = QUuid::createUuid();
  segmentIds_.insert(segmentId, id);
  // A later segment with the same identifier is a new utterance.
  if (isFinal) segmentIds_.remove(segmentId);
  // The time is that of delivery on the main thread, not of the recognition.
  if (onRecognized) onRecognized(id, text, isFinal, scheduler_.wallNow());
}

}  // namespace orvane
