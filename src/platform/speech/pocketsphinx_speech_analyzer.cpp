/*
 * Recognises speech with one pocketsphinx decoder per module, all fed the same 16 kHz audio.
 * prepareToAnalyze() loads the decoders in the background and must succeed before start(), which
 * hands them to a worker thread. There run() feeds the audio in blocks of up to 10 ms, offers
 * partial results after each input, and publishes a final result when speech ends. Results leave
 * the worker through one stream per module. To stop, cancelled_ is set and the input terminated,
 * then the worker is joined and the streams are finished.
 */
#include "platform/speech/pocketsphinx_speech_analyzer.h"

#include <pocketsphinx.h>

#include <algorithm>
#include <cmath>

#include "foundation/background.h"
#include "foundation/main_thread.h"
#include "platform/speech/pocketsphinx_words.h"

namespace orvane::platform {

using pocketsphinx_words::spokenText;
using pocketsphinx_words::spokenWord;

namespace {

constexpr std::int64_t kSamplesPerFrame = 160;  // pocketsphinx's 100 frames per second at 16 kHz
constexpr std::int32_t kTimescale = 16000;
constexpr int kAlternativeLimit = 5;
// Hypotheses may repeat the best text or one another, so more are looked at than are kept; the
// limit bounds the search when few differ.
constexpr int kNbestSearchLimit = 20;

MediaTime sampleTime(std::int64_t samples) { return MediaTime::make(samples, kTimescale); }

// The spaces are runs of their own, so two words give three runs. None carries a confidence, as
// these runs serve partial results.
std::vector<TranscriptionRun> wordRuns(const QString& text) {
  std::vector<TranscriptionRun> runs;
  const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
  for (qsizetype i = 0; i < words.size(); ++i) {
    if (i > 0) runs.push_back({QStringLiteral(" "), std::nullopt});
    runs.push_back({words[i], std::nullopt});
  }
  return runs;
}

}  // namespace

// One module's recogniser, its result stream and its place on the timeline. It owns both
// pocketsphinx handles, which is why it cannot be copied. Once the analysis has started, the
// worker thread does its decoding.
struct PocketsphinxSpeechAnalyzer::Decoder {
  cmd_ln_t* config = nullptr;
  ps_decoder_t* ps = nullptr;
  SpeechTranscriberModule options;
  std::shared_ptr<SpeechResultStream> results;
  bool failed = false;
  bool inSpeech = false;
  // Segment frames count from the decoder's stream start, across utterances; the stream's own
  // clock runs ahead of the audio fed where input was dropped.
  std::int64_t fedSamples = 0;
  std::int64_t streamOffset = 0;  // stream samples minus fed samples
  // Stands in for the utterance's start when the hypothesis has no segments to take it from.
  std::int64_t onsetEstimate = 0;
  // Where the partials said the utterance began; its final keeps it.
  std::optional<std::int64_t> utteranceStart;
  // The text of the last partial sent, kept so that an unchanged hypothesis is not sent again.
  QString lastPartial;
  // Where the last ended utterance stopped on the stream's clock; sent along with partial and
  // final results.
  std::int64_t finalizedThroughSamples = 0;

  Decoder() = default;
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  ~Decoder() {
    // ps_init() keeps its own reference to the configuration, so both handles have to be released.
    if (ps != nullptr) ps_free(ps);
    if (config != nullptr) cmd_ln_free_r(config);
  }

  // The first error is the last thing this stream carries: it is sent once and the stream
  // finished. The flag then makes process() and publishPartial() return at once, while the other
  // decoders go on.
  void fail(const QString& detail) {
    if (failed) return;
    failed = true;
    results->send(std::unexpected(SpeechPlatformError{
        .code = SpeechPlatformError::Code::analysisFailed, .detail = detail, .package = {}}));
    results->finish();
  }

  // Turns a decoder frame into a stream sample. After 16000 samples fed and a gap of 8000 the
  // offset is 8000, so frame 100 lies at 100 × 160 + 8000 = 24000.
  std::int64_t streamSample(std::int64_t decoderFrame) const {
    return decoderFrame * kSamplesPerFrame + streamOffset;
  }

  // The stream sample of the current hypothesis's first segment: the utterance's start, with the
  // little audio the decoder kept from before the onset.
  std::optional<std::int64_t> hypothesisStart() {
    ps_seg_t* seg = ps_seg_iter(ps);
    if (seg == nullptr) return std::nullopt;
    int startFrame = 0;
    int endFrame = 0;
    ps_seg_frames(seg, &startFrame, &endFrame);
    // ps_seg_next() frees the iterator only when it runs past the last segment; this one stops at
    // the first.
    ps_seg_free(seg);
    return streamSample(startFrame);
  }

