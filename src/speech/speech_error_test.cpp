/*
 * Checks the text shown for a start failure and the recovery offered for both kinds.
 */
#include "speech/speech_error.h"

#include <gtest/gtest.h>

#include "support/ui_language.h"

namespace orvane {
namespace {

TEST(SpeechError, JapaneseShowsTheSharedEnglishText) {
  const test::UiLanguage japanese("ja-JP");
  // The expected text is English although the language is ja-JP, because this message uses the
  // same wording for both.
  EXPECT_EQ(localizedDescription(SpeechError::recognizerUnavailable),
            QStringLiteral("The selected speech recognizer is unavailable."));
}

TEST(SpeechError, PermissionErrorsOfferTheirSettingsAndTheRestARetry) {
  EXPECT_EQ(recoveryOffer(SpeechError::notAuthorized),
            StartFailureRecovery::openSpeechRecognitionSettings);
  EXPECT_EQ(recoveryOffer(SpeechError::recognizerUnavailable), StartFailureRecovery::retry);
}

}  // namespace
}  // namespace orvane
