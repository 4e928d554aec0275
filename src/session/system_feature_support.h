#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "platform/intelligence/language_model_service.h"
#include "platform/intelligence/system_language_model_service.h"
#include "platform/speech/speech_service.h"
#include "platform/translation/translation_engine.h"

namespace orvane {

// What this system offers of the features that need more than the basics: live recognition on
// the speech analyzer, live on-device translation, and an on-device language model. Derives
// the limitations in force and the notices that explain them. A value never changes; take a
// new one for fresh facts.
struct SystemFeatureSupport {
  enum class Limitation {
    speechRecognizer,  // live recognition uses the request-based recogniser
    translation,       // live translation is not available
    languageModel,     // on-device cleanup and polishing are not available
    importAudio,       // the media import uses the request-based file recogniser
  };
  static constexpr std::array kAllLimitations{Limitation::speechRecognizer, Limitation::translation,
                                              Limitation::languageModel, Limitation::importAudio};

  bool speechAnalyzerAvailable = false;
  bool liveTranslationAvailable = false;
  bool onDeviceLanguageModelAvailable = false;

  // The answers of the back-ends; the language model is this system's own unless another is
  // given.
  static SystemFeatureSupport current(
      const platform::SpeechService& speech, const platform::TranslationEngine& translation,
      const platform::LanguageModelService& languageModel = platform::SystemLanguageModelService());

  // In the order speechRecognizer, importAudio, translation, languageModel.
  QList<Limitation> limitations() const;
  // The sentence above the notices, in the interface language of the call.
  QString summaryNotice() const;
  QString notice(Limitation limitation) const;
  // notice() of each limitation, in order.
  QStringList limitationNotices() const;

  bool operator==(const SystemFeatureSupport&) const = default;
};

}  // namespace orvane
