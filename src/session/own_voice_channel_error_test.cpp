/*
 * Checks that wrapping a capture or transcriber failure loses nothing: whether it is a
 * cancellation, its text for the user and the failure itself come back as the part gave them.
 */
#include "session/own_voice_channel_error.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/ui_language.h"

// QString lives in the global namespace, so GoogleTest finds this overload there by
// argument-dependent lookup and prints readable text when a comparison fails.
static void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace orvane {
namespace {

TEST(OwnVoiceChannelErrorTest, ACancellationOfEitherPartIsOne) {
  EXPECT_TRUE(OwnVoiceChannelError(CaptureFailure::cancelled()).isCancelled());
  EXPECT_TRUE(OwnVoiceChannelError(TranscriberError::cancelled()).isCancelled());
  EXPECT_FALSE(
      OwnVoiceChannelError(CaptureFailure(CaptureError::microphoneNotGranted)).isCancelled());
  EXPECT_FALSE(
      OwnVoiceChannelError(TranscriberError(SpeechError::recognizerUnavailable)).isCancelled());
}

TEST(OwnVoiceChannelErrorTest, SaysWhatItsPartSaid) {
  // The expected sentences are English, so the interface language is fixed for the whole test.
  const test::UiLanguage english("en-US");
  EXPECT_EQ(OwnVoiceChannelError(CaptureFailure::cancelled()).localizedDescription(),
            "Audio capture was cancelled.");
  EXPECT_EQ(OwnVoiceChannelError(TranscriberError::cancelled()).localizedDescription(),
            "Speech recognition was cancelled.");
  const TranscriberError conversion(LiveSpeechTranscriberError::audioInputConversionFailed());
  EXPECT_EQ(OwnVoiceChannelError(conversion).localizedDescription(),
            conversion.localizedDescription());
  const CaptureFailure interrupted(CaptureError::microphoneInterrupted);
  EXPECT_EQ(OwnVoiceChannelError(interrupted).localizedDescription(),
            "Microphone capture was interrupted.");
}

TEST(OwnVoiceChannelErrorTest, KeepsThePartsFailure) {
  const OwnVoiceChannelError error(CaptureFailure(CaptureError::microphoneNotGranted));
  ASSERT_NE(error.as<CaptureFailure>(), nullptr);
  EXPECT_EQ(*error.as<CaptureFailure>(), CaptureFailure(CaptureError::microphoneNotGranted));
  // Asking for the part that did not fail gives null, which is how an owner can tell the two
  // apart.
  EXPECT_EQ(error.as<TranscriberError>(), nullptr);
  EXPECT_NE(error, OwnVoiceChannelError(CaptureFailure(CaptureError::microphoneInterrupted)));
  // Both are cancellations, yet they differ: the part that failed counts in the comparison.
  EXPECT_NE(OwnVoiceChannelError(CaptureFailure::cancelled()),
            OwnVoiceChannelError(TranscriberError::cancelled()));
}

}  // namespace
}  // namespace orvane
