/*
 * Turns one chunk of a recording into text. The language is checked against the engine in use, the
 * chunk is exported to a temporary file where needed, and that file goes to the speech analyzer or
 * to RecognizerFileTranscriber. On the analyzer path the file is decoded, queued as buffers of one
 * second, and read back as final results until their stream ends. A failure at one stage ends the
 * call with an AudioImportFailure. The coroutines use the object's dependencies after suspending,
 * so it must outlive its tasks.
 */
#include "speech/import/audio_chunk_transcriber.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/samples/pcm_buffer.h"
#include "speech/import/chunk_export.h"
#include "speech/import/import_file_kind.h"
#include "speech/import/recognizer_file_transcriber.h"
#include "speech/import/temporary_chunk_folder.h"
#include "speech/live_speech_transcriber_factory.h"

namespace orvane {

namespace {

constexpr std::size_t kInputBufferFrames = platform::DecodedAudio::kSampleRate;  // one second

using Text = std::expected<QString, AudioImportFailure>;

// The decoded audio as the analyzer's input, every buffer queued and the input finished: the
// analysis reads it to the end and then finalises what it heard. Nothing when the memory for it
// cannot be had.
std::shared_ptr<platform::AnalyzerInputStream> analyzerInput(platform::DecodedAudio audio) {
  const std::size_t total = audio.samples.size();
  // Rounded up, so a partly filled last buffer is counted: with 16000 frames to a buffer, 40000
  // samples need three, the last holding 8000. The minimum of 1 keeps the capacity above zero for
  // empty audio.
  const std::size_t count =
      std::max<std::size_t>(1, (total + kInputBufferFrames - 1) / kInputBufferFrames);
  // Room for every buffer: nothing may be displaced.
  auto input = std::make_shared<platform::AnalyzerInputStream>(count);
  for (std::size_t at = 0; at < total; at += kInputBufferFrames) {
    const std::size_t frames = std::min(kInputBufferFrames, total - at);
    std::shared_ptr<platform::PcmBuffer> buffer =
        platform::PcmBuffer::create(static_cast<std::uint32_t>(frames));
    // The caller reports the null as a failed analysis; the buffers queued so far go with the
    // stream.
    if (!buffer) return nullptr;
    std::memcpy(buffer->data(), audio.samples.data() + at, frames * sizeof(std::int16_t));
    buffer->setFrameLength(static_cast<std::uint32_t>(frames));
    input->yield(platform::AnalyzerInput{.buffer = std::move(buffer), .bufferStartTime = {}});
  }
  input->finish();
  return input;
}

}  // namespace

AudioChunkTranscriber::AudioChunkTranscriber(Dependencies dependencies)
    : dependencies_(dependencies) {}

// Compares the whole language code in lower case, cut at the first "-" or "_": "zh_Hant_TW"
// becomes "zh" and gets no space, while "jav" is not "ja" and gets one. An empty identifier has an
// empty code, which is not in the list, so it gets a space too.
QString AudioChunkTranscriber::resultSeparator(const QString& localeIdentifier) {
  qsizetype end = 0;
  while (end < localeIdentifier.size() && localeIdentifier[end] != u'-' &&
         localeIdentifier[end] != u'_') {
    ++end;
  }
  const QString language = localeIdentifier.first(end).toLower();
  static const QStringList unspaced{QStringLiteral("ja"), QStringLiteral("zh"),
                                    QStringLiteral("yue")};
  return unspaced.contains(language) ? QString() : QStringLiteral(" ");
}

QCoro::Task<std::expected<QString, AudioImportFailure>> AudioChunkTranscriber::transcribeAudioChunk(
    QString path, QString localeIdentifier, AudioChunk chunk, bool wholeFile,
    CancellationToken cancellation) {
  platform::SpeechService& speech = dependencies_.speech;
  if (usesAnalyzerEngine(speech)) {
    // The service answers with its own identifier for the locale, and it is this one, not the
    // caller's, that is looked up among the installed models.
    const std::optional<QString> supported = speech.supportedLocale(QLocale(localeIdentifier));
    if (!supported) {
      co_return std::unexpected(
          AudioImportFailure(AudioImportError::unsupportedLanguage(localeIdentifier)));
    }
    // Nothing is downloaded or reserved for an import.
    if (!speech.installedLocales().contains(*supported)) {
      co_return std::unexpected(AudioImportFailure(AudioImportError::assetsMissing(*supported)));
    }
  } else {
    // Made for this check alone and gone at the end of the branch; the transcription below gets
    // only the locale identifier.
    const std::unique_ptr<platform::SpeechRecognizer> recognizer =
        speech.makeRecognizer(QLocale(localeIdentifier));
    if (!recognizer || !recognizer->isAvailable()) {
      co_return std::unexpected(
          AudioImportFailure(AudioImportError::unsupportedLanguage(localeIdentifier)));
    }
  }

  // Goes with everything in it on every way out of this call.
  std::optional<TemporaryChunkFolder> folder;
  QString file = path;
  // The recognisers read audio files; a video file and a part of a file are exported first.
  if (!wholeFile || importFileKind(path) != ImportFileKind::audio) {
    std::expected<TemporaryChunkFolder, files::FileError> made = TemporaryChunkFolder::create();
    if (!made) co_return std::unexpected(AudioImportFailure(made.error()));
    // Moved out of the block's scope, because the folder must still exist while the exported file
    // is transcribed below.
    folder.emplace(std::move(*made));
    file = folder->chunkFile();
    const std::expected<void, AudioImportFailure> exported =
        co_await exportChunk(dependencies_.media, path, chunk, file, cancellation);
    if (!exported) co_return std::unexpected(exported.error());
  }

  Text text;
  if (usesAnalyzerEngine(speech)) {
    // Awaited here rather than handed on as a task, so `folder` stays alive until the engine is
    // done with `file`.
    text = co_await transcribeWithSpeechAnalyzer(file, localeIdentifier, cancellation);
  } else {
    text = co_await RecognizerFileTranscriber::transcribe(
        speech, dependencies_.media, dependencies_.scheduler, file, localeIdentifier, cancellation);
  }
  co_return text;
}

QCoro::Task<std::expected<QString, AudioImportFailure>>
AudioChunkTranscriber::transcribeWithSpeechAnalyzer(QString source, QString localeIdentifier,
                                                    CancellationToken cancellation) {
  platform::SpeechService& speech = dependencies_.speech;
  const std::optional<QString> supported = speech.supportedLocale(QLocale(localeIdentifier));
  if (!supported) {
    co_return std::unexpected(
        AudioImportFailure(AudioImportError::unsupportedLanguage(localeIdentifier)));
  }
  // Final results only: a file is transcribed for its text.
  std::vector<platform::SpeechTranscriberModule> modules{
      platform::SpeechTranscriberModule{.localeIdentifier = *supported,
                                        .reportsVolatileResults = false,
                                        .reportsAlternatives = false,
                                        .reportsConfidence = false}};

  // Decoding comes before the analyzer is made, so an unreadable file never creates an analysis.
  std::expected<platform::DecodedAudio, platform::MediaError> audio =
      co_await dependencies_.media.decodeSpeechAudio(source, cancellation);
  if (!audio) co_return std::unexpected(AudioImportFailure(audio.error()));
  const bool heardNothing = audio->samples.empty();

  const std::shared_ptr<platform::SpeechAnalyzer> analyzer =
      speech.makeAnalyzer(std::move(modules));
  const QString separator = resultSeparator(*supported);
  const std::expected<void, platform::SpeechPlatformError> prepared =
      co_await analyzer->prepareToAnalyze();
  if (!prepared) co_return std::unexpected(AudioImportFailure(prepared.error()));

  // Index 0 is the one module requested above. The stream is taken before the start so that the
  // cancellation callback can already end it.
  const std::shared_ptr<platform::SpeechResultStream> results = analyzer->results(0);
  // A cancellation ends the reading of results; the analysis is then stopped below.
  Scheduler& scheduler = dependencies_.scheduler;
  // finish() is posted to the scheduler instead of running inside the cancel call, and the
  // captured pointer keeps the stream alive until then.
  const CancellationRegistration onCancel = cancellation.onCancel(
      [&scheduler, results] { scheduler.post([results] { results->finish(); }); });

  std::optional<platform::SpeechPlatformError> failure;
  QStringList texts;
  // Silence and an early cancellation skip the start. Silence then gives an empty text, not an
  // error.
  if (!heardNothing && !cancellation.isCancelled()) {
    std::shared_ptr<platform::AnalyzerInputStream> input = analyzerInput(std::move(*audio));
    // Begins as the out-of-memory failure, which stands if the input could not be built; otherwise
    // the answer of start() replaces it.
    std::expected<void, platform::SpeechPlatformError> started = std::unexpected(
        platform::SpeechPlatformError{.code = platform::SpeechPlatformError::Code::analysisFailed,
                                      .detail = QStringLiteral("no memory for the audio"),
                                      .package = {}});
    if (input) started = co_await analyzer->start(std::move(input));
    if (!started) {
      failure = started.error();
    } else {
      // An empty element is the end of the stream, whether the analysis finished or a cancellation
      // ended it.
      while (std::optional<
                 std::expected<platform::SpeechRecognitionResult, platform::SpeechPlatformError>>
                 element = co_await results->next()) {
        if (!*element) {
          failure = element->error();
          break;
        }
        if ((*element)->isFinal) texts.push_back((*element)->text());
      }
    }
  }
  // Stops whatever still runs and waits for it; a finished analysis just ends.
  co_await analyzer->cancelAndFinishNow();

  // Checked first, since a cancelled stream ends just like a complete one and its partial text
  // must not pass for the whole.
  if (cancellation.isCancelled()) co_return std::unexpected(AudioImportFailure::cancelled());
  if (failure) co_return std::unexpected(AudioImportFailure(*failure));
  co_return texts.join(separator);
}

}  // namespace orvane
