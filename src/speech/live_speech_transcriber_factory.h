#pragma once

#include <QList>
#include <memory>
#include <mutex>

#include "foundation/scheduler.h"
#include "model/language_option.h"
#include "platform/speech/speech_service.h"
#include "speech/live_speech_transcriber.h"
#include "speech/speech_asset_reservation_coordinator.h"

namespace orvane {

// The engine test: the analyzer engine serves wherever the speech service has a live
// transcriber; otherwise the request-based recogniser does. The session's model and languages
// play no part.
bool usesAnalyzerEngine(const platform::SpeechService& service);

// Of `languages`, in order, at most the first two whose request-based recogniser exists and is
// available.
QList<LanguageOption> availableRecognizerLanguages(platform::SpeechService& service,
                                                   const QList<LanguageOption>& languages);

// Makes the live transcribers of the application, all on one speech service. Analyzer
// transcribers share one reservation coordinator, made at its first use. One per process in
// production; the service and scheduler must outlive it and everything it makes.
class LiveSpeechTranscriberFactory {
 public:
  static constexpr qsizetype kMaximumRecognizerLanguages = 2;

  LiveSpeechTranscriberFactory(platform::SpeechService& service, Scheduler& scheduler);

  // A new transcriber in its initial state, of the engine the engine test picks.
  std::shared_ptr<LiveSpeechTranscriber> makeLiveSpeechTranscriber();
  // Any thread.
  std::shared_ptr<SpeechAssetReservationCoordinator> reservationCoordinator();

  platform::SpeechService& service() const { return service_; }

 private:
  platform::SpeechService& service_;
  Scheduler& scheduler_;
  std::once_flag coordinatorOnce_;
  std::shared_ptr<SpeechAssetReservationCoordinator> coordinator_;
};

}  // namespace orvane
