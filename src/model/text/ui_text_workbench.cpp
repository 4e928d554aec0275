/*
 * Each function here returns one interface text by handing its English, Korean, Japanese and
 * Simplified Chinese wordings to pick, which supplies the result. The functions share no state and
 * don't call one another, so their order doesn't matter. Nothing is kept between calls, so a
 * caller that holds on to a returned string keeps the wording it got.
 */
#include "model/text/ui_text_workbench.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString libraryButtonLabel() {
  return pick({.en = "Library", .ko = "저장소", .ja = "ライブラリ", .zh = "资料库"});
}

QString settingsGearHelp() {
  // The shortcut is spelled out inside each wording, so a change to it has to be made in all four.
  // This is text only and binds no key.
  return pick({.en = "Settings (Ctrl+,)",
               .ko = "설정 (Ctrl+,)",
               .ja = "設定（Ctrl+,）",
               .zh = "设置（Ctrl+,）"});
}

QString settingsGearLabel() {
  return pick({.en = "Settings", .ko = "설정", .ja = "設定", .zh = "设置"});
}

QString liveEnd() { return pick({.en = "End", .ko = "종료", .ja = "終了", .zh = "结束"}); }

QString liveCaptions() {
  return pick({.en = "Captions", .ko = "자막", .ja = "字幕", .zh = "原文字幕"});
}

QString prepareCompanyLabel() {
  return pick({.en = "Company", .ko = "회사", .ja = "企業", .zh = "公司"});
}

QString prepareProfileLabel() {
  return pick({.en = "Profile", .ko = "프로필", .ja = "プロフィール", .zh = "人设"});
}

QString prepareAnswerStyleLabel() {
  return pick(
      {.en = "Answer style", .ko = "답변 템플릿", .ja = "回答テンプレート", .zh = "回答模板"});
}

QString prepareSessionLabel() {
  // The wordings aren't literal translations of each other: Korean and Japanese say "type" or
  // "kind", Chinese says "occasion".
  return pick({.en = "Session", .ko = "유형", .ja = "種類", .zh = "场合"});
}

QString prepareFullTranslationLabel() {
  return pick({.en = "Full translation", .ko = "전문 번역", .ja = "全文翻訳", .zh = "全文翻译"});
}

QString prepareEdit() { return pick({.en = "Edit", .ko = "편집", .ja = "編集", .zh = "编辑"}); }

QString prepareNewCompany() {
  return pick({.en = "New company…", .ko = "새 회사…", .ja = "企業を追加…", .zh = "新建公司…"});
}

QString prepareCustomBank() {
  return pick({.en = "Generate a custom bank with your AI…",
               .ko = "내 AI로 맞춤 질문집 만들기…",
               .ja = "AI で専用の質問集を作成…",
               .zh = "用你的 AI 生成定制题库…"});
}

// The title goes in as given, so an empty one leaves the label ending in its colon. Japanese and
// Chinese use a full-width colon with no space after it. All four strings are joined before pick
// runs.
QString prepareAnswerStyleAccessibility(const QString& title) {
  return pick({.en = "Answer style: " + title,
               .ko = "답변 템플릿: " + title,
               .ja = "回答テンプレート：" + title,
               .zh = "回答模板：" + title});
}

QString sessionKindInterview() {
  return pick({.en = "Interview", .ko = "면접", .ja = "面接", .zh = "面试"});
}

QString sessionKindBriefing() {
  return pick({.en = "Briefing", .ko = "설명회", .ja = "説明会", .zh = "说明会"});
}

// The phrase is written whole in each language because the verb comes first in English and Chinese
// but last in Korean and Japanese, so one fixed way of joining it to sessionKindInterview() would
// not fit.
QString startInterview() {
  return pick({.en = "Start interview", .ko = "면접 시작", .ja = "面接を開始", .zh = "开始面试"});
}

QString startBriefing() {
  return pick(
      {.en = "Start briefing", .ko = "설명회 시작", .ja = "説明会を開始", .zh = "开始说明会"});
}

QString noCompanyPlaceholder() {
  return pick({.en = "No company", .ko = "회사 미지정", .ja = "企業未指定", .zh = "未指定公司"});
}

QString ultraToggleTitle() {
  return pick(
      {.en = "Ultra translation", .ko = "Ultra 번역", .ja = "Ultra 翻訳", .zh = "Ultra 翻译"});
}

QString ultraToggleDetail() {
  return pick({.en = "Fastest and most responsive",
               .ko = "가장 빠르고 반응이 좋음.",
               .ja = "最速・最も反応が良い。",
               .zh = "最快、最灵敏"});
}

QString ultraUnsupported() {
  return pick({.en = "Ultra needs live on-device translation, which this computer doesn't offer.",
               .ko = "Ultra에는 기기 내 실시간 번역이 필요하지만 이 컴퓨터에서는 쓸 수 없습니다.",
               .ja = "Ultra には端末内のライブ翻訳が必要ですが、このコンピュータでは使えません。",
               .zh = "Ultra 需要本机实时翻译，这台电脑用不了。"});
}

QString workbenchPageNotReady() {
  return pick({.en = "Nothing here yet: this page comes with a later version of Orvane.",
               .ko = "아직 내용이 없습니다. 이 페이지는 Orvane의 이후 버전에서 제공됩니다.",
               .ja = "まだ何もありません。このページは Orvane の今後のバージョンで追加されます。",
               .zh = "这里还没有内容：此页面将在 Orvane 的后续版本中提供。"});
}

}  // namespace orvane::UIText