  // `streamEnd` is the stream position just after these samples. The offset is brought up to date
  // before a change between speech and silence is handled, because the result ranges are computed
  // with it.
  void process(const std::int16_t* samples, std::size_t count, std::int64_t streamEnd) {
    if (failed) return;
    // The two flags ask for the search to run now and say that the block is not a whole utterance.
    if (ps_process_raw(ps, samples, count, FALSE, FALSE) < 0) {
      fail(QStringLiteral("pocketsphinx could not process the audio"));
      return;
    }
    fedSamples += static_cast<std::int64_t>(count);
    streamOffset = streamEnd - fedSamples;
    const bool speech = ps_get_in_speech(ps) != 0;
    if (speech && !inSpeech) {
      // Counts back the frames the decoder reports for the utterance: 30 frames at stream position
      // 48000 give 48000 - 4800 = 43200.
      onsetEstimate = std::max<std::int64_t>(
          0, streamEnd - std::int64_t{ps_get_n_frames(ps)} * kSamplesPerFrame);
      utteranceStart.reset();
      inSpeech = true;
    } else if (!speech && inSpeech) {
      endUtterance(streamEnd);
    }
  }

  void publishPartial(std::int64_t streamEnd) {
    if (failed || !inSpeech || !options.reportsVolatileResults) return;
    const QString text = spokenText(ps_get_hyp(ps, nullptr));
    if (text.isEmpty() || text == lastPartial) return;
    lastPartial = text;
    // Set by the first partial and then kept, so later partials and the final result start at the
    // same place even if the decoder moves its first segment.
    if (!utteranceStart) utteranceStart = hypothesisStart().value_or(onsetEstimate);
    *utteranceStart = std::clamp(*utteranceStart, std::int64_t{0}, streamEnd);
    SpeechRecognitionResult result;
    result.runs = wordRuns(text);
    result.isFinal = false;
    result.range = MediaTimeRange::fromStartEnd(sampleTime(*utteranceStart), sampleTime(streamEnd));
    result.finalizationTime = sampleTime(finalizedThroughSamples);
    results->send(std::move(result));
  }

  // Ends the utterance; publishes its hypothesis, if any, as a final result.
  void endUtterance(std::int64_t streamEnd) {
    inSpeech = false;
    // Otherwise the next utterance's first partial would be held back if it had the same text.
    lastPartial.clear();
    if (ps_end_utt(ps) < 0) {
      fail(QStringLiteral("pocketsphinx could not end the utterance"));
      return;
    }
    // Set before finalResult(), which copies it into the result.
    finalizedThroughSamples = streamEnd;
    // The hypothesis has to be read between ending this utterance and starting the next, which
    // discards it.
    if (auto result = finalResult(streamEnd)) results->send(std::move(*result));
    utteranceStart.reset();
    if (ps_start_utt(ps) < 0) fail(QStringLiteral("pocketsphinx could not start an utterance"));
  }

  // Its range is on the clock of the utterance's partials: it starts where they did and ends
  // with its last word, never after `streamEnd`, so that it revises them.
  std::optional<SpeechRecognitionResult> finalResult(std::int64_t streamEnd) {
    SpeechRecognitionResult result;
    result.isFinal = true;
    logmath_t* logmath = ps_get_logmath(ps);
    bool heard = false;
    std::int64_t lastFrame = 0;
    QStringList words;
    // The loop runs to the end, where ps_seg_next() frees the iterator itself.
    for (ps_seg_t* seg = ps_seg_iter(ps); seg != nullptr; seg = ps_seg_next(seg)) {
      const QString word = spokenWord(ps_seg_word(seg));
      // A segment without a spoken word adds no run and does not extend the range.
      if (word.isEmpty()) continue;
      int startFrame = 0;
      int endFrame = 0;
      ps_seg_frames(seg, &startFrame, &endFrame);
      std::int32_t acoustic = 0;
      std::int32_t language = 0;
      std::int32_t backoff = 0;
      // ps_seg_prob() gives the posterior as a logarithm in the decoder's own base; logmath_exp()
      // turns it into a probability.
      const double posterior =
          logmath_exp(logmath, ps_seg_prob(seg, &acoustic, &language, &backoff));
      if (!result.runs.empty()) result.runs.push_back({QStringLiteral(" "), std::nullopt});
      std::optional<double> confidence;
      if (options.reportsConfidence && std::isfinite(posterior)) {
        confidence = std::clamp(posterior, 0.0, 1.0);
      }
      result.runs.push_back({word, confidence});
      words.push_back(word);
      heard = true;
      // The end frame is inclusive: a word ending in frame 99 ends at sample 100 × 160 = 16000,
      // before the offset.
      lastFrame = std::max<std::int64_t>(lastFrame, std::int64_t{endFrame} + 1);
    }
    if (!heard) return std::nullopt;
    const std::int64_t start =
        std::clamp(utteranceStart ? *utteranceStart : hypothesisStart().value_or(onsetEstimate),
                   std::int64_t{0}, streamEnd);
    // std::clamp needs ordered bounds; they are, because `start` was itself limited to streamEnd
    // just above.
    const std::int64_t end = std::clamp(streamSample(lastFrame), start, streamEnd);
    result.range = MediaTimeRange::fromStartEnd(sampleTime(start), sampleTime(end));
    result.finalizationTime = sampleTime(finalizedThroughSamples);
    if (options.reportsAlternatives) result.alternatives = alternatives(words.join(u' '));
    return result;
  }

