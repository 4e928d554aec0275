#include "speech/transcriber_error.h"

#include <gtest/gtest.h>

#include "model/text/traditional_chinese.h"
#include "model/text/ui_text_capture.h"
#include "speech/speech_texts.h"
#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using test::UiLanguage;

QString describe(const char* tag, const TranscriberError& error) {
  UiLanguage language(tag);
  return error.localizedDescription();
}

const TranscriberError kConversion{LiveSpeechTranscriberError::audioInputConversionFailed()};
const TranscriberError kBackpressure{LiveSpeechTranscriberError::audioInputBackpressure(256)};

TEST(TranscriberErrorTest, ConversionFailureInEveryLanguage) {
  const QString english = describe("en-US", kConversion);
  EXPECT_EQ(english,
            "Speech recognition stopped because the audio format could not be converted. Restart "
            "transcription to continue.");
  EXPECT_EQ(describe("ja-JP", kConversion), english) << "no Japanese wording: English is shown";
  EXPECT_EQ(describe("ko-KR", kConversion),
            "오디오 형식을 변환할 수 없어 음성 인식을 중지했습니다. 전사를 다시 시작해 주세요.");
  const QString simplified = describe("zh-CN", kConversion);
  EXPECT_EQ(simplified, "由于无法转换音频格式，语音识别已停止。请重新开始转写。");
  const QString traditional = describe("zh-TW", kConversion);
  EXPECT_EQ(traditional, convertToTraditionalChinese(simplified));
  EXPECT_NE(traditional, simplified);
}

TEST(TranscriberErrorTest, BackpressureIsEnglishEverywhere) {
  const QString english = describe("en-US", kBackpressure);
  EXPECT_TRUE(english.startsWith("Speech recognition stopped because audio arrived faster"));
  for (const char* tag : {"ko-KR", "ja-JP", "zh-CN", "zh-TW"}) {
    EXPECT_EQ(describe(tag, kBackpressure), english) << tag;
  }
}

TEST(TranscriberErrorTest, SpeechErrorsUseTheCaptureTexts) {
  UiLanguage language("en-US");
  EXPECT_EQ(TranscriberError(SpeechError::notAuthorized).localizedDescription(),
            UIText::speechPermissionNotGranted());
  EXPECT_EQ(TranscriberError(SpeechError::recognizerUnavailable).localizedDescription(),
            UIText::speechRecognizerUnavailable());
  EXPECT_EQ(TranscriberError::cancelled().localizedDescription(),
            "Speech recognition was cancelled.");
  const platform::SpeechPlatformError failure{
      .code = platform::SpeechPlatformError::Code::modelLoadFailed,
      .detail = "no model",
      .package = {}};
  EXPECT_EQ(TranscriberError(failure).localizedDescription(),
            "Speech recognition failed: no model");
}

TEST(TranscriberErrorTest, TraditionalChineseOfTheOwnTexts) {
  for (const auto& text :
       {UIText::speechRecognitionCancelled, +[] { return UIText::speechRecognitionFailed("x"); }}) {
    QString simplified;
    {
      UiLanguage language("zh-CN");
      simplified = text();
    }
    UiLanguage language("zh-TW");
    EXPECT_EQ(text(), convertToTraditionalChinese(simplified));
  }
}

TEST(TranscriberErrorTest, Equality) {
  EXPECT_EQ(LiveSpeechTranscriberError::audioInputBackpressure(256),
            LiveSpeechTranscriberError::audioInputBackpressure(256));
  EXPECT_NE(LiveSpeechTranscriberError::audioInputBackpressure(256),
            LiveSpeechTranscriberError::audioInputBackpressure(128));
  EXPECT_NE(kConversion, kBackpressure);
  EXPECT_TRUE(TranscriberError::cancelled().isCancelled());
  EXPECT_FALSE(kConversion.isCancelled());
}

}  // namespace
}  // namespace orvane
