/*
 * Builds the sentence shown for an import error by passing its stored locale identifier or file
 * name to the text that matches its kind.
 */
#include "speech/import/audio_import_error.h"

#include "speech/import/import_texts.h"

namespace orvane {

QString AudioImportError::localizedDescription() const {
  switch (kind) {
    case Kind::unsupportedLanguage:
      return UIText::importLanguageUnsupported(value);
    case Kind::assetsMissing:
      return UIText::importSpeechModelMissing(value);
    case Kind::unreadable:
      return UIText::importAudioUnreadable(value);
  }
  // Reached only if kind holds a value outside the enumerators.
  return UIText::importAudioUnreadable(value);
}

}  // namespace orvane
