#pragma once

#include <QString>
#include <expected>
#include <vector>

namespace orvane::test {

// Mono audio, samples in -1…1.
struct SpokenAudio {
  double sampleRate = 0;
  std::vector<float> samples;
};

// Speaks `text` with espeak-ng in `voice` ("en-us+klatt") into a WAV file in `folder`; with a
// `sampleRate`, resamples it with sox. The reason on failure.
std::expected<SpokenAudio, QString> renderSpeech(const QString& folder, const QString& text,
                                                 const QString& voice, int sampleRate = 0);

// A 16-bit PCM WAV file; of several channels, the first.
std::expected<SpokenAudio, QString> readWav(const QString& path);

}  // namespace orvane::test
