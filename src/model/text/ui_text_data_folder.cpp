/*
 * Words the move of the data folder, from choosing a place through copying to the result or the
 * refusal, and also describes the intelligence models. Plain texts go through pick alone. Paths
 * and error descriptions are appended after pick has chosen, and file counts fill a %1 marker in
 * the chosen text. The report of a finished move is made of pieces meant to follow each other:
 * dataFolderSwitched, dataFolderKeptExisting and dataFolderTakesEffect.
 */
#include "model/text/ui_text_data_folder.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

namespace {

// The detail is a real path or the file system's own message: converting it to Traditional
// characters would name a folder that does not exist.
QString withDetail(const ui_text::Variants& lead, const QString& detail) {
  // Nothing is put between the two parts, so each lead has to bring its own colon and, in English
  // and Korean, the space after it.
  return pick(lead) + detail;
}

}  // namespace

// For "/mnt/数据" in Traditional Chinese the lead is converted while the path keeps its Simplified
// characters and still matches the folder on disk.
QString dataFolderNotWritable(const QString& path) {
  return withDetail({.en = "Can't write to this folder: ",
                     .ko = "이 폴더에 쓸 수 없습니다: ",
                     .ja = "このフォルダに書き込めません：",
                     .zh = "没法写入这个文件夹："},
                    path);
}

// Tells the user that the copy has been undone, so it fits only after the rollback has succeeded.
QString dataFolderCopyFailed(const QString& description) {
  return withDetail({.en = "Copy failed; everything was put back as it was: ",
                     .ko = "복사에 실패해 원래대로 되돌렸습니다: ",
                     .ja = "コピーに失敗したため、元に戻しました：",
                     .zh = "复制失败，已恢复原样："},
                    description);
}

QString dataFolderTitle() {
  return pick(
      {.en = "Data Folder", .ko = "데이터 폴더", .ja = "データフォルダ", .zh = "数据文件夹"});
}

QString dataFolderCustomLocation() {
  return pick({.en = "Custom location",
               .ko = "사용자 지정 위치",
               .ja = "カスタムの場所",
               .zh = "自定义位置"});
}

QString dataFolderDefaultLocation() {
  return pick({.en = "Default location", .ko = "기본 위치", .ja = "既定の場所", .zh = "默认位置"});
}

QString dataFolderCustomDetail() {
  return pick({.en = "The folder you chose",
               .ko = "직접 고른 폴더",
               .ja = "選んだフォルダ",
               .zh = "你选的文件夹"});
}

QString dataFolderDefaultDetail() {
  return pick({.en = "Orvane's application data folder",
               .ko = "Orvane 앱 데이터 폴더",
               .ja = "Orvane のアプリデータフォルダ",
               .zh = "Orvane 的应用数据目录"});
}

QString dataFolderChangeLocation() {
  return pick(
      {.en = "Change Location…", .ko = "위치 변경…", .ja = "場所を変更…", .zh = "更改位置…"});
}

QString dataFolderRestoreDefault() {
  return pick({.en = "Restore Default Location",
               .ko = "기본 위치로 되돌리기",
               .ja = "既定の場所に戻す",
               .zh = "恢复默认位置"});
}

QString dataFolderRestartNow() {
  return pick(
      {.en = "Restart Now", .ko = "지금 다시 시작", .ja = "今すぐ再起動", .zh = "立即重启"});
}

QString dataFolderCopying() {
  return pick({.en = "Copying data…",
               .ko = "데이터를 복사하는 중…",
               .ja = "データをコピーしています…",
               .zh = "正在复制数据…"});
}

QString dataFolderChooseMessage() {
  return pick(
      {.en = "Choose a folder to hold Orvane's data; the existing data will be copied there.",
       .ko = "Orvane 데이터를 둘 폴더를 고르세요. 기존 데이터가 그곳으로 복사됩니다.",
       .ja = "Orvane のデータを置くフォルダを選んでください。既存のデータはそこへコピーされます。",
       .zh = "选一个文件夹存放 Orvane 的数据；现有数据会复制过去。"});
}

QString dataFolderChooseConfirm() {
  return pick({.en = "Choose", .ko = "선택", .ja = "選択", .zh = "选择"});
}

