#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "platform/speech/pocketsphinx_speech_analyzer.h"
#include "platform/speech/speech_recognizer.h"

namespace orvane::platform {

// The request-based recogniser on pocketsphinx. One decoder, loaded by the first task, decodes
// the tasks one after the other on a worker thread, in the order they were made: a task's audio
// waits until every earlier task has ended its audio or was cancelled. Each request is one
// utterance; every change of its best hypothesis is a partial result (word times, no
// confidences), and the end of its audio gives the final result with word confidences, or
// noSpeechDetected when no word was heard. A request is cut off after
// kMaximumRequestSeconds of audio, like the system recognisers' limit, so that silence cannot
// grow the decoder's search without bound. Hint phrases, task hints and punctuation are not
// supported by pocketsphinx and are ignored; recognition is always on the device.
class PocketsphinxSpeechRecognizer final : public SpeechRecognizer {
 public:
  static constexpr double kMaximumRequestSeconds = 60;

  // Without `files` no model is installed: the recogniser is unavailable.
  PocketsphinxSpeechRecognizer(QString localeIdentifier,
                               std::optional<PocketsphinxSpeechAnalyzer::ModelFiles> files);
  // Cancels every task and waits for the worker.
  ~PocketsphinxSpeechRecognizer() override;
  PocketsphinxSpeechRecognizer(const PocketsphinxSpeechRecognizer&) = delete;
  PocketsphinxSpeechRecognizer& operator=(const PocketsphinxSpeechRecognizer&) = delete;

  QString localeIdentifier() const override { return localeIdentifier_; }
  bool isAvailable() const override { return files_.has_value(); }
  bool supportsOnDeviceRecognition() const override { return true; }

  std::shared_ptr<SpeechRecognitionTask> recognitionTask(
      std::shared_ptr<SpeechAudioBufferRecognitionRequest> request,
      SpeechRecognitionResultHandler handler) override;

  class Worker;

 private:
  const QString localeIdentifier_;
  const std::optional<PocketsphinxSpeechAnalyzer::ModelFiles> files_;
  std::unique_ptr<Worker> worker_;
};

}  // namespace orvane::platform
