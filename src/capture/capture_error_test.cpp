/*
 * Checks the wording and the recovery offer of the capture errors. A UiLanguage object selects the
 * interface language before the texts are read, and expected strings are written out in full so
 * that a changed translation shows up. The list kAllCaptureErrors drives the check for distinct
 * texts and guards the size of the recovery table.
 */
#include "capture/capture_error.h"

#include <gtest/gtest.h>

#include <QSet>

#include "model/text/traditional_chinese.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using test::UiLanguage;

TEST(CaptureError, JapaneseShowsEnglishForSharedTextsAndJapaneseForItsOwn) {
  const UiLanguage japanese("ja-JP");
  EXPECT_EQ(localizedDescription(CaptureError::microphoneInterrupted),
            QStringLiteral("マイクのキャプチャが中断されました。"));
  EXPECT_EQ(localizedDescription(CaptureError::microphoneRuntimeFailure),
            QStringLiteral("マイクのキャプチャが予期せず停止しました。"));
  // This text comes from the shared UIText, which shows English under a Japanese interface, unlike
  // the two texts above that capture_error.cpp words itself.
  EXPECT_EQ(localizedDescription(CaptureError::microphoneUnavailable),
            QStringLiteral("The microphone input could not be started."));
}

TEST(CaptureError, OwnTextsInEveryLanguage) {
  struct Case {
    const char* tag;
    const char* interrupted;
    const char* runtimeFailure;
  };
  const Case cases[] = {
      {"en-US", "Microphone capture was interrupted.", "Microphone capture stopped unexpectedly."},
      {"ko-KR", "마이크 캡처가 중단되었습니다.", "마이크 캡처가 예기치 않게 중지되었습니다."},
      {"zh-CN", "麦克风捕获已中断。", "麦克风捕获意外停止。"},
  };
  for (const Case& c : cases) {
    const UiLanguage language(c.tag);
    EXPECT_EQ(localizedDescription(CaptureError::microphoneInterrupted),
              QString::fromUtf8(c.interrupted))
        << c.tag;
    EXPECT_EQ(localizedDescription(CaptureError::microphoneRuntimeFailure),
              QString::fromUtf8(c.runtimeFailure))
        << c.tag;
  }
  // Traditional Chinese has no text of its own in capture_error.cpp: the expected value is the
  // simplified one converted. The inequality below rules out a conversion that changes nothing,
  // which the first check alone would accept.
  const UiLanguage traditional("zh-TW");
  EXPECT_EQ(localizedDescription(CaptureError::microphoneInterrupted),
            convertToTraditionalChinese(QStringLiteral("麦克风捕获已中断。")));
  EXPECT_NE(localizedDescription(CaptureError::microphoneInterrupted),
            QStringLiteral("麦克风捕获已中断。"));
}

TEST(CaptureError, EveryCaseHasItsOwnDescription) {
  const UiLanguage english("en-US");
  QSet<QString> seen;
  for (const CaptureError error : kAllCaptureErrors) {
    const QString description = localizedDescription(error);
    EXPECT_FALSE(description.isEmpty());
    // The set holds the texts of the earlier errors, so a shared text is caught at its second use.
    EXPECT_FALSE(seen.contains(description)) << description.toStdString();
    seen.insert(description);
  }
  EXPECT_EQ(localizedDescription(CaptureError::noDisplay),
            QStringLiteral("No audio output device was available for system audio capture."));
}

TEST(CaptureError, PermissionErrorsOfferTheirSettingsAndTheRestARetry) {
  const std::pair<CaptureError, StartFailureRecovery> expected[] = {
      {CaptureError::captureAccessNotGranted, StartFailureRecovery::openCaptureSettings},
      {CaptureError::microphoneNotGranted, StartFailureRecovery::openMicrophoneSettings},
      {CaptureError::microphoneUnavailable, StartFailureRecovery::retry},
      {CaptureError::microphoneInterrupted, StartFailureRecovery::retry},
      {CaptureError::microphoneRuntimeFailure, StartFailureRecovery::retry},
      {CaptureError::noDisplay, StartFailureRecovery::retry},
  };
  // Both counts are 6; an error added to kAllCaptureErrors but not to this table stops the test
  // here.
  ASSERT_EQ(std::size(expected), kAllCaptureErrors.size());
  for (const auto& [error, recovery] : expected) {
    EXPECT_EQ(recoveryOffer(error), recovery) << static_cast<int>(error);
  }
}

}  // namespace
}  // namespace orvane
