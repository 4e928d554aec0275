#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "platform/media/media_service.h"
#include "support/fake_speech_analyzer.h"

namespace orvane::test {

// A scripted media library. Files are known by path: their duration and their decoded audio
// are what the test sets. An export cuts the stretch out of the source's audio, writes a small
// file at the destination and makes the cut decodable under the destination's path.
class FakeMediaService final : public platform::MediaService {
 public:
  struct ExportCall {
    QString source;
    double start = 0;
    double duration = 0;
    QString destination;
    bool destinationFolderExisted = false;
  };

  // Script.
  QHash<QString, std::expected<double, platform::MediaError>> durations;
  QHash<QString, platform::DecodedAudio> audio;
  // When set, every export fails with it (after waiting for holdExports).
  std::optional<platform::MediaError> exportFailure;
  // When set, decoding fails with it.
  std::optional<platform::MediaError> decodeFailure;
  // When set, exports wait for it; a cancellation seen afterwards ends them as cancelled.
  std::shared_ptr<FakeHold> holdExports;

  // Record.
  QStringList durationQueries;
  std::vector<ExportCall> exports;
  QStringList decoded;

  // Seconds of silence at 16 kHz.
  static platform::DecodedAudio silence(double seconds);

  QCoro::Task<std::expected<double, platform::MediaError>> duration(QString path) override;
  QCoro::Task<std::expected<platform::DecodedAudio, platform::MediaError>> decodeSpeechAudio(
      QString path, CancellationToken cancellation) override;
  QCoro::Task<std::expected<void, platform::MediaError>> exportAudio(
      QString source, double start, double duration, QString destination,
      CancellationToken cancellation) override;
};

}  // namespace orvane::test
