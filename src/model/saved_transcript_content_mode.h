/*
 * Converts the choice of what a saved transcript holds to and from its stored string. Both
 * directions read one table, so they cannot drift apart; the default is kept separate, because a
 * failed lookup yields nothing and leaves the fallback to the caller.
 */
#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "foundation/raw_values.h"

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

// A new mode needs a row here and an entry in the list above. Changing a string makes values
// already stored under the old one unreadable.
inline constexpr auto kSavedTranscriptContentModeRawValues =
    std::to_array<RawValue<SavedTranscriptContentMode>>({
        {SavedTranscriptContentMode::original, u"original"},
        {SavedTranscriptContentMode::originalAndTranslation, u"originalAndTranslation"},
        {SavedTranscriptContentMode::translation, u"translation"},
    });

inline QString toRaw(SavedTranscriptContentMode mode) {
  return rawValueOf(kSavedTranscriptContentModeRawValues, mode);
}

// nullopt for an unknown raw value; the caller keeps its default.
inline std::optional<SavedTranscriptContentMode> savedTranscriptContentModeFromRaw(
    const QString& raw) {
  return valueOfRaw(kSavedTranscriptContentModeRawValues, raw);
}

}  // namespace orvane
