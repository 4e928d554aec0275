/*
 * Gives the caption board its column titles and button texts, each picked from four versions by
 * the interface language at the moment of the call.
 */
#include "model/text/ui_text_board.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString captionSourceTitle() {
  // The Japanese titles of both columns are deliberately English words, and the board test expects
  // them so.
  return pick({.en = "Original", .ko = "원문", .ja = "Original", .zh = "原文"});
}

QString captionTranslationTitle() {
  return pick({.en = "Translation", .ko = "번역", .ja = "Translation", .zh = "翻译"});
}

QString copiedConfirmation() {
  return pick({.en = "Copied", .ko = "복사됨", .ja = "コピーしました", .zh = "已复制"});
}

QString copyAction() { return pick({.en = "Copy", .ko = "복사", .ja = "コピー", .zh = "复制"}); }

QString startListening() {
  return pick(
      {.en = "Start Listening", .ko = "듣기 시작", .ja = "リスニングを開始", .zh = "开始聆听"});
}

QString cancelStart() {
  return pick({.en = "Cancel", .ko = "취소", .ja = "キャンセル", .zh = "取消"});
}

}  // namespace orvane::UIText
