#pragma once

#include <QList>
#include <QString>
#include <optional>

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

inline QString toRaw(AudioInputSource source) {
  switch (source) {
    case AudioInputSource::systemAudio:
      return QStringLiteral("systemAudio");
    case AudioInputSource::microphone:
      return QStringLiteral("microphone");
  }
  return QStringLiteral("systemAudio");
}

// nullopt for an unknown raw value; the caller keeps its default.
inline std::optional<AudioInputSource> audioInputSourceFromRaw(const QString& raw) {
  if (raw == u"systemAudio") return AudioInputSource::systemAudio;
  if (raw == u"microphone") return AudioInputSource::microphone;
  return std::nullopt;
}

}  // namespace orvane
