#include "model/text/ui_text_library.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString libraryClose() { return pick({.en = "Close", .ko = "닫기", .ja = "閉じる", .zh = "关闭"}); }

QString librarySavedContent() {
  return pick({.en = "Saved Content", .ko = "저장 내용", .zh = "保存内容"});
}

QString savedContentModeTitle(SavedTranscriptContentMode mode) {
  switch (mode) {
    case SavedTranscriptContentMode::original:
      return pick({.en = "Original", .ko = "원문", .ja = "原文", .zh = "原文"});
    case SavedTranscriptContentMode::originalAndTranslation:
      return libraryTwoPartBadge();
    case SavedTranscriptContentMode::translation:
      return pick({.en = "Translation", .ko = "번역", .ja = "翻訳", .zh = "译文"});
  }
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

QString libraryTranslationHeading() {
  return pick({.en = "Translation", .ko = "번역", .zh = "翻译"});
}

QString librarySaveEdits() {
  return pick({.en = "Save Edits", .ko = "수정 저장", .zh = "保存修改"});
}

QString libraryPreviewReadOnly() {
  return pick({.en = "This file could not be read in full, so only its beginning is shown and it "
                     "cannot be edited here.",
               .ko = "이 파일을 끝까지 읽지 못해 앞부분만 보여 주며, 여기서는 편집할 수 없습니다.",
               .ja = "このファイルを最後まで読めなかったため、冒頭だけを表示しています。ここでは"
                     "編集できません。",
               .zh = "这个文件没能完整读取，只显示开头部分，无法在这里编辑。"});
}

}  // namespace orvane::UIText