  // Collects up to kAlternativeLimit distinct texts that differ from `best`, in the order the
  // decoder yields them. `best` must be joined with single spaces, as the caller does, for the
  // comparison to work.
  QStringList alternatives(const QString& best) {
    QStringList found;
    ps_nbest_t* nbest = ps_nbest(ps);
    for (int seen = 0; nbest != nullptr && seen < kNbestSearchLimit; ++seen) {
      std::int32_t score = 0;
      const QString text = spokenText(ps_nbest_hyp(nbest, &score));
      if (!text.isEmpty() && text != best && !found.contains(text)) found.push_back(text);
      if (found.size() >= kAlternativeLimit) break;
      nbest = ps_nbest_next(nbest);  // frees the iterator at the end
    }
    // Still set only when the loop stopped early, at one of the two limits.
    if (nbest != nullptr) ps_nbest_free(nbest);
    return found;
  }
};

// Results are read by coroutines on the main thread.
PocketsphinxSpeechAnalyzer::PocketsphinxSpeechAnalyzer(std::vector<Module> modules)
    : modules_(std::move(modules)),
      finishedStream_(std::make_shared<SpeechResultStream>(&postToMainThread)) {
  // Handed out by results() for an index without a module; being finished already, it holds no
  // results to wait for.
  finishedStream_->finish();
  for (std::size_t i = 0; i < modules_.size(); ++i) {
    // The streams exist from construction on, so results() can be called before the models are
    // loaded.
    streams_.push_back(std::make_shared<SpeechResultStream>(&postToMainThread));
  }
}

PocketsphinxSpeechAnalyzer::~PocketsphinxSpeechAnalyzer() {
  cancelled_ = true;
  if (input_) input_->terminate();
  // run() uses this object's members, so the thread must have ended before they go; destroying a
  // joinable std::thread would also end the program.
  if (worker_.joinable()) worker_.join();
  finishAllStreams();
}

QCoro::Task<std::expected<void, SpeechPlatformError>>
PocketsphinxSpeechAnalyzer::prepareToAnalyze() {
  if (!decoders_.empty() || modules_.empty()) co_return {};
  for (const Module& module : modules_) {
    if (!module.files) {
      co_return std::unexpected(
          SpeechPlatformError{.code = SpeechPlatformError::Code::assetNotInstalled,
                              .detail = QStringLiteral("no speech model is installed for %1")
                                            .arg(module.options.localeIdentifier),
                              .package = {}});
    }
  }
  using Made = std::expected<std::vector<std::unique_ptr<Decoder>>, SpeechPlatformError>;
  // Works on a copy of the modules and touches no member, since it runs on a pool thread while the
  // main thread may use this object.
  auto load = [modules = modules_]() -> Made {
    std::vector<std::unique_ptr<Decoder>> made;
    for (const Module& module : modules) {
      auto decoder = std::make_unique<Decoder>();
      decoder->options = module.options;
      // The byte arrays are named so that their character data lives through the call below.
      const QByteArray hmm = module.files->acousticModel.toLocal8Bit();
      const QByteArray lm = module.files->languageModel.toLocal8Bit();
      const QByteArray dict = module.files->dictionary.toLocal8Bit();
      decoder->config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-lm",
                                    lm.constData(), "-dict", dict.constData(), "-logfn",
                                    "/dev/null", static_cast<char*>(nullptr));
      // Without a configuration ps stays null too, so one check covers both failures. Returning
      // there frees the decoders already made.
      if (decoder->config != nullptr) decoder->ps = ps_init(decoder->config);
      if (decoder->ps == nullptr) {
        return std::unexpected(SpeechPlatformError{
            .code = SpeechPlatformError::Code::modelLoadFailed,
            .detail = QStringLiteral("pocketsphinx could not load the model for %1")
                          .arg(module.options.localeIdentifier),
            .package = {}});
      }
      made.push_back(std::move(decoder));
    }
    return made;
  };
  Made made = co_await runInBackground(BackgroundPool::general(), load);
  if (!made) co_return std::unexpected(made.error());
  if (!decoders_.empty() || started_) co_return {};  // a second preparation overlapped this one
  decoders_ = std::move(*made);
  // Decoder, stream and module share an index; the decoders have no stream to send to until here.
  for (std::size_t i = 0; i < decoders_.size(); ++i) decoders_[i]->results = streams_[i];
  co_return {};
}

