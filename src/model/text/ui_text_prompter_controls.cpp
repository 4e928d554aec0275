/*
 * Supplies the wordings of the prompter's control bar, bank pager, tab contents and rescue
 * phrases. Each function passes its wordings to pick and returns the one for the interface
 * language in force at that call; no text is kept between calls. Only the bank count takes an
 * argument, and it is formatted before the language is chosen.
 */
#include "model/text/ui_text_prompter_controls.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString prompterDragToMove() {
  return pick(
      {.en = "Drag to move", .ko = "끌어서 이동", .ja = "ドラッグで移動", .zh = "拖动移动"});
}

QString prompterPagerPrevious() {
  return pick({.en = "Previous question", .ko = "이전 질문", .ja = "前の質問", .zh = "上一题"});
}

QString prompterPagerNext() {
  return pick({.en = "Next question", .ko = "다음 질문", .ja = "次の質問", .zh = "下一题"});
}

QString prompterChooseFromBank() {
  return pick({.en = "Choose a question from the bank",
               .ko = "질문 은행에서 질문 고르기",
               .ja = "質問集から選ぶ",
               .zh = "从题库里选一题"});
}

QString prompterDeepen() {
  return pick({.en = "Deepen with examples",
               .ko = "사례로 더 깊게",
               .ja = "具体例で深掘り",
               .zh = "深挖举例"});
}

QString prompterRecentQuestions() {
  return pick({.en = "Recent questions this session",
               .ko = "이번 세션의 최근 질문",
               .ja = "この回の最近の質問",
               .zh = "本场最近提问"});
}

// For a bank without entries; the brackets tell the user the two ways to fill it, choosing a
// company or refreshing. A bank that merely lacks reverse questions has its own text below.
QString prompterEmptyBank() {
  return pick({.en = "The question bank is empty (choose a company in the panel / refresh)",
               .ko = "질문 은행이 비어 있습니다(패널에서 회사 선택 / 새로 고침)",
               .ja = "質問集が空です（パネルで会社を選ぶ / 更新）",
               .zh = "题库是空的（在面板里选公司 / 刷新）"});
}

QString prompterBankCount(int entries) {
  // Shared by the Korean, Japanese and Chinese wordings, which put a fixed counter word straight
  // after the number. With 10 entries the Chinese text is "题库 · 10 题".
  const QString n = ui_text::number(entries);
  // English goes through count instead, because its noun changes with the number; 0 takes the
  // plural and gives "Bank · 0 questions".
  return pick({.en = "Bank · " + ui_text::count(entries, "question", "questions"),
               .ko = "질문 은행 · " + n + "문항",
               .ja = "質問集 · " + n + "問",
               .zh = "题库 · " + n + " 题"});
}

QString prompterNoReverseQuestions() {
  return pick({.en = "No reverse questions in the bank yet",
               .ko = "질문 은행에 역질문이 아직 없습니다",
               .ja = "質問集に逆質問はまだありません",
               .zh = "题库暂无逆質問"});
}

QString prompterNoCheatSheet() {
  return pick({.en = "No company quick facts yet",
               .ko = "회사 요약 자료가 아직 없습니다",
               .ja = "会社の早見情報はまだありません",
               .zh = "暂无公司速查资料"});
}

QString prompterCheatHighlights() {
  return pick({.en = "Highlights", .ko = "회사 강점", .ja = "会社の魅力", .zh = "公司亮点"});
}

QString prompterCheatBusiness() {
  return pick({.en = "Core business", .ko = "핵심 사업", .ja = "主要事業", .zh = "核心业务"});
}

QString prompterCheatCautions() {
  return pick({.en = "To confirm", .ko = "확인 필요", .ja = "要確認", .zh = "需确认"});
}

QString prompterRescuePhrases() {
  return pick(
      {.en = "Rescue phrases", .ko = "위기 대응 문장", .ja = "お助けフレーズ", .zh = "救急短句"});
}

// A screen reader speaks this, so it names the action and what it closes.
QString prompterCloseRescuePhrase() {
  return pick({.en = "Close the rescue phrase",
               .ko = "위기 대응 문장 닫기",
               .ja = "お助けフレーズを閉じる",
               .zh = "关闭救急短句"});
}

}  // namespace orvane::UIText
