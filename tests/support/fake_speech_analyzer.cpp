/*
 * Plays a speech analyzer whose answers a test scripts through a shared FakeAnalysis record. The
 * analyzer writes what it was asked into that record and returns the scripted outcomes, while the
 * test pushes results into the record's streams, from which the transcriber reads. A FakeHold can
 * park preparation until the test opens it. Destroying or cancelling the analyzer ends the
 * streams.
 */
#include "fake_speech_analyzer.h"

namespace orvane::test {

void FakeHold::open() {
  open_ = true;
  // The list is emptied before anyone resumes, because a resumed coroutine may come back here and
  // change it during the loop. With `open_` already set, a new wait passes straight through.
  auto waiters = std::move(waiters_);
  waiters_.clear();
  for (auto waiting : waiters) waiting.resume();
}

std::vector<platform::AnalyzerInput> FakeAnalysis::drainInputs() {
  std::vector<platform::AnalyzerInput> inputs;
  if (!input) return inputs;
  while (auto next = input->tryNext()) inputs.push_back(std::move(*next));
  return inputs;
}

void FakeAnalysis::emitResult(std::size_t index, platform::SpeechRecognitionResult result) {
  results.at(index)->send(std::move(result));
}

void FakeAnalysis::failResults(std::size_t index, platform::SpeechPlatformError error) {
  // The error goes in first, so a reader gets it before the stream ends.
  results.at(index)->send(std::unexpected(std::move(error)));
  results.at(index)->finish();
}

void FakeAnalysis::finishResults(std::size_t index) { results.at(index)->finish(); }

FakeSpeechAnalyzer::FakeSpeechAnalyzer(std::shared_ptr<FakeAnalysis> analysis)
    : analysis_(std::move(analysis)) {}

FakeSpeechAnalyzer::~FakeSpeechAnalyzer() {
  analysis_->destroyed = true;
  for (const auto& stream : analysis_->results) stream->finish();
}

QCoro::Task<std::expected<void, platform::SpeechPlatformError>>
FakeSpeechAnalyzer::prepareToAnalyze() {
  // The local copy keeps the record alive if the analyzer is destroyed while this coroutine is
  // suspended. The outcome is read after the wait, so a test can still change it during the hold.
  const std::shared_ptr<FakeAnalysis> analysis = analysis_;
  ++analysis->prepareCount;
  if (analysis->holdPreparation) co_await FakeHold::wait(analysis->holdPreparation);
  co_return analysis->prepareResult;
}

QCoro::Task<std::expected<void, platform::SpeechPlatformError>> FakeSpeechAnalyzer::setContext(
    QStringList contextualStrings) {
  analysis_->contextualStrings = contextualStrings;
  co_return analysis_->contextResult;
}

QCoro::Task<std::expected<void, platform::SpeechPlatformError>> FakeSpeechAnalyzer::start(
    std::shared_ptr<platform::AnalyzerInputStream> input) {
  analysis_->input = std::move(input);
  co_return analysis_->startResult;
}

std::shared_ptr<platform::SpeechResultStream> FakeSpeechAnalyzer::results(std::size_t index) {
  return analysis_->results.at(index);
}

QCoro::Task<void> FakeSpeechAnalyzer::cancelAndFinishNow() {
  ++analysis_->cancelCount;
  for (const auto& stream : analysis_->results) stream->finish();
  co_return;
}

platform::SpeechRecognitionResult makeResult(const QString& text, bool isFinal, double start,
                                             double end, std::optional<double> confidence,
                                             double finalizedThrough, QStringList alternatives) {
  platform::SpeechRecognitionResult result;
  const QStringList words = text.split(u' ');
  // Each separating space is a run of its own without confidence, so "hello world" gives three
  // runs and joining them restores the text.
  for (qsizetype i = 0; i < words.size(); ++i) {
    if (i > 0) result.runs.push_back({QStringLiteral(" "), std::nullopt});
    result.runs.push_back({words[i], confidence});
  }
  result.isFinal = isFinal;
  result.range = platform::MediaTimeRange::fromSeconds(start, end - start);
  // Negative means nothing is finalized yet; 0 is a valid time.
  result.finalizationTime = finalizedThrough < 0
                                ? platform::MediaTime::invalid()
                                : platform::MediaTime::fromSeconds(finalizedThrough);
  result.alternatives = std::move(alternatives);
  return result;
}

}  // namespace orvane::test
