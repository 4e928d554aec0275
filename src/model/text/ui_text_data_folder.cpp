#include "model/text/ui_text_data_folder.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

namespace {

// The detail is a real path or the file system's own message: converting it to Traditional
// characters would name a folder that does not exist.
QString withDetail(const ui_text::Variants& lead, const QString& detail) {
  return pick(lead) + detail;
}

}  // namespace

QString dataFolderNotWritable(const QString& path) {
  return withDetail({.en = "Can't write to this folder: ",
                     .ko = "이 폴더에 쓸 수 없습니다: ",
                     .ja = "このフォルダに書き込めません：",
                     .zh = "没法写入这个文件夹："},
                    path);
}

QString dataFolderCopyFailed(const QString& description) {
  return withDetail({.en = "Copy failed; everything was put back as it was: ",
                     .ko = "복사에 실패해 원래대로 되돌렸습니다: ",
                     .ja = "コピーに失敗したため、元に戻しました：",
                     .zh = "复制失败，已恢复原样："},
                    description);
}

QString dataFolderSameLocation() {
  return pick({.en = "The new location is the same as the current one.",
               .ko = "새 위치가 현재 위치와 같습니다.",
               .ja = "新しい場所が現在の場所と同じです。",
               .zh = "新位置和现在的位置相同。"});
}

QString dataFolderNested() {
  return pick(
      {.en = "The new location can't be inside the current data folder (or contain it).",
       .ko = "새 위치는 현재 데이터 폴더 안에 있거나 그 폴더를 포함할 수 없습니다.",
       .ja = "新しい場所は、現在のデータフォルダの中（またはそれを含む場所）にはできません。",
       .zh = "新位置不能在现在的数据文件夹里面（或反过来包含它）。"});
}

QString intelligenceModelDetail(IntelligenceModel model) {
  switch (model) {
    case IntelligenceModel::onDeviceTranslation:
      return pick({.en = "Live transcription with the on-device speech recognizer, then "
                         "on-device translation of the selected language pair.",
                   .ko = "기기 내 음성 인식기로 실시간 전사한 뒤 선택한 언어쌍을 기기 내 번역으로 "
                         "번역합니다.",
                   .ja = "端末内の音声認識でリアルタイム文字起こしを行い、選択した言語ペアを端末内"
                         "翻訳で翻訳します。",
                   .zh = "使用本机语音识别实时转写，然后用本机翻译翻译所选语言对。"});
    case IntelligenceModel::onDeviceLanguagePack:
      return pick({.en = "Checks the installed on-device translation language packs for the "
                         "selected source and target languages.",
                   .ko = "선택한 원문/번역 언어쌍의 기기 내 번역 언어팩 설치 상태를 확인합니다.",
                   .ja = "選択した原文/翻訳言語ペアの端末内翻訳言語パックのインストール状態を確認"
                         "します。",
                   .zh = "检查所选原文/译文语言对的本机翻译语言包安装状态。"});
    case IntelligenceModel::transcriptionOnly:
      return pick({.en = "Uses only the on-device speech recognizer for source-language "
                         "captions, without translation.",
                   .ko = "번역 없이 기기 내 음성 인식기만 사용해 원문 자막을 기록합니다.",
                   .ja = "翻訳を使わず、端末内の音声認識だけで原文字幕を記録します。",
                   .zh = "不使用翻译，仅用本机语音识别记录原文字幕。"});
  }
  return {};
}

}  // namespace orvane::UIText
