#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

#include "capture/main_thread_queue.h"
#include "capture/microphone_audio_capture.h"
#include "foundation/scheduler.h"
#include "model/language_option.h"
#include "session/own_voice_channel_error.h"
#include "speech/live_speech_transcriber.h"

namespace orvane {

// Transcribes the user's own microphone beside the other party's audio: a microphone capture of
// its own and a transcriber of its own, joined by a bridge. Every recognised segment becomes one
// utterance with a stable identifier: its partial texts and its final text carry the same one.
// Failures go to the owner, which decides what to do; the channel never stops itself.
//
// Create with create() and keep by std::shared_ptr; main thread only. The callbacks run on the
// main thread and are read at each delivery.
class OwnVoiceChannel : public std::enable_shared_from_this<OwnVoiceChannel> {
 public:
  using TranscriberFactory = std::function<std::shared_ptr<LiveSpeechTranscriber>()>;
  using RecognizedCallback = std::function<void(const QUuid& utteranceId, const QString& text,
                                                bool isFinal, const QDateTime& receivedAt)>;
  using FailureCallback = std::function<void(const OwnVoiceChannelError& error)>;

  struct Dependencies {
    platform::AudioCaptureService& service;
    std::shared_ptr<MainThreadQueue> mainThread;
    Scheduler& scheduler;  // the clock of the delivered texts
    // A new transcriber for every start (LiveSpeechTranscriberFactory's in production).
    TranscriberFactory makeTranscriber;
    // The microphone capture's session queue; empty: its own.
    std::shared_ptr<BackgroundPool> sessionQueue = nullptr;
  };

  static std::shared_ptr<OwnVoiceChannel> create(Dependencies dependencies);
  ~OwnVoiceChannel();
  OwnVoiceChannel(const OwnVoiceChannel&) = delete;
  OwnVoiceChannel& operator=(const OwnVoiceChannel&) = delete;

  RecognizedCallback onRecognized;
  FailureCallback onFailure;

  // Completes once the transcriber and the microphone both run; the microphone is started with
  // generation 0. A failure is passed on unchanged after everything this start set up has been
  // undone. A start overtaken by a stop or a newer start undoes only its own transcriber and
  // leaves the rest to the newer operation.
  QCoro::Task<std::expected<void, OwnVoiceChannelError>> start(
      QList<LanguageOption> languages, std::optional<QString> microphoneDeviceUniqueId,
      int sampleRate, QStringList contextualStrings);
  // Never fails. Texts that arrive afterwards are dropped.
  QCoro::Task<void> stop();

  bool isRunning() const { return isRunning_; }
  MicrophoneAudioCapture& capture() const { return *capture_; }
  // Present while starting and running.
  bool hasBridge() const { return bridge_ != nullptr; }
  // The bridge's transcriber, which the owner pauses and resumes; none without a bridge.
  std::shared_ptr<LiveSpeechTranscriber> transcriber() const;
  // While paused the transcriber drops what the microphone hands it; the microphone keeps
  // running. Nothing happens without a bridge.
  void setPaused(bool paused);

  class Bridge;

 private:
  explicit OwnVoiceChannel(Dependencies dependencies);

  QCoro::Task<std::expected<void, OwnVoiceChannelError>> undoStart(std::uint64_t operation,
                                                                   std::shared_ptr<Bridge> bridge,
                                                                   OwnVoiceChannelError error);
  void handleText(const QString& segmentId, const QString& text, bool isFinal);

  const std::shared_ptr<MainThreadQueue> mainThread_;
  Scheduler& scheduler_;
  const TranscriberFactory makeTranscriber_;
  const std::shared_ptr<MicrophoneAudioCapture> capture_;
  std::shared_ptr<Bridge> bridge_;
  QHash<QString, QUuid> segmentIds_;
  bool isRunning_ = false;
  std::uint64_t operation_ = 0;  // bumped by every start and stop
};

}  // namespace orvane