QCoro::Task<std::expected<void, SpeechPlatformError>> PocketsphinxSpeechAnalyzer::setContext(
    QStringList contextualStrings) {
  Q_UNUSED(contextualStrings);
  co_return std::unexpected(
      SpeechPlatformError{.code = SpeechPlatformError::Code::contextUnsupported,
                          .detail = QStringLiteral("pocketsphinx takes no hint phrases"),
                          .package = {}});
}

QCoro::Task<std::expected<void, SpeechPlatformError>> PocketsphinxSpeechAnalyzer::start(
    std::shared_ptr<AnalyzerInputStream> input) {
  // The size comparison catches a missing or failed preparation. started_ is not reset, so an
  // analyzer runs only once.
  if (cancelled_ || started_ || !input || decoders_.size() != modules_.size() || modules_.empty()) {
    co_return std::unexpected(SpeechPlatformError{
        .code = SpeechPlatformError::Code::notPrepared,
        .detail = QStringLiteral("the analysis was not prepared, already ran or was cancelled"),
        .package = {}});
  }
  started_ = true;
  input_ = input;
  worker_ = std::thread([this, input] { run(input); });
  co_return {};
}

std::shared_ptr<SpeechResultStream> PocketsphinxSpeechAnalyzer::results(std::size_t index) {
  return index < streams_.size() ? streams_[index] : finishedStream_;
}

QCoro::Task<void> PocketsphinxSpeechAnalyzer::cancelAndFinishNow() {
  cancelled_ = true;
  if (input_) input_->terminate();
  if (worker_.joinable()) {
    auto worker = std::make_shared<std::thread>(std::move(worker_));
    auto join = [worker] { worker->join(); };
    // The worker may still be busy with a block, so the wait happens on a pool thread and the
    // caller's thread stays free. The shared pointer makes the lambda copyable, which a
    // std::thread alone would not.
    co_await runInBackground(BackgroundPool::general(), join);
  }
  finishAllStreams();
}

void PocketsphinxSpeechAnalyzer::finishAllStreams() {
  // Reached from the end of run() and again on cancelling or destruction, so finish() is called
  // more than once on the same stream.
  for (const auto& stream : streams_) stream->finish();
}

void PocketsphinxSpeechAnalyzer::run(std::shared_ptr<AnalyzerInputStream> input) {
  for (const auto& decoder : decoders_) {
    // Starting a stream sets the decoder's frame count to zero, in step with fedSamples.
    if (ps_start_stream(decoder->ps) < 0 || ps_start_utt(decoder->ps) < 0) {
      decoder->fail(QStringLiteral("pocketsphinx could not start an utterance"));
    }
  }
  std::int64_t streamSamples = 0;
  while (!cancelled_) {
    std::optional<AnalyzerInput> next = input->next();
    if (!next || cancelled_) break;
    if (next->bufferStartTime && next->bufferStartTime->isNumeric()) {
      // A start ahead of the position moves it forward: at sample 16000, a start of 1.5 s jumps to
      // 24000, while one of 0.5 s is ignored. The upper bound keeps llround() within 64 bits.
      const double start = next->bufferStartTime->seconds() * kTimescale;
      // Dropped audio leaves a gap on the timeline; it never runs backwards.
      if (std::isfinite(start) && start > static_cast<double>(streamSamples) && start < 9.0e18) {
        streamSamples = std::llround(start);
      }
    }
    const std::span<const std::int16_t> samples =
        next->buffer ? next->buffer->samples() : std::span<const std::int16_t>{};
    for (std::size_t offset = 0; offset < samples.size() && !cancelled_;) {
      // Small blocks let the start and end of speech be noticed to within 10 ms and a cancellation
      // take effect between blocks. An input of 4000 samples makes 25 of them.
      const std::size_t count = std::min<std::size_t>(kSamplesPerFrame, samples.size() - offset);
      const std::int64_t end = streamSamples + static_cast<std::int64_t>(count);
      for (const auto& decoder : decoders_) decoder->process(samples.data() + offset, count, end);
      streamSamples = end;
      offset += count;
    }
    for (const auto& decoder : decoders_) decoder->publishPartial(streamSamples);
  }
  for (const auto& decoder : decoders_) {
    if (decoder->failed) continue;
    if (cancelled_) {
      // A cancelled analysis closes the utterance without publishing its hypothesis.
      ps_end_utt(decoder->ps);
    } else if (decoder->inSpeech) {
      decoder->endUtterance(streamSamples);  // the input ended in the middle of speech
      // endUtterance() has already started the next utterance, which is closed here.
      ps_end_utt(decoder->ps);
    } else {
      ps_end_utt(decoder->ps);
    }
  }
  finishAllStreams();
}

}  // namespace orvane::platform
