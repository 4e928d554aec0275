#pragma once

#include <QString>

namespace orvane {

// Why a recogniser could not start: no permission, or no recogniser for a language.
enum class SpeechError { notAuthorized, recognizerUnavailable };

QString localizedDescription(SpeechError error);

}  // namespace orvane
