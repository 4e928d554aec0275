#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace orvane {

// What a saved transcript holds. Stored by raw value under "savedTranscriptContentMode".
enum class SavedTranscriptContentMode { original, originalAndTranslation, translation };

inline constexpr SavedTranscriptContentMode kDefaultSavedTranscriptContentMode =
    SavedTranscriptContentMode::original;
inline constexpr const char* kSavedTranscriptContentModeKey = "savedTranscriptContentMode";

inline QList<SavedTranscriptContentMode> allSavedTranscriptContentModes() {
  return {SavedTranscriptContentMode::original, SavedTranscriptContentMode::originalAndTranslation,
          SavedTranscriptContentMode::translation};
}

inline QString toRaw(SavedTranscriptContentMode mode) {
  switch (mode) {
    case SavedTranscriptContentMode::original:
      return QStringLiteral("original");
    case SavedTranscriptContentMode::originalAndTranslation:
      return QStringLiteral("originalAndTranslation");
    case SavedTranscriptContentMode::translation:
      return QStringLiteral("translation");
  }
  return QStringLiteral("original");
}

// nullopt for an unknown raw value; the caller keeps its default.
inline std::optional<SavedTranscriptContentMode> savedTranscriptContentModeFromRaw(
    const QString& raw) {
  for (SavedTranscriptContentMode mode : allSavedTranscriptContentModes()) {
    if (toRaw(mode) == raw) return mode;
  }
  return std::nullopt;
}

}  // namespace orvane
