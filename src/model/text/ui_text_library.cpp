/*
 * Supplies the wording of the saved-transcript library: its buttons, headings, notices and the
 * names of the content modes. Each function passes its strings to pick, which chooses by language
 * when called. Some texts give no Japanese string, so what Japanese shows there is decided by pick
 * and not here. Notices about a folder or file that did not open end with its path, so the user
 * can still find it.
 */
#include "model/text/ui_text_library.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString libraryClose() { return pick({.en = "Close", .ko = "닫기", .ja = "閉じる", .zh = "关闭"}); }

// With .ja left out, the member keeps its default value; the order of the remaining members must
// still follow the declaration.
QString librarySavedContent() {
  return pick({.en = "Saved Content", .ko = "저장 내용", .zh = "保存内容"});
}

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// here when a mode is added.
QString savedContentModeTitle(SavedTranscriptContentMode mode) {
  switch (mode) {
    case SavedTranscriptContentMode::original:
      return pick({.en = "Original", .ko = "원문", .ja = "原文", .zh = "原文"});
    case SavedTranscriptContentMode::originalAndTranslation:
      // Shares the badge's wording, so the picker and the rows name this mode alike; rewording the
      // badge changes both.
      return libraryTwoPartBadge();
    case SavedTranscriptContentMode::translation:
      return pick({.en = "Translation", .ko = "번역", .ja = "翻訳", .zh = "译文"});
  }
  // Reached only for a value that is none of the enumerators, and yields an empty title.
  return {};
}

QString libraryDeleteAll() {
  return pick({.en = "Delete All", .ko = "모두 지우기", .zh = "全部删除"});
}

QString libraryDeleteTranscript() {
  return pick({.en = "Delete Transcript", .ko = "기록 삭제", .zh = "删除转写"});
}

QString libraryCancel() {
  return pick({.en = "Cancel", .ko = "취소", .ja = "キャンセル", .zh = "取消"});
}

QString libraryTwoPartBadge() {
  return pick({.en = "Original + Translation",
               .ko = "원문 + 번역",
               .ja = "原文 + 翻訳",
               .zh = "原文 + 译文"});
}

QString libraryEditSaved() {
  return pick({.en = "Edit Saved", .ko = "저장본 편집", .zh = "编辑已保存内容"});
}

QString libraryFixTyposLabel() {
  return pick({.en = "Fix typos", .ko = "오타 고치기", .ja = "誤字を直す", .zh = "修正错字"});
}

QString libraryCopy() { return pick({.en = "Copy", .ko = "복사", .ja = "コピー", .zh = "复制"}); }

QString libraryCopied() {
  return pick({.en = "Copied", .ko = "복사됨", .ja = "コピーしました", .zh = "已复制"});
}

QString libraryOriginalHeading() { return pick({.en = "Original", .ko = "원문", .zh = "原文"}); }

// The Chinese heading says 翻译 where the content mode says 译文, so replacing one function with the
// other would change what is shown.
QString libraryTranslationHeading() {
  return pick({.en = "Translation", .ko = "번역", .zh = "翻译"});
}

QString librarySaveEdits() {
  return pick({.en = "Save Edits", .ko = "수정 저장", .zh = "保存修改"});
}

// Gives both the reason and the effect: the shown text is only the beginning, and saving it as an
// edit would lose the rest.
QString libraryPreviewReadOnly() {
  return pick({.en = "This file could not be read in full, so only its beginning is shown and it "
                     "cannot be edited here.",
               .ko = "이 파일을 끝까지 읽지 못해 앞부분만 보여 주며, 여기서는 편집할 수 없습니다.",
               .ja = "このファイルを最後まで読めなかったため、冒頭だけを表示しています。ここでは"
                     "編集できません。",
               .zh = "这个文件没能完整读取，只显示开头部分，无法在这里编辑。"});
}

QString libraryEditsSaved() {
  return pick({.en = "Edits saved.",
               .ko = "수정 내용을 저장했습니다.",
               .ja = "編集を保存しました。",
               .zh = "修改已保存。"});
}

// Names the empty original as the reason, so the user does not take the missing change for a
// failed write.
QString libraryNothingToSave() {
  return pick({.en = "Nothing was saved: the original text is empty.",
               .ko = "저장하지 않았습니다. 원문이 비어 있습니다.",
               .ja = "保存していません。原文が空です。",
               .zh = "没有保存：原文是空的。"});
}

// The path comes last in each language with no punctuation after it, so it can be selected and
// copied as it stands.
QString libraryNoFileManager(const QString& folder) {
  return pick({.en = "No file manager opened the folder. It is here: " + folder,
               .ko = "폴더를 열 파일 관리자가 없습니다. 위치: " + folder,
               .ja = "フォルダを開くファイルマネージャーがありません。場所：" + folder,
               .zh = "没有文件管理器打开这个文件夹。它在这里：" + folder});
}

QString libraryNoProgramOpensFile(const QString& file) {
  return pick({.en = "No program opened the file. It is here: " + file,
               .ko = "파일을 열 프로그램이 없습니다. 위치: " + file,
               .ja = "ファイルを開くプログラムがありません。場所：" + file,
               .zh = "没有程序打开这个文件。它在这里：" + file});
}

QString libraryCopyPath() {
  return pick({.en = "Copy Path", .ko = "경로 복사", .ja = "パスをコピー", .zh = "复制路径"});
}

// Promises that stopping a session saves it, so it suits only the state in which transcripts are
// being saved.
QString savedTranscriptsEmptyWhileSaving() {
  return pick(
      {.en = "No saved transcripts yet. Each session is saved here when you stop it.",
       .ko = "아직 저장된 전사가 없습니다. 세션을 중지하면 여기에 저장됩니다.",
       .ja = "保存された文字起こしはまだありません。セッションを停止すると、ここに保存されます。",
       .zh = "还没有保存的转写。每场会话停止时会保存在这里。"});
}

}  // namespace orvane::UIText
