#pragma once

#include <QStringList>
#include <coroutine>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/speech/speech_analyzer.h"

namespace orvane::test {

// Suspends coroutines until the test lets them go.
class FakeHold {
 public:
  class Awaiter {
   public:
    explicit Awaiter(std::shared_ptr<FakeHold> hold) : hold_(std::move(hold)) {}
    Awaiter(Awaiter&& other) noexcept : hold_(std::move(other.hold_)) {}
    Awaiter& operator=(Awaiter&&) = delete;
    bool await_ready() const { return hold_->open_; }
    void await_suspend(std::coroutine_handle<> waiting) { hold_->waiters_.push_back(waiting); }
    void await_resume() const noexcept {}

   private:
    std::shared_ptr<FakeHold> hold_;
  };

  static Awaiter wait(const std::shared_ptr<FakeHold>& hold) { return Awaiter(hold); }
  // Resumes every waiter; later waits pass at once.
  void open();
  std::size_t waiterCount() const { return waiters_.size(); }

 private:
  bool open_ = false;
  std::vector<std::coroutine_handle<>> waiters_;
};

// What one fake analysis was asked and what the test scripts for it. Outlives its analyzer, so
// a test can look at it after the transcriber has let the analyzer go.
struct FakeAnalysis {
  std::vector<platform::SpeechTranscriberModule> modules;
  std::vector<std::shared_ptr<platform::SpeechResultStream>> results;

  // Scripted answers.
  std::expected<void, platform::SpeechPlatformError> prepareResult{};
  std::expected<void, platform::SpeechPlatformError> contextResult{};
  std::expected<void, platform::SpeechPlatformError> startResult{};
  // When set, prepareToAnalyze() waits for it.
  std::shared_ptr<FakeHold> holdPreparation;

  // What happened.
  int prepareCount = 0;
  std::optional<QStringList> contextualStrings;
  std::shared_ptr<platform::AnalyzerInputStream> input;  // after start()
  int cancelCount = 0;
  bool destroyed = false;

  // Everything the analyzer has not read yet, in order.
  std::vector<platform::AnalyzerInput> drainInputs();
  // Sends to module `index`; results reach a waiting result task at once.
  void emitResult(std::size_t index, platform::SpeechRecognitionResult result);
  void failResults(std::size_t index, platform::SpeechPlatformError error);
  void finishResults(std::size_t index);
};

// A scripted analyzer: results come only when the test emits them.
class FakeSpeechAnalyzer final : public platform::SpeechAnalyzer {
 public:
  explicit FakeSpeechAnalyzer(std::shared_ptr<FakeAnalysis> analysis);
  ~FakeSpeechAnalyzer() override;

  QCoro::Task<std::expected<void, platform::SpeechPlatformError>> prepareToAnalyze() override;
  QCoro::Task<std::expected<void, platform::SpeechPlatformError>> setContext(
      QStringList contextualStrings) override;
  QCoro::Task<std::expected<void, platform::SpeechPlatformError>> start(
      std::shared_ptr<platform::AnalyzerInputStream> input) override;
  std::shared_ptr<platform::SpeechResultStream> results(std::size_t index) override;
  // Ends every result stream.
  QCoro::Task<void> cancelAndFinishNow() override;

 private:
  std::shared_ptr<FakeAnalysis> analysis_;
};

// A result with one run per word, each with `confidence` (none when nullopt), over
// [start, end) seconds.
platform::SpeechRecognitionResult makeResult(const QString& text, bool isFinal, double start,
                                             double end, std::optional<double> confidence,
                                             double finalizedThrough = -1,
                                             QStringList alternatives = {});

}  // namespace orvane::test
