#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <expected>
#include <memory>

#include "model/language_option.h"
#include "model/model_availability.h"
#include "platform/speech/speech_platform_error.h"
#include "platform/speech/speech_service.h"
#include "platform/translation/translation_engine.h"
#include "speech/speech_asset_reservation_coordinator.h"

namespace orvane {

// The state's name in the interface language, for the settings views.
QString assetStatusLabel(ModelAvailabilityState state);

// Which of the three models can run with what is installed: the speech model of a source
// language and the translation pack of a language pair, checked together. Also makes sure a
// speech locale is reserved, giving back older reservations that no live transcriber holds,
// and installs a language's speech model. Nothing here fails to its caller except reserving
// and installing, which pass the service's failure on.
//
// Main thread. The services and the coordinator must outlive every call.
class SpeechModelAvailability {
 public:
  struct Dependencies {
    platform::SpeechService& speech;
    platform::TranslationEngine& translation;
    // The application's one book of reserved locales, read so that a locale in use is kept.
    std::shared_ptr<SpeechAssetReservationCoordinator> coordinator;
  };

  explicit SpeechModelAvailability(Dependencies dependencies);

  // One entry per model, keyed by its stored id ("apple-system", "apple-on-device",
  // "apple-speech-only"); `highFidelity` asks for the high-fidelity translation strategy.
  QCoro::Task<QHash<QString, ModelAvailability>> check(LanguageOption source, LanguageOption target,
                                                       bool highFidelity);
  QCoro::Task<ModelAvailabilityState> speechState(LanguageOption language);
  QCoro::Task<ModelAvailabilityState> translationState(LanguageOption source, LanguageOption target,
                                                       bool highFidelity);
  // Without a translator the answer is true: there is nothing to download.
  QCoro::Task<bool> isTranslationPackInstalled(LanguageOption source, LanguageOption target,
                                               bool highFidelity);
  // The first state that applies: installed for none; failed, unavailable, unsupported,
  // downloading if any is; installed if all are; otherwise downloadRequired.
  static ModelAvailabilityState combinedState(const QList<ModelAvailabilityState>& states);

  // Returns once `locale` (as the speech service names it) is reserved, or the service declined
  // without an error (logged with 0). Runs holding the coordinator's book, so no live
  // transcriber takes or gives back a locale meanwhile.
  QCoro::Task<std::expected<void, platform::SpeechPlatformError>> ensureSpeechLocaleReserved(
      QString locale);
  // Reserves the language's speech locale and brings its model onto the computer; nothing to do
  // for a language without a speech locale or with its model installed.
  QCoro::Task<std::expected<void, platform::SpeechPlatformError>> installSpeechAssets(
      LanguageOption language);
  // The same, only where the analyzer engine is in use.
  QCoro::Task<std::expected<void, platform::SpeechPlatformError>> installSpeechAssetsIfSupported(
      LanguageOption language);

 private:
  QCoro::Task<ModelAvailabilityState> analyzerSpeechState(LanguageOption language);

  platform::SpeechService& speech_;
  platform::TranslationEngine& translation_;
  const std::shared_ptr<SpeechAssetReservationCoordinator> coordinator_;
};

}  // namespace orvane
