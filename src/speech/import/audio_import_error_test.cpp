/*
 * Checks the exact sentences that import errors and failures give in each interface language, and
 * when two of them count as equal. The describe helper sets a language and asks an error for its
 * text, and tables pair language tags or media codes with the expected wording. Traditional
 * Chinese is mostly checked by converting the simplified text that the same test has just
 * compared. The later tests wrap errors of other layers in AudioImportFailure and check the
 * sentence put around them, which details reach the user, and that a cancelled media operation
 * becomes a cancellation.
 */
#include "speech/import/audio_import_error.h"

#include <gtest/gtest.h>

#include "model/text/traditional_chinese.h"
#include "speech/import/audio_import_failure.h"
#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using test::UiLanguage;

// A template because AudioImportError and AudioImportFailure are separate types that share only
// the name of localizedDescription.
template <class Error>
QString describe(const char* tag, const Error& error) {
  // Must be a named local: it lives until the returned text has been built, while an unnamed
  // temporary would be gone before the next statement.
  UiLanguage language(tag);
  return error.localizedDescription();
}

// One language's expected sentences, complete with the payloads "ja-JP" and "Talk 1.m4a" that the
// test below puts in.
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
    // The tag is printed on failure, since the loop runs the same three checks for each language
    // and the line number alone would not tell which one broke.
    EXPECT_EQ(describe(texts.tag, unsupported), QString::fromUtf8(texts.unsupported)) << texts.tag;
    EXPECT_EQ(describe(texts.tag, missing), QString::fromUtf8(texts.missing)) << texts.tag;
    EXPECT_EQ(describe(texts.tag, unreadable), QString::fromUtf8(texts.unreadable)) << texts.tag;
  }
}

TEST(AudioImportErrorTest, TraditionalChineseConvertsTheWholeTextWithItsPayload) {
  // The file name itself holds simplified characters. A Latin name such as "Talk 1.m4a" would look
  // the same before and after conversion and could not show that the payload is converted too.
  const AudioImportError unreadable = AudioImportError::unreadable("音频.m4a");
  const QString simplified = describe("zh-CN", unreadable);
  EXPECT_EQ(simplified, "无法读取音频：音频.m4a");
  const QString traditional = describe("zh-TW", unreadable);
  // Conversion runs over the finished sentence, so 音频 becomes 音訊 both in the wording and in the
  // file name, as the literal below spells out.
  EXPECT_EQ(traditional, convertToTraditionalChinese(simplified));
  EXPECT_EQ(traditional, "無法讀取音訊：音訊.m4a");
  // A tag with a script and another region also selects the traditional text.
  EXPECT_EQ(describe("zh-Hant-HK", AudioImportError::unsupportedLanguage("ja-JP")),
            "這台電腦的語音辨識不支援 ja-JP。");
}

TEST(AudioImportErrorTest, EqualWhenCaseAndValueAreEqual) {
  EXPECT_EQ(AudioImportError::unreadable("a"), AudioImportError::unreadable("a"));
  EXPECT_NE(AudioImportError::unreadable("a"), AudioImportError::unreadable("b"));
  // The values match here, so only the kind can make the two differ.
  EXPECT_NE(AudioImportError::assetsMissing("a"), AudioImportError::unsupportedLanguage("a"));
}

TEST(AudioImportFailureTest, DescribesEveryKindOfFailure) {
  // Stays in force to the end of the test, so the checks below call localizedDescription directly
  // instead of going through describe.
  UiLanguage english("en-US");
  EXPECT_EQ(AudioImportFailure(AudioImportError::unreadable("x.mp3")).localizedDescription(),
            "Cannot read the audio: x.mp3");
  // SpeechError supplies its whole sentence, with no import wording around it.
  EXPECT_EQ(AudioImportFailure(SpeechError::notAuthorized).localizedDescription(),
            "Speech recognition permission was not granted.");
  // The second field, the detail with its path, stays out of the text. The third, the system
  // message, follows the translated reason in parentheses.
  EXPECT_EQ(AudioImportFailure(platform::MediaError{platform::MediaError::Code::writeFailed,
                                                    "/tmp/x: No space left on device",
                                                    "No space left on device"})
                .localizedDescription(),
            "The media file could not be processed: the audio file could not be written (No "
            "space left on device)");
  // The detail "decoder broke" must not show; the reason comes from the code alone.
  EXPECT_EQ(AudioImportFailure(
                platform::SpeechPlatformError{
                    platform::SpeechPlatformError::Code::analysisFailed, "decoder broke", {}})
                .localizedDescription(),
            "Speech recognition failed: the recogniser could not process the audio");
  // A file error is always worded as a failure to create the temporary folder, followed by the
  // path and the system's text for the error number: EACCES gives "Permission denied".
  EXPECT_EQ(
      AudioImportFailure(
          files::FileError{files::FileError::Kind::writeFailed, EACCES, "/tmp/orvane-import-X", {}})
          .localizedDescription(),
      "The temporary folder for the audio could not be created: /tmp/orvane-import-X: "
      "Permission denied");
  EXPECT_EQ(AudioImportFailure::cancelled().localizedDescription(),
            "Speech recognition was cancelled.");
}

