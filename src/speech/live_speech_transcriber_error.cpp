/*
 * Turns the failure kind into its display text; the buffer limit is left out, and a kind outside
 * the enumeration reads as a conversion failure.
 */
#include "speech/live_speech_transcriber_error.h"

#include "speech/speech_texts.h"

namespace orvane {

QString LiveSpeechTranscriberError::localizedDescription() const {
  switch (kind) {
    case Kind::audioInputBackpressure:
      return UIText::speechAudioBackpressure();
    case Kind::audioInputConversionFailed:
      return UIText::speechAudioConversionFailed();
  }
  return UIText::speechAudioConversionFailed();
}

}  // namespace orvane
