/*
 * Checks how a CaptureFailure is told apart, compared and worded. The tests build failures from a
 * cancellation, a CaptureError, a lifecycle outcome or a sound server error and read the
 * description under a chosen interface language. A table of server error codes checks the
 * translated reasons, and later cases check that the recorder's English detail stays out while the
 * server's own message is kept.
 */
#include "capture/capture_failure.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <ostream>

#include "capture/audio_capture_texts.h"
#include "capture/capture_test_printing.h"
#include "model/text/traditional_chinese.h"
#include "support/ui_language.h"

// QString lives in the global namespace, so gtest finds this printer by argument-dependent lookup
// only if it is declared here, outside orvane.
static void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace orvane {
namespace {

// The detail differs from the text expected below, "the connection to the sound server broke",
// which shows that the description follows the code and is not copied from the detail.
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
            "Audio capture failed: the connection to the sound server broke");
}

TEST(CaptureFailureTest, DescriptionFollowsTheInterfaceLanguage) {
  const test::UiLanguage korean("ko-KR");
  // Compared with the shared text and, next, with the literal Korean: the first check alone would
  // pass if both sides stayed English.
  EXPECT_EQ(CaptureFailure::cancelled().localizedDescription(), UIText::audioCaptureCancelled());
  EXPECT_EQ(CaptureFailure::cancelled().localizedDescription(),
            QString::fromUtf8("오디오 캡처가 취소되었습니다."));
  EXPECT_EQ(CaptureFailure(kServerLost).localizedDescription(),
            QString::fromUtf8("오디오 캡처에 실패했습니다: 사운드 서버와의 연결이 끊어졌습니다"));
}

// Takes one reading per language from the same failure: the language object lives for this call
// only, and the text is worded while it is in force.
QString describe(const char* tag, const CaptureFailure& failure) {
  const test::UiLanguage language(tag);
  return failure.localizedDescription();
}

// The sound server's failures as the recorder reports them, with its English diagnostic, and the
// reason each interface language gives after its frame.
struct ReasonCase {
  platform::AudioCaptureError::Code code;
  // Goes into the error's detail; where it differs from the reason, a leak of it into the message
  // fails the comparison.
  const char* diagnostic;
  const char* en;
  const char* ko;
  const char* ja;
  const char* zh;
};

using Code = platform::AudioCaptureError::Code;
// The reasons are stored without the frame, which the test adds: "Audio capture failed: " plus
// "the sound server could not be reached" for serverUnavailable.
const ReasonCase kReasons[] = {
    {Code::serverUnavailable, "no sound server context", "the sound server could not be reached",
     "사운드 서버에 연결할 수 없습니다", "サウンドサーバーに接続できません", "无法连接声音服务"},
    {Code::deviceNotFound, "the sound server has no source named mic.1",
     "the sound device to record is not there", "녹음할 사운드 장치가 없습니다",
     "録音するサウンドデバイスが見つかりません", "找不到要录制的声音设备"},
    {Code::streamFailed, "the sound server cannot record 7 Hz with 2 channels",
     "the sound server refused or ended the recording",
     "사운드 서버가 녹음을 거부하거나 중단했습니다",
     "サウンドサーバーが録音を拒否したか、中断しました", "声音服务拒绝或中断了录制"},
    {Code::stoppedByUser, "the recording of sink.monitor was ended in the sound settings",
     "the recording was ended in the sound settings", "사운드 설정에서 녹음이 종료되었습니다",
     "サウンド設定で録音が終了されました", "录制已在声音设置中结束"},
    {Code::deviceRemoved, "sink.monitor was removed", "the sound device being recorded was removed",
     "녹음 중인 사운드 장치가 제거되었습니다", "録音中のサウンドデバイスが取り外されました",
     "正在录制的声音设备已被移除"},
    {Code::serverLost, "the connection to the sound server broke",
     "the connection to the sound server broke", "사운드 서버와의 연결이 끊어졌습니다",
     "サウンドサーバーとの接続が切れました", "与声音服务的连接已断开"},
};

