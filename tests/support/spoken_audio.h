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

// `speech` with a third of a second before and after it, all over a quiet noise floor (about
// -55 dBFS) as every real recording has. A stream that starts playing can lose its first moments
// to the sink's rewind; and on digital silence the recogniser's result depends on where the
// speech falls within its 10 ms frames.
std::vector<float> withRoomNoise(const std::vector<float>& speech, double sampleRate);

// A 16-bit PCM WAV file; of several channels, the first.
std::expected<SpokenAudio, QString> readWav(const QString& path);

}  // namespace orvane::test
