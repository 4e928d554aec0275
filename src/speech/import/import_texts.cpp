#include "speech/import/import_texts.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString importLanguageUnsupported(const QString& localeIdentifier) {
  return pick(
      {.en = "Speech recognition on this computer does not support " + localeIdentifier + ".",
       .ko = "이 컴퓨터의 음성 인식은 " + localeIdentifier + "을(를) 지원하지 않습니다.",
       .ja = "このコンピュータの音声認識は " + localeIdentifier + " に対応していません。",
       .zh = "这台电脑的语音识别不支持 " + localeIdentifier + "。"});
}

// Models come with system packages on Linux: nothing can be downloaded from the settings.
QString importSpeechModelMissing(const QString& localeIdentifier) {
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

QString importAudioUnreadable(const QString& fileName) {
  return pick({.en = "Cannot read the audio: " + fileName,
               .ko = "오디오를 읽을 수 없습니다: " + fileName,
               .ja = "音声を読み込めません：" + fileName,
               .zh = "无法读取音频：" + fileName});
}

QString importMediaFailed(const QString& detail) {
  return pick({.en = "The media file could not be processed: " + detail,
               .ko = "미디어 파일을 처리할 수 없습니다: " + detail,
               .ja = "メディアファイルを処理できませんでした：" + detail,
               .zh = "无法处理媒体文件：" + detail});
}

QString importTemporaryFolderFailed(const QString& detail) {
  return pick({.en = "The temporary folder for the audio could not be created: " + detail,
               .ko = "오디오용 임시 폴더를 만들 수 없습니다: " + detail,
               .ja = "音声用の一時フォルダを作成できませんでした：" + detail,
               .zh = "无法创建音频的临时文件夹：" + detail});
}

}  // namespace orvane::UIText
