// Model availability on this computer: pocketsphinx has an English model only, and Apertium
// has no pair with Japanese.

#include <gtest/gtest.h>

#include "platform/speech/pocketsphinx_speech_service.h"
#include "platform/translation/apertium_translation_engine.h"
#include "speech/speech_model_availability.h"
#include "support/manual_scheduler_fixture.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using State = ModelAvailabilityState;

// Runs the checks against the real services. `availability` keeps references to `speech` and
// `translation`, so it is declared after them and is destroyed first.
class SpeechModelAvailabilityMachineTest : public test::ManualSchedulerTest {
 protected:
  template <class T>
  T run(QCoro::Task<T>&& task) {
    return test::runUntilDone(task, scheduler).value();
  }

  // Pins the interface language, because the expected detail texts below are in English.
  test::UiLanguage language{"en-US"};
  platform::PocketsphinxSpeechService speech;
  platform::ApertiumTranslationEngine translation{scheduler};
  SpeechModelAvailability availability{
      {.speech = speech,
       .translation = translation,
       .coordinator = SpeechAssetReservationCoordinator::forService(speech)}};
};

TEST_F(SpeechModelAvailabilityMachineTest, EnglishIsInstalledAndJapaneseUnsupported) {
  EXPECT_EQ(run(availability.speechState(LanguageOption::english())), State::installed);
  const LanguageOption japanese = *LanguageOption::matching("ja-JP");
  EXPECT_EQ(run(availability.speechState(japanese)), State::unsupported);

  // With a translator a missing pair is unsupported; without one no pair is looked up and the
  // state is unavailable.
  const State noPair =
      translation.capabilities().liveTranslation ? State::unsupported : State::unavailable;
  const auto entries = run(availability.check(LanguageOption::english(), japanese, false));
  // The target plays no part in this entry: English stays installed although its pair with
  // Japanese cannot run.
  EXPECT_EQ(
      entries.value("apple-speech-only"),
      (ModelAvailability{State::installed, "Source: English. Local asset: Installed.", false}));
  EXPECT_EQ(entries.value("apple-on-device").state, noPair);
  EXPECT_EQ(entries.value("apple-system").state, noPair);
  // Speech is installed, so the combined state is the translation's: unsupported and unavailable
  // both rank before installed.
  EXPECT_EQ(entries.value("apple-system").detail,
            "Speech: Installed. Translation: " + assetStatusLabel(noPair) + ".");

  // With the pair swapped, Japanese is the language to be heard, and it has no speech model.
  const auto reversed = run(availability.check(japanese, LanguageOption::english(), false));
  EXPECT_EQ(reversed.value("apple-speech-only").detail,
            "Source: Japanese. Local asset: Unsupported.");
  EXPECT_TRUE(speech.reservedLocales().isEmpty()) << "checking reserves nothing already usable";
}

}  // namespace
}  // namespace orvane
