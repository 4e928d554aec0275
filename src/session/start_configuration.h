#pragma once

#include <QString>
#include <optional>

#include "model/audio_input_source.h"
#include "model/intelligence_model.h"
#include "model/language_option.h"
#include "translation/on_device_translation_options.h"

namespace orvane {

// The capture settings a live start was made with. A later start, download or warm-up compares
// it with the settings of the moment to tell whether they changed underneath it.
struct StartConfiguration {
  AudioInputSource audioInputSource = kDefaultAudioInputSource;
  // None for the system default input or a device without one.
  std::optional<QString> microphoneDeviceUniqueId;
  LanguageOption sourceLanguage;
  LanguageOption targetLanguage;
  IntelligenceModel selectedModel = kDefaultIntelligenceModel;
  // A live start never detects the source language itself.
  bool usesSourceAutoDetection = false;
  OnDeviceTranslationOptions translationOptions;

  bool operator==(const StartConfiguration&) const = default;
};

}  // namespace orvane
