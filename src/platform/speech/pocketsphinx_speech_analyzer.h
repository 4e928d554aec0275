#pragma once

#include <QString>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/speech/speech_analyzer.h"

namespace orvane::platform {

// An analysis by pocketsphinx: one decoder per module, all fed the same audio on a worker
// thread. While an utterance is heard, each change of the best hypothesis is a volatile result;
// when the decoder's voice activity detection hears the speaker stop, the utterance's
// hypothesis is a final result with word times, word confidences and, when asked for, the other
// readings of its n-best list. Results reach the main thread through its event loop.
class PocketsphinxSpeechAnalyzer final : public SpeechAnalyzer {
 public:
  struct ModelFiles {
    QString acousticModel;  // folder
    QString languageModel;
    QString dictionary;
  };
  struct Module {
    SpeechTranscriberModule options;
    std::optional<ModelFiles> files;  // nothing: no model for the locale
  };

  explicit PocketsphinxSpeechAnalyzer(std::vector<Module> modules);
  ~PocketsphinxSpeechAnalyzer() override;  // stops the analysis and waits for it

  QCoro::Task<std::expected<void, SpeechPlatformError>> prepareToAnalyze() override;
  // Hint phrases cannot be given to pocketsphinx's language model: always fails with
  // contextUnsupported.
  QCoro::Task<std::expected<void, SpeechPlatformError>> setContext(
      QStringList contextualStrings) override;
  QCoro::Task<std::expected<void, SpeechPlatformError>> start(
      std::shared_ptr<AnalyzerInputStream> input) override;
  std::shared_ptr<SpeechResultStream> results(std::size_t index) override;
  QCoro::Task<void> cancelAndFinishNow() override;

  struct Decoder;

 private:
  void run(std::shared_ptr<AnalyzerInputStream> input);
  void finishAllStreams();

  std::vector<Module> modules_;
  std::vector<std::shared_ptr<SpeechResultStream>> streams_;
  std::shared_ptr<SpeechResultStream> finishedStream_;
  std::vector<std::unique_ptr<Decoder>> decoders_;  // made by the preparation
  std::shared_ptr<AnalyzerInputStream> input_;
  std::atomic<bool> cancelled_ = false;
  std::thread worker_;
  bool started_ = false;
};

}  // namespace orvane::platform