// The media library's failures as the back-end reports them, with its English diagnostic, and
// the reason each interface language gives after its frame.
struct MediaReasonCase {
  platform::MediaError::Code code;
  // Goes into the error's detail. It differs from the expected reason in each row, so a diagnostic
  // that leaked into the text would fail the comparison.
  const char* diagnostic;
  const char* en;
  const char* ko;
  const char* ja;
  const char* zh;
};

using MediaCode = platform::MediaError::Code;
// The code cancelled has no row because AudioImportFailure turns it into a cancellation, which has
// no media reason to show.
const MediaReasonCase kMediaReasons[] = {
    {MediaCode::unreadable, "/m/talk.m4a: not a file", "the file cannot be opened or read",
     "파일을 열거나 읽을 수 없습니다", "ファイルを開けないか、読み込めません",
     "无法打开或读取文件"},
    {MediaCode::invalidData, "/m/talk.m4a: its audio cannot be decoded here",
     "it is not a media file this computer can read",
     "이 컴퓨터에서 읽을 수 있는 미디어 파일이 아닙니다",
     "このコンピュータで読めるメディアファイルではありません", "不是这台电脑能读取的媒体文件"},
    {MediaCode::noAudio, "/m/talk.m4a: the file has no audio track", "the file has no audio track",
     "파일에 오디오 트랙이 없습니다", "ファイルに音声トラックがありません", "文件里没有音轨"},
    {MediaCode::encodingFailed, "no AAC encoder is available", "the audio could not be encoded",
     "오디오를 인코딩할 수 없습니다", "音声をエンコードできませんでした", "无法编码音频"},
    {MediaCode::writeFailed, "out of memory", "the audio file could not be written",
     "오디오 파일을 쓸 수 없습니다", "音声ファイルを書き込めませんでした", "无法写入音频文件"},
};

TEST(AudioImportFailureTest, EveryMediaReasonReadsInTheInterfaceLanguage) {
  for (const MediaReasonCase& c : kMediaReasons) {
    // No systemMessage is given, so the sentence must end right after the reason, without
    // parentheses.
    const AudioImportFailure failure(
        platform::MediaError{.code = c.code, .detail = QString::fromUtf8(c.diagnostic)});
    EXPECT_EQ(describe("en-US", failure),
              "The media file could not be processed: " + QString::fromUtf8(c.en));
    EXPECT_EQ(describe("ko-KR", failure),
              QString::fromUtf8("미디어 파일을 처리할 수 없습니다: ") + QString::fromUtf8(c.ko));
    EXPECT_EQ(
        describe("ja-JP", failure),
        QString::fromUtf8("メディアファイルを処理できませんでした：") + QString::fromUtf8(c.ja));
    // Kept in a variable because it serves twice: it is compared with the table first, then
    // converted to give the expected zh-TW text, for which the table has no column.
    const QString simplified = describe("zh-CN", failure);
    EXPECT_EQ(simplified, QString::fromUtf8("无法处理媒体文件：") + QString::fromUtf8(c.zh));
    EXPECT_EQ(describe("zh-TW", failure), convertToTraditionalChinese(simplified));
  }
}

// The library's own words stay as it gives them, after the translated reason.
TEST(AudioImportFailureTest, TheLibrarysOwnWordsFollowTheReason) {
  // The library's words stand both at the end of detail and in systemMessage. The expected text
  // holds them once, which shows that only systemMessage is appended.
  const AudioImportFailure failure(platform::MediaError{
      .code = MediaCode::invalidData,
      .detail = "/m/talk.m4a: not readable as media: Invalid data found when processing input",
      .systemMessage = "Invalid data found when processing input"});
  EXPECT_EQ(describe("ja-JP", failure),
            QString::fromUtf8(
                "メディアファイルを処理できませんでした：このコンピュータで読めるメディアファイル"
                "ではありません (Invalid data found when processing input)"));
}

// A recogniser's failure met while a file is imported reads as the live one does.
TEST(AudioImportFailureTest, ARecogniserFailureCarriesNoEnglishReason) {
  const AudioImportFailure failure(
      platform::SpeechPlatformError{.code = platform::SpeechPlatformError::Code::modelLoadFailed,
                                    .detail = "pocketsphinx could not load the model for ja-JP",
                                    .package = {}});
  // Neither the name pocketsphinx nor the locale from detail appears; the code modelLoadFailed
  // alone picks the Korean reason.
  EXPECT_EQ(
      describe("ko-KR", failure),
      QString::fromUtf8("음성 인식에 실패했습니다: 이 언어의 음성 모델을 불러올 수 없습니다"));
}

TEST(AudioImportFailureTest, ACancelledMediaOperationIsACancellation) {
  const AudioImportFailure failure(
      platform::MediaError{platform::MediaError::Code::cancelled, "stopped"});
  EXPECT_TRUE(failure.isCancelled());
  // Equality with a plain cancellation shows that the media error, with its detail "stopped", is
  // not kept.
  EXPECT_EQ(failure, AudioImportFailure::cancelled());
  // The counter-case: another media code must stay a failure, or real errors would pass for a
  // cancelled import.
  EXPECT_FALSE(AudioImportFailure(platform::MediaError{platform::MediaError::Code::noAudio, "x"})
                   .isCancelled());
}

}  // namespace
}  // namespace orvane