TEST(CaptureFailureTest, EveryReasonReadsInTheInterfaceLanguage) {
  for (const ReasonCase& c : kReasons) {
    const CaptureFailure failure(
        platform::AudioCaptureError{.code = c.code, .detail = QString::fromUtf8(c.diagnostic)});
    EXPECT_EQ(describe("en-US", failure), "Audio capture failed: " + QString::fromUtf8(c.en));
    EXPECT_EQ(describe("ko-KR", failure),
              QString::fromUtf8("오디오 캡처에 실패했습니다: ") + QString::fromUtf8(c.ko));
    EXPECT_EQ(
        describe("ja-JP", failure),
        QString::fromUtf8("オーディオのキャプチャに失敗しました：") + QString::fromUtf8(c.ja));
    const QString simplified = describe("zh-CN", failure);
    EXPECT_EQ(simplified, QString::fromUtf8("音频捕获失败：") + QString::fromUtf8(c.zh));
    // Expected by converting the simplified text just read, so the table needs no column for
    // traditional Chinese.
    EXPECT_EQ(describe("zh-TW", failure), convertToTraditionalChinese(simplified));
  }
}

// The whole message a Korean screen shows when the recording was ended in the sound settings:
// no word of the recorder's English diagnostic gets through.
TEST(CaptureFailureTest, AKoreanCaptureFailureCarriesNoEnglishReason) {
  const CaptureFailure failure(platform::AudioCaptureError{
      .code = Code::stoppedByUser,
      .detail = "the recording of alsa_output.pci-0000_00_1f.3.analog-stereo.monitor was ended "
                "in the sound settings"});
  const QString korean = describe("ko-KR", failure);
  // A single Latin letter is enough to fail, so neither the device name nor a word such as
  // "recording" from the detail can slip in.
  EXPECT_FALSE(korean.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
      << qPrintable(korean);
  // Needed beside the letter check, which an empty message would pass as well.
  EXPECT_TRUE(korean.contains(QString::fromUtf8("사운드 설정"))) << qPrintable(korean);
}

// The sound server's own words stay as it gives them, after the translated reason.
TEST(CaptureFailureTest, TheServersOwnWordsFollowTheReason) {
  const CaptureFailure failure(platform::AudioCaptureError{.code = Code::serverUnavailable,
                                                           .detail = "Connection refused",
                                                           .systemMessage = "Connection refused"});
  // Detail and systemMessage hold the same words here, yet the message carries them once, in
  // brackets after the reason.
  EXPECT_EQ(describe("ko-KR", failure),
            QString::fromUtf8("오디오 캡처에 실패했습니다: 사운드 서버에 연결할 수 없습니다 "
                              "(Connection refused)"));
}

TEST(CaptureFailureTest, EqualInTheKindAndTheError) {
  EXPECT_EQ(CaptureFailure::cancelled(), CaptureFailure::cancelled());
  EXPECT_EQ(CaptureFailure(kServerLost), CaptureFailure(kServerLost));
  EXPECT_NE(CaptureFailure(CaptureError::microphoneInterrupted),
            CaptureFailure(CaptureError::microphoneRuntimeFailure));
  EXPECT_NE(CaptureFailure(CaptureError::microphoneInterrupted), CaptureFailure::cancelled());
  // An assertion, because the next line dereferences the result. For a kind the failure does not
  // hold, as gives null, which the last line checks.
  ASSERT_NE(CaptureFailure(kServerLost).as<platform::AudioCaptureError>(), nullptr);
  EXPECT_EQ(*CaptureFailure(kServerLost).as<platform::AudioCaptureError>(), kServerLost);
  EXPECT_EQ(CaptureFailure(kServerLost).as<CaptureError>(), nullptr);
}

}  // namespace
}  // namespace orvane
