#pragma once

#include <QCoroTask>
#include <QString>
#include <expected>

#include "foundation/cancellation.h"
#include "foundation/scheduler.h"
#include "platform/media/media_service.h"
#include "platform/speech/speech_service.h"
#include "speech/import/audio_chunk.h"
#include "speech/import/audio_import_failure.h"

namespace orvane {

// Transcribes imported recordings offline, one chunk per call, with the engine the live
// captions use: the speech analyzer where the service has a live transcriber, the
// request-based recogniser otherwise. Nothing is cached between calls. Main thread; the
// services and scheduler must outlive every call.
class AudioChunkTranscriber {
 public:
  struct Dependencies {
    platform::SpeechService& speech;
    platform::MediaService& media;
    Scheduler& scheduler;
  };

  explicit AudioChunkTranscriber(Dependencies dependencies);

  // The text of `chunk` of the file at `path`, recognised in `localeIdentifier` ("ja-JP"); it
  // may be empty. The language is checked first. An audio file whose one chunk is the whole
  // file is transcribed in place; any other chunk, and every video file, is first exported to
  // "chunk.m4a" in a new temporary folder, which is removed again on every way out.
  QCoro::Task<std::expected<QString, AudioImportFailure>> transcribeAudioChunk(
      QString path, QString localeIdentifier, AudioChunk chunk, bool wholeFile,
      CancellationToken cancellation);

  // The analyzer engine on a whole file: its final results joined by resultSeparator().
  // Cancellation stops the analysis and ends the call with a cancellation.
  QCoro::Task<std::expected<QString, AudioImportFailure>> transcribeWithSpeechAnalyzer(
      QString source, QString localeIdentifier, CancellationToken cancellation);

  // Nothing between the results of Japanese, Chinese and Cantonese ("ja", "zh", "yue"), one
  // space for every other language.
  static QString resultSeparator(const QString& localeIdentifier);

 private:
  Dependencies dependencies_;
};

}  // namespace orvane
