/*
 * Checks SystemFeatureSupport::current() against the real back-ends of the machine running the
 * test, so it needs a pocketsphinx service that reports a transcriber. Apertium may be present or
 * not.
 */
#include <gtest/gtest.h>

#include "foundation/scheduler.h"
#include "platform/intelligence/system_language_model_service.h"
#include "platform/speech/pocketsphinx_speech_service.h"
#include "platform/translation/apertium_translation_engine.h"
#include "session/system_feature_support.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using Limitation = SystemFeatureSupport::Limitation;
using test::UiLanguage;

// This machine: pocketsphinx gives the analyzer; translation as Apertium's presence says; never
// an on-device language model.
TEST(SystemFeatureSupport, OnThisMachine) {
  // Lives to the end of the test because the last check compares an English text.
  const UiLanguage english("en-US");
  QtScheduler scheduler;
  platform::PocketsphinxSpeechService speech;
  platform::ApertiumTranslationEngine translation(scheduler);
  platform::SystemLanguageModelService languageModel;
  const SystemFeatureSupport support =
      SystemFeatureSupport::current(speech, translation, languageModel);
  EXPECT_TRUE(support.speechAnalyzerAvailable);
  EXPECT_FALSE(support.onDeviceLanguageModelAvailable);
  // Built from the engine's own answer: {languageModel} with live translation, {translation,
  // languageModel} without it.
  QList<Limitation> expected;
  if (!translation.capabilities().liveTranslation) expected << Limitation::translation;
  expected << Limitation::languageModel;
  EXPECT_EQ(support.limitations(), expected);
  // The language model comes last in both cases, so back() is its notice.
  EXPECT_EQ(support.limitationNotices().back(),
            "On-device model cleanup / polishing is unavailable (Linux has no on-device language "
            "model).");
}

}  // namespace
}  // namespace orvane
