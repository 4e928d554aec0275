#include "speech/import/audio_import_error.h"

#include <gtest/gtest.h>

#include "model/text/traditional_chinese.h"
#include "speech/import/audio_import_failure.h"
#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using test::UiLanguage;

template <class Error>
QString describe(const char* tag, const Error& error) {
  UiLanguage language(tag);
  return error.localizedDescription();
}

struct Texts {
  const char* tag;
  const char* unsupported;
  const char* missing;
  const char* unreadable;
};

// Worded for this computer: models come with system packages; nothing is downloaded.
const Texts kTexts[] = {
    {"en-US", "Speech recognition on this computer does not support ja-JP.",
     "The on-device speech recognition model for ja-JP is not installed. Install it with the "
     "system's package manager, then try again.",
     "Cannot read the audio: Talk 1.m4a"},
    {"ko-KR", "이 컴퓨터의 음성 인식은 ja-JP을(를) 지원하지 않습니다.",
     "ja-JP의 온디바이스 음성 인식 모델이 설치되어 있지 않습니다. 시스템 패키지 관리자로 설치한 "
     "뒤 다시 시도해 주세요.",
     "오디오를 읽을 수 없습니다: Talk 1.m4a"},
    {"ja-JP", "このコンピュータの音声認識は ja-JP に対応していません。",
     "ja-JP のオンデバイス音声認識モデルがインストールされていません。システムのパッケージマネー"
     "ジャでインストールしてから、もう一度お試しください。",
     "音声を読み込めません：Talk 1.m4a"},
    {"zh-CN", "这台电脑的语音识别不支持 ja-JP。",
     "还没有安装 ja-JP 的本机语音识别模型。请先用系统的软件包管理器安装后重试。",
     "无法读取音频：Talk 1.m4a"},
};

TEST(AudioImportErrorTest, DescriptionsInEveryLanguage) {
  const AudioImportError unsupported = AudioImportError::unsupportedLanguage("ja-JP");
  const AudioImportError missing = AudioImportError::assetsMissing("ja-JP");
  const AudioImportError unreadable = AudioImportError::unreadable("Talk 1.m4a");
  for (const Texts& texts : kTexts) {
    EXPECT_EQ(describe(texts.tag, unsupported), QString::fromUtf8(texts.unsupported)) << texts.tag;
    EXPECT_EQ(describe(texts.tag, missing), QString::fromUtf8(texts.missing)) << texts.tag;
    EXPECT_EQ(describe(texts.tag, unreadable), QString::fromUtf8(texts.unreadable)) << texts.tag;
  }
}

TEST(AudioImportErrorTest, TraditionalChineseConvertsTheWholeTextWithItsPayload) {
  const AudioImportError unreadable = AudioImportError::unreadable("音频.m4a");
  const QString simplified = describe("zh-CN", unreadable);
  EXPECT_EQ(simplified, "无法读取音频：音频.m4a");
  const QString traditional = describe("zh-TW", unreadable);
  EXPECT_EQ(traditional, convertToTraditionalChinese(simplified));
  EXPECT_EQ(traditional, "無法讀取音訊：音訊.m4a");
  EXPECT_EQ(describe("zh-Hant-HK", AudioImportError::unsupportedLanguage("ja-JP")),
            "這台電腦的語音辨識不支援 ja-JP。");
}

TEST(AudioImportErrorTest, EqualWhenCaseAndValueAreEqual) {
  EXPECT_EQ(AudioImportError::unreadable("a"), AudioImportError::unreadable("a"));
  EXPECT_NE(AudioImportError::unreadable("a"), AudioImportError::unreadable("b"));
  EXPECT_NE(AudioImportError::assetsMissing("a"), AudioImportError::unsupportedLanguage("a"));
}

TEST(AudioImportFailureTest, DescribesEveryKindOfFailure) {
  UiLanguage english("en-US");
  EXPECT_EQ(AudioImportFailure(AudioImportError::unreadable("x.mp3")).localizedDescription(),
            "Cannot read the audio: x.mp3");
  EXPECT_EQ(AudioImportFailure(SpeechError::notAuthorized).localizedDescription(),
            "Speech recognition permission was not granted.");
  EXPECT_EQ(AudioImportFailure(platform::MediaError{platform::MediaError::Code::writeFailed,
                                                    "/tmp/x: No space left on device"})
                .localizedDescription(),
            "The media file could not be processed: /tmp/x: No space left on device");
  EXPECT_EQ(AudioImportFailure(
                platform::SpeechPlatformError{
                    platform::SpeechPlatformError::Code::analysisFailed, "decoder broke", {}})
                .localizedDescription(),
            "Speech recognition failed: decoder broke");
  EXPECT_EQ(
      AudioImportFailure(
          files::FileError{files::FileError::Kind::writeFailed, EACCES, "/tmp/orvane-import-X", {}})
          .localizedDescription(),
      "The temporary folder for the audio could not be created: /tmp/orvane-import-X: "
      "Permission denied");
  EXPECT_EQ(AudioImportFailure::cancelled().localizedDescription(),
            "Speech recognition was cancelled.");
}

TEST(AudioImportFailureTest, ACancelledMediaOperationIsACancellation) {
  const AudioImportFailure failure(
      platform::MediaError{platform::MediaError::Code::cancelled, "stopped"});
  EXPECT_TRUE(failure.isCancelled());
  EXPECT_EQ(failure, AudioImportFailure::cancelled());
  EXPECT_FALSE(AudioImportFailure(platform::MediaError{platform::MediaError::Code::noAudio, "x"})
                   .isCancelled());
}

}  // namespace
}  // namespace orvane
