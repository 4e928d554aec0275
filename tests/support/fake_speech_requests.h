#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "platform/speech/speech_recognizer.h"

namespace orvane::test {

// One task a fake recogniser was asked for; the test answers through it. Outlives the task
// object the recogniser handed out, so late answers of a replaced request can be scripted.
struct FakeRecognition {
  QString localeIdentifier;
  std::shared_ptr<platform::SpeechAudioBufferRecognitionRequest> request;
  platform::SpeechRecognitionResultHandler handler;
  bool cancelled = false;

  // Calls the handler at once, like the recogniser's queue would (even after a cancel, to
  // script the race of a late callback).
  void deliver(const platform::SpeechRecognitionTaskResult& result) const;
  void fail(const platform::SpeechPlatformError& error) const;
  // Partial or final result of `words` over [start, start + duration) seconds of the request's
  // audio, every word the same share of it, each with `confidence`.
  void deliverText(const QString& words, bool isFinal, double start = 0, double duration = 1,
                   float confidence = 0) const;

  // The audio appended so far and not yet taken.
  std::vector<platform::AudioSampleBuffer> takeAudio() const;
  bool audioEnded() const;
};

// A scripted request-based recogniser: records every task, answers nothing by itself.
class FakeSpeechRecognizer final : public platform::SpeechRecognizer {
 public:
  struct Script {
    QString localeIdentifier;
    bool available = true;
    bool onDevice = true;
  };

  // `recognitions` collects every task made, shared with whoever made the recogniser.
  FakeSpeechRecognizer(Script script,
                       std::shared_ptr<std::vector<std::shared_ptr<FakeRecognition>>> recognitions);

  QString localeIdentifier() const override { return script_.localeIdentifier; }
  bool isAvailable() const override { return script_.available; }
  bool supportsOnDeviceRecognition() const override { return script_.onDevice; }
  std::shared_ptr<platform::SpeechRecognitionTask> recognitionTask(
      std::shared_ptr<platform::SpeechAudioBufferRecognitionRequest> request,
      platform::SpeechRecognitionResultHandler handler) override;

 private:
  Script script_;
  std::shared_ptr<std::vector<std::shared_ptr<FakeRecognition>>> recognitions_;
};

// A quick-failure error of the system recogniser, for scripts.
platform::SpeechPlatformError recognitionError(const QString& detail = QStringLiteral("failed"));

}  // namespace orvane::test
