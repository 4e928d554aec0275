#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "foundation/raw_values.h"
#include "model/intelligence_model.h"

namespace orvane {

// What the user sees of the selected model: captions with or without translation. Not stored.
enum class LiveOutputMode { translation, transcription };

inline QList<LiveOutputMode> allLiveOutputModes() {
  return {LiveOutputMode::translation, LiveOutputMode::transcription};
}

inline constexpr auto kLiveOutputModeRawValues = std::to_array<RawValue<LiveOutputMode>>({
    {LiveOutputMode::translation, u"translation"},
    {LiveOutputMode::transcription, u"transcription"},
});

inline QString toRaw(LiveOutputMode mode) { return rawValueOf(kLiveOutputModeRawValues, mode); }

// nullopt for an unknown raw value; the caller keeps its default.
inline std::optional<LiveOutputMode> liveOutputModeFromRaw(const QString& raw) {
  return valueOfRaw(kLiveOutputModeRawValues, raw);
}

inline LiveOutputMode liveOutputMode(IntelligenceModel model) {
  return model == IntelligenceModel::transcriptionOnly ? LiveOutputMode::transcription
                                                       : LiveOutputMode::translation;
}

}  // namespace orvane