// English chooses its noun by the count: 1 gives "Copied 1 file", while 0 and 3 give "files". The
// number goes in after pick, so each variant needs its %1; without the marker, arg would have
// nowhere to put the count. The text has no closing full stop because the next piece brings the
// punctuation.
QString dataFolderSwitched(qint64 copiedFiles) {
  return pick({.en = copiedFiles == 1 ? QStringLiteral("Switched. Copied %1 file")
                                      : QStringLiteral("Switched. Copied %1 files"),
               .ko = "전환했습니다. 파일 %1개를 복사했습니다",
               .ja = "切り替えました。%1 個のファイルをコピーしました",
               .zh = "已切换。复制了 %1 个文件"})
      .arg(copiedFiles);
}

// Opens with a semicolon or comma because it continues dataFolderSwitched. A count of 0 still
// yields a clause, "; 0 files already at the new location were left as they were".
QString dataFolderKeptExisting(qint64 keptFiles) {
  return pick(
             {.en = keptFiles == 1
                        ? QStringLiteral("; %1 file already at the new location was left as it was")
                        : QStringLiteral(
                              "; %1 files already at the new location were left as they were"),
              .ko = ", 새 위치에 이미 있던 파일 %1개는 그대로 두었습니다",
              .ja = "、新しい場所にすでにあった %1 個のファイルはそのままです",
              .zh = "，%1 个新位置里已有的文件保持原样"})
      .arg(keptFiles);
}

// Closes the sentence begun by the pieces above, hence the leading full stop or semicolon. With 3
// copied and 1 kept, English reads "Switched. Copied 3 files; 1 file already at the new location
// was left as it was. Nothing at the old location was deleted." and then the note on reopening.
QString dataFolderTakesEffect() {
  return pick({.en = ". Nothing at the old location was deleted. Takes effect after Orvane is "
                     "reopened.",
               .ko = ". 이전 위치의 파일은 삭제하지 않았습니다. Orvane을 다시 열면 적용됩니다.",
               .ja = "。古い場所のファイルは削除していません。Orvane を開き直すと反映されます。",
               .zh = "；旧位置的文件没有删除。重新打开 Orvane 后生效。"});
}

// States the order the move has to keep: copy first, switch only after full success, undo on
// failure. It also says that API keys and the cloud sign-in stay behind. A change to any of this
// has to be made in all four languages.
QString dataFolderNote() {
  return pick(
      {.en = "Changing the location first copies the existing data to the new folder and "
             "switches only when everything succeeded; a failure undoes the copy and leaves the "
             "data untouched. API keys and the cloud sign-in do not move with the data folder.",
       .ko = "위치를 바꾸면 먼저 기존 데이터를 새 폴더로 복사하고, 모두 성공해야 전환합니다. "
             "도중에 실패하면 복사를 되돌리고 원래 데이터는 건드리지 않습니다. API 키와 클라우드 "
             "로그인 정보는 데이터 폴더와 함께 옮겨지지 않습니다.",
       .ja = "場所を変更すると、まず既存のデータを新しいフォルダにコピーし、すべて成功してから"
             "切り替えます。途中で失敗した場合はコピーを取り消し、元のデータはそのままです。API "
             "キーとクラウドのログイン情報はデータフォルダと一緒には移動しません。",
       .zh = "更改位置会先把现有数据复制到新文件夹，全部成功后才切换；中途失败会撤销复制，原数据"
             "不动。API 密钥和云端登录信息不随数据文件夹移动。"});
}

QString dataFolderSameLocation() {
  return pick({.en = "The new location is the same as the current one.",
               .ko = "새 위치가 현재 위치와 같습니다.",
               .ja = "新しい場所が現在の場所と同じです。",
               .zh = "新位置和现在的位置相同。"});
}

// Covers both directions: with the data in "/data/orvane", it fits "/data/orvane/new" as well as
// "/data". The identical folder has its own message, dataFolderSameLocation.
QString dataFolderNested() {
  return pick(
      {.en = "The new location can't be inside the current data folder (or contain it).",
       .ko = "새 위치는 현재 데이터 폴더 안에 있거나 그 폴더를 포함할 수 없습니다.",
       .ja = "新しい場所は、現在のデータフォルダの中（またはそれを含む場所）にはできません。",
       .zh = "新位置不能在现在的数据文件夹里面（或反过来包含它）。"});
}

// Describes a model by what it does with speech and translation. There is no default label, so a
// compiler that warns about unhandled enumerators can point at a new model without a description.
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
    // Unlike its neighbours, this text describes a check of installed language packs and not a way
    // of captioning.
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
  // Keeps the function from ending without a value when none of the cases matches; the result is a
  // null string.
  return {};
}

}  // namespace orvane::UIText
