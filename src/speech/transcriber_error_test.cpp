/*
 * Checks the text a user reads for each kind of transcriber failure, in the interface languages
 * English, Korean, Japanese and both forms of Chinese. A helper sets the language and asks for the
 * description while that setting is in force. Expected strings are written out, except for
 * traditional Chinese, which is compared with the conversion of the simplified text. The last test
 * covers equality and the cancelled state instead of wording.
 */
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

// The language object has to live until the description is built, because the text is chosen
// during that call and not when the error was created.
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
  // Comparing with the converted text alone would also pass if the conversion changed nothing, so
  // the test also requires the two Chinese forms to differ.
  const QString traditional = describe("zh-TW", kConversion);
  EXPECT_EQ(traditional, convertToTraditionalChinese(simplified));
  EXPECT_NE(traditional, simplified);
}

// The English text is the reference for the other four tags, so a translation added for just one
// language makes this fail and names the tag.
TEST(TranscriberErrorTest, BackpressureIsEnglishEverywhere) {
  const QString english = describe("en-US", kBackpressure);
  EXPECT_TRUE(english.startsWith("Speech recognition stopped because audio arrived faster"));
  for (const char* tag : {"ko-KR", "ja-JP", "zh-CN", "zh-TW"}) {
    EXPECT_EQ(describe(tag, kBackpressure), english) << tag;
  }
}

TEST(TranscriberErrorTest, SpeechErrorsUseTheCaptureTexts) {
  // Stays in force for the whole test, since the expected texts on the right are also chosen by
  // the interface language.
  UiLanguage language("en-US");
  EXPECT_EQ(TranscriberError(SpeechError::notAuthorized).localizedDescription(),
            UIText::speechPermissionNotGranted());
  EXPECT_EQ(TranscriberError(SpeechError::recognizerUnavailable).localizedDescription(),
            UIText::speechRecognizerUnavailable());
  EXPECT_EQ(TranscriberError::cancelled().localizedDescription(),
            "Speech recognition was cancelled.");
  // The detail "no model" must not appear in the result: the reason comes from the code alone.
  const platform::SpeechPlatformError failure{
      .code = platform::SpeechPlatformError::Code::modelLoadFailed,
      .detail = "no model",
      .package = {}};
  EXPECT_EQ(TranscriberError(failure).localizedDescription(),
            "Speech recognition failed: the speech model for this language could not be loaded");
}

// The recogniser's failures as the back-end reports them, with its English diagnostic, and the
// reason each interface language gives after its frame.
struct ReasonCase {
  platform::SpeechPlatformError::Code code;
  // Goes into the error's `detail`, to show that a realistic diagnostic does not leak into the
  // interface text.
  const char* diagnostic;
  const char* en;
  const char* ko;
  const char* ja;
  const char* zh;
};

using Code = platform::SpeechPlatformError::Code;
// Has one row for each code that speechRecognitionFailureReason handles. A new code needs a row as
// well, as nothing here notices a missing one.
const ReasonCase kReasons[] = {
    {Code::unsupportedLocale, "no speech model exists for xx-XX",
     "there is no speech model for this language", "이 언어의 음성 모델이 없습니다",
     "この言語の音声モデルがありません", "没有这种语言的语音模型"},
    {Code::assetNotInstalled, "no speech model is installed for ja-JP",
     "the speech model for this language is not installed",
     "이 언어의 음성 모델이 설치되어 있지 않습니다",
     "この言語の音声モデルがインストールされていません", "还没有安装这种语言的语音模型"},
    {Code::installationUnavailable, "the speech model for en-US comes with the system package x",
     "speech models cannot be installed from here", "여기서는 음성 모델을 설치할 수 없습니다",
     "ここからは音声モデルをインストールできません", "无法在这里安装语音模型"},
    {Code::reservationLimitReached, "no more locales can be reserved",
     "no more languages can be kept ready for recognition",
     "인식할 언어를 더 준비해 둘 수 없습니다", "認識用の言語をこれ以上用意しておけません",
     "无法再为识别预留更多语言"},
    {Code::modelLoadFailed, "pocketsphinx could not load the model for en-US",
     "the speech model for this language could not be loaded",
     "이 언어의 음성 모델을 불러올 수 없습니다", "この言語の音声モデルを読み込めませんでした",
     "无法加载这种语言的语音模型"},
    {Code::notPrepared, "the analysis was not prepared, already ran or was cancelled",
     "the recogniser was not ready", "음성 인식기가 준비되지 않았습니다",
     "音声認識の準備ができていませんでした", "语音识别器还没准备好"},
    {Code::contextUnsupported, "pocketsphinx takes no hint phrases",
     "the recogniser takes no hint phrases", "음성 인식기가 힌트 문구를 받지 않습니다",
     "音声認識はヒントの語句を受け付けません", "语音识别器不接受提示词"},
    {Code::analysisFailed, "pocketsphinx could not end the utterance",
     "the recogniser could not process the audio", "음성 인식기가 오디오를 처리하지 못했습니다",
     "音声認識で音声を処理できませんでした", "语音识别器无法处理音频"},
    {Code::noSpeechDetected, "no speech was detected", "no speech was heard",
     "음성이 들리지 않았습니다", "音声が聞き取れませんでした", "没有听到语音"},
};

