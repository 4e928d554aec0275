/*
 * Chooses between two speech engines and builds the matching transcriber. The service is asked
 * anew at each creation, so the choice follows its current answer. The recogniser path does not
 * touch the reservation coordinator, which is made when first asked for.
 */
#include "speech/live_speech_transcriber_factory.h"

#include "speech/analyzer_speech_transcriber.h"
#include "speech/recognizer_speech_transcriber.h"

namespace orvane {

bool usesAnalyzerEngine(const platform::SpeechService& service) {
  return service.isTranscriberAvailable();
}

QList<LanguageOption> availableRecognizerLanguages(platform::SpeechService& service,
                                                   const QList<LanguageOption>& languages) {
  QList<LanguageOption> kept;
  for (const LanguageOption& language : languages) {
    // Tested before the next recogniser is made, so with four usable languages only the first two
    // are probed.
    if (kept.size() >= LiveSpeechTranscriberFactory::kMaximumRecognizerLanguages) break;
    const std::unique_ptr<platform::SpeechRecognizer> recognizer =
        service.makeRecognizer(language.locale);
    // The recogniser is only a probe and is destroyed at the end of each pass.
    if (recognizer && recognizer->isAvailable()) kept.push_back(language);
  }
  return kept;
}

LiveSpeechTranscriberFactory::LiveSpeechTranscriberFactory(platform::SpeechService& service,
                                                           Scheduler& scheduler)
    : service_(service), scheduler_(scheduler) {}

std::shared_ptr<SpeechAssetReservationCoordinator>
LiveSpeechTranscriberFactory::reservationCoordinator() {
  // Concurrent first callers wait here until coordinator_ is set, so the plain read after it needs
  // no lock.
  std::call_once(coordinatorOnce_, [this] {
    coordinator_ = SpeechAssetReservationCoordinator::forService(service_);
  });
  return coordinator_;
}

std::shared_ptr<LiveSpeechTranscriber> LiveSpeechTranscriberFactory::makeLiveSpeechTranscriber() {
  if (usesAnalyzerEngine(service_)) {
    return AnalyzerSpeechTranscriber::create(
        {.service = service_, .coordinator = reservationCoordinator(), .scheduler = scheduler_});
  }
  return RecognizerSpeechTranscriber::create({.service = service_, .scheduler = scheduler_});
}

}  // namespace orvane
