#include "capture/capture_failure.h"

#include <gtest/gtest.h>

#include <ostream>

#include "capture/audio_capture_texts.h"
#include "capture/capture_test_printing.h"
#include "support/ui_language.h"

static void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace orvane {
namespace {

const platform::AudioCaptureError kServerLost{.code = platform::AudioCaptureError::Code::serverLost,
                                              .detail = "connection reset"};

TEST(CaptureFailureTest, OnlyTheCancellationIsOne) {
  EXPECT_TRUE(CaptureFailure::cancelled().isCancelled());
  EXPECT_FALSE(CaptureFailure(CaptureError::microphoneInterrupted).isCancelled());
  EXPECT_FALSE(CaptureFailure(SystemAudioCaptureLifecycleOutcome::userStopped).isCancelled());
  EXPECT_FALSE(CaptureFailure(kServerLost).isCancelled());
}

TEST(CaptureFailureTest, DescriptionOfEveryKind) {
  const test::UiLanguage english("en-US");
  EXPECT_EQ(CaptureFailure::cancelled().localizedDescription(), "Audio capture was cancelled.");
  EXPECT_EQ(CaptureFailure(CaptureError::microphoneInterrupted).localizedDescription(),
            "Microphone capture was interrupted.");
  EXPECT_EQ(CaptureFailure(SystemAudioCaptureLifecycleOutcome::userStopped).localizedDescription(),
            "Audio capture was stopped in the sound settings.");
  EXPECT_EQ(CaptureFailure(kServerLost).localizedDescription(),
            "Audio capture failed: connection reset");
}

TEST(CaptureFailureTest, DescriptionFollowsTheInterfaceLanguage) {
  const test::UiLanguage korean("ko-KR");
  EXPECT_EQ(CaptureFailure::cancelled().localizedDescription(), UIText::audioCaptureCancelled());
  EXPECT_EQ(CaptureFailure::cancelled().localizedDescription(),
            QString::fromUtf8("오디오 캡처가 취소되었습니다."));
  EXPECT_EQ(CaptureFailure(kServerLost).localizedDescription(),
            QString::fromUtf8("오디오 캡처에 실패했습니다: connection reset"));
}

TEST(CaptureFailureTest, EqualInTheKindAndTheError) {
  EXPECT_EQ(CaptureFailure::cancelled(), CaptureFailure::cancelled());
  EXPECT_EQ(CaptureFailure(kServerLost), CaptureFailure(kServerLost));
  EXPECT_NE(CaptureFailure(CaptureError::microphoneInterrupted),
            CaptureFailure(CaptureError::microphoneRuntimeFailure));
  EXPECT_NE(CaptureFailure(CaptureError::microphoneInterrupted), CaptureFailure::cancelled());
  ASSERT_NE(CaptureFailure(kServerLost).as<platform::AudioCaptureError>(), nullptr);
  EXPECT_EQ(*CaptureFailure(kServerLost).as<platform::AudioCaptureError>(), kServerLost);
  EXPECT_EQ(CaptureFailure(kServerLost).as<CaptureError>(), nullptr);
}

}  // namespace
}  // namespace orvane