// Each expected text is the language's frame followed by the reason from the row. For
// modelLoadFailed in English that gives "Speech recognition failed: the speech model for this
// language could not be loaded". The Japanese and Chinese frames end in a full-width colon without
// a space.
TEST(TranscriberErrorTest, EveryRecogniserReasonReadsInTheInterfaceLanguage) {
  for (const ReasonCase& c : kReasons) {
    const TranscriberError error(platform::SpeechPlatformError{
        .code = c.code, .detail = QString::fromUtf8(c.diagnostic), .package = {}});
    EXPECT_EQ(describe("en-US", error), "Speech recognition failed: " + QString::fromUtf8(c.en));
    EXPECT_EQ(describe("ko-KR", error),
              QString::fromUtf8("음성 인식에 실패했습니다: ") + QString::fromUtf8(c.ko));
    EXPECT_EQ(describe("ja-JP", error),
              QString::fromUtf8("音声認識に失敗しました：") + QString::fromUtf8(c.ja));
    const QString simplified = describe("zh-CN", error);
    EXPECT_EQ(simplified, QString::fromUtf8("语音识别失败：") + QString::fromUtf8(c.zh));
    EXPECT_EQ(describe("zh-TW", error), convertToTraditionalChinese(simplified));
  }
}

TEST(TranscriberErrorTest, TraditionalChineseOfTheOwnTexts) {
  // The plus sign turns the lambda into a plain function pointer. Both entries of the list then
  // have the same type, which the loop needs to deduce its element type. Functions are stored
  // rather than strings, so that each text can be built again under another language.
  for (const auto& text :
       {UIText::speechRecognitionCancelled, +[] { return UIText::speechRecognitionFailed("x"); }}) {
    // The inner block ends the simplified Chinese setting before the traditional one begins, so
    // the two language objects never overlap.
    QString simplified;
    {
      UiLanguage language("zh-CN");
      simplified = text();
    }
    UiLanguage language("zh-TW");
    EXPECT_EQ(text(), convertToTraditionalChinese(simplified));
  }
}

// The number given to a backpressure error takes part in the comparison: 256 equals 256 but not
// 128.
TEST(TranscriberErrorTest, Equality) {
  EXPECT_EQ(LiveSpeechTranscriberError::audioInputBackpressure(256),
            LiveSpeechTranscriberError::audioInputBackpressure(256));
  EXPECT_NE(LiveSpeechTranscriberError::audioInputBackpressure(256),
            LiveSpeechTranscriberError::audioInputBackpressure(128));
  // Two errors of the same underlying type still differ when they report different failures.
  EXPECT_NE(kConversion, kBackpressure);
  EXPECT_TRUE(TranscriberError::cancelled().isCancelled());
  EXPECT_FALSE(kConversion.isCancelled());
}

}  // namespace
}  // namespace orvane
