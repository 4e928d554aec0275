/*
 * Builds the messages of media import in English, Korean, Japanese and Chinese. Each text joins
 * the caller's value into all four versions and returns what pick gives back for them. A media
 * failure takes two steps: importMediaFailureReason turns the error into a short phrase through
 * mediaReason, and importMediaFailed puts such a phrase into a full message. The functions keep no
 * state of their own.
 */
#include "speech/import/import_texts.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

// The identifier is inserted as it stands, for example "en-US", not as a language name. The Korean
// text writes the particle as 을(를) because the right form depends on the final sound of whatever
// is inserted.
QString importLanguageUnsupported(const QString& localeIdentifier) {
  return pick(
      {.en = "Speech recognition on this computer does not support " + localeIdentifier + ".",
       .ko = "이 컴퓨터의 음성 인식은 " + localeIdentifier + "을(를) 지원하지 않습니다.",
       .ja = "このコンピュータの音声認識は " + localeIdentifier + " に対応していません。",
       .zh = "这台电脑的语音识别不支持 " + localeIdentifier + "。"});
}

// Models come with system packages on Linux: nothing can be downloaded from the settings.
QString importSpeechModelMissing(const QString& localeIdentifier) {
  // The identifier opens the Korean and Japanese sentences but stands in the middle of the English
  // and Chinese ones, so each language joins its own pieces and no prefix can be shared.
  return pick(
      {.en = "The on-device speech recognition model for " + localeIdentifier +
             " is not installed. Install it with the system's package manager, then try again.",
       .ko = localeIdentifier +
             "의 온디바이스 음성 인식 모델이 설치되어 있지 않습니다. 시스템 패키지 관리자로 "
             "설치한 뒤 다시 시도해 주세요.",
       .ja = localeIdentifier +
             " のオンデバイス音声認識モデルがインストールされていません。システムのパッケージ"
             "マネージャでインストールしてから、もう一度お試しください。",
       .zh = "还没有安装 " + localeIdentifier +
             " 的本机语音识别模型。请先用系统的软件包管理器安装后重试。"});
}

// The Japanese and Chinese texts use a full-width colon with no space after it, the other two a
// plain colon and a space. The texts that end in a reason or detail follow the same rule.
QString importAudioUnreadable(const QString& fileName) {
  return pick({.en = "Cannot read the audio: " + fileName,
               .ko = "오디오를 읽을 수 없습니다: " + fileName,
               .ja = "音声を読み込めません：" + fileName,
               .zh = "无法读取音频：" + fileName});
}

QString importMediaFailed(const QString& reason) {
  return pick({.en = "The media file could not be processed: " + reason,
               .ko = "미디어 파일을 처리할 수 없습니다: " + reason,
               .ja = "メディアファイルを処理できませんでした：" + reason,
               .zh = "无法处理媒体文件：" + reason});
}

namespace {

// Returns phrases, not sentences: no capital at the start and no full stop, because
// importMediaFailed places them after a colon. A new phrase has to keep that form in all four
// languages.
QString mediaReason(platform::MediaError::Code code) {
  using Code = platform::MediaError::Code;
  // There is no default label, so a compiler that warns about unhandled enumerators can point out
  // a code added later. A value that matches no case leaves the switch and gives an empty string.
  switch (code) {
    case Code::unreadable:
      return pick({.en = "the file cannot be opened or read",
                   .ko = "파일을 열거나 읽을 수 없습니다",
                   .ja = "ファイルを開けないか、読み込めません",
                   .zh = "无法打开或读取文件"});
    // Differs from unreadable in that the content is at fault, not the access to the file.
    case Code::invalidData:
      return pick({.en = "it is not a media file this computer can read",
                   .ko = "이 컴퓨터에서 읽을 수 있는 미디어 파일이 아닙니다",
                   .ja = "このコンピュータで読めるメディアファイルではありません",
                   .zh = "不是这台电脑能读取的媒体文件"});
    case Code::noAudio:
      return pick({.en = "the file has no audio track",
                   .ko = "파일에 오디오 트랙이 없습니다",
                   .ja = "ファイルに音声トラックがありません",
                   .zh = "文件里没有音轨"});
    case Code::encodingFailed:
      return pick({.en = "the audio could not be encoded",
                   .ko = "오디오를 인코딩할 수 없습니다",
                   .ja = "音声をエンコードできませんでした",
                   .zh = "无法编码音频"});
    case Code::writeFailed:
      return pick({.en = "the audio file could not be written",
                   .ko = "오디오 파일을 쓸 수 없습니다",
                   .ja = "音声ファイルを書き込めませんでした",
                   .zh = "无法写入音频文件"});
    case Code::cancelled:
      return pick({.en = "the work was cancelled",
                   .ko = "작업이 취소되었습니다",
                   .ja = "処理がキャンセルされました",
                   .zh = "操作已取消"});
  }
  return {};
}

}  // namespace

// With code noAudio and the system message "x", the English result is "the file has no audio track
// (x)". The part in brackets is not translated, so it may be in another language than the phrase
// before it.
QString importMediaFailureReason(const platform::MediaError& error) {
  const QString reason = mediaReason(error.code);
  // Without this return an empty system message would leave a bare " ()" after the phrase.
  if (error.systemMessage.isEmpty()) return reason;
  return reason + QStringLiteral(" (") + error.systemMessage + u')';
}

QString importTemporaryFolderFailed(const QString& detail) {
  return pick({.en = "The temporary folder for the audio could not be created: " + detail,
               .ko = "오디오용 임시 폴더를 만들 수 없습니다: " + detail,
               .ja = "音声用の一時フォルダを作成できませんでした：" + detail,
               .zh = "无法创建音频的临时文件夹：" + detail});
}

}  // namespace orvane::UIText
