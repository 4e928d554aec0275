#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "foundation/raw_values.h"

namespace orvane {

// Where a live session takes its audio from. Stored by its raw value under the session key
// "audioInputSource"; systemAudio when nothing usable is stored.
enum class AudioInputSource {
  systemAudio,  // the computer's own audio output
  microphone,   // a microphone input device
};

inline constexpr AudioInputSource kDefaultAudioInputSource = AudioInputSource::systemAudio;
inline constexpr const char* kAudioInputSourceKey = "audioInputSource";

inline QList<AudioInputSource> allAudioInputSources() {
  return {AudioInputSource::systemAudio, AudioInputSource::microphone};
}

inline constexpr auto kAudioInputSourceRawValues = std::to_array<RawValue<AudioInputSource>>({
    {AudioInputSource::systemAudio, u"systemAudio"},
    {AudioInputSource::microphone, u"microphone"},
});

inline QString toRaw(AudioInputSource source) {
  return rawValueOf(kAudioInputSourceRawValues, source);
}

// nullopt for an unknown raw value; the caller keeps its default.
inline std::optional<AudioInputSource> audioInputSourceFromRaw(const QString& raw) {
  return valueOfRaw(kAudioInputSourceRawValues, raw);
}

}  // namespace orvane
