#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "model/intelligence_model.h"

namespace orvane {

// What the user sees of the selected model: captions with or without translation. Not stored.
enum class LiveOutputMode { translation, transcription };

inline QList<LiveOutputMode> allLiveOutputModes() {
  return {LiveOutputMode::translation, LiveOutputMode::transcription};
}

inline QString toRaw(LiveOutputMode mode) {
  return mode == LiveOutputMode::transcription ? QStringLiteral("transcription")
                                               : QStringLiteral("translation");
}

inline std::optional<LiveOutputMode> liveOutputModeFromRaw(const QString& raw) {
  for (LiveOutputMode mode : allLiveOutputModes()) {
    if (toRaw(mode) == raw) return mode;
  }
  return std::nullopt;
}

inline LiveOutputMode liveOutputMode(IntelligenceModel model) {
  return model == IntelligenceModel::transcriptionOnly ? LiveOutputMode::transcription
                                                       : LiveOutputMode::translation;
}

}  // namespace orvane
