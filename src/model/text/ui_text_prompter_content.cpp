/*
 * Supplies the wordings of the prompter's content view and of the question and answer card. Each
 * function hands its four wordings to pick at every call and keeps nothing, so the result follows
 * the interface language of that moment. The translation functions join the caller's text to a
 * label before pick runs.
 */
#include "model/text/ui_text_prompter_content.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString prompterEmptyLayout() {
  return pick({.en = "No modules are turned on (Settings → Layout)",
               .ko = "켜진 모듈이 없습니다 (설정 → 레이아웃)",
               .ja = "オンのモジュールがありません（設定 → レイアウト）",
               .zh = "没有打开任何模块（设置 → 布局）"});
}

QString prompterCardQuestionChip() {
  return pick({.en = "Q", .ko = "질문", .ja = "問", .zh = "问"});
}

QString prompterCardAnswerChip() { return pick({.en = "A", .ko = "답", .ja = "答", .zh = "答"}); }

// Converted as a whole for Traditional Chinese, translation included.
QString prompterCardQuestionTranslation(const QString& translation) {
  // The translation is appended unchecked: an empty one leaves the bare label "Question
  // translation: ". Japanese and Chinese use a full-width colon, which takes no space after it.
  return pick({.en = "Question translation: " + translation,
               .ko = "질문 번역: " + translation,
               .ja = "質問の訳：" + translation,
               .zh = "问题译文：" + translation});
}

QString prompterCardAnswerTranslation(const QString& translation) {
  return pick({.en = "Answer translation: " + translation,
               .ko = "답변 번역: " + translation,
               .ja = "回答の訳：" + translation,
               .zh = "回答译文：" + translation});
}

}  // namespace orvane::UIText
