/*
 * Supplies the labels for running a capture, choosing languages and voice, and moving between the
 * review and the pages opened over it. Each text goes through pick, which answers in the interface
 * language. A variant set to std::nullopt is left out on purpose, and the English word is shown in
 * its place. Only debriefPageTitle depends on an argument.
 */
#include "model/text/ui_text_console.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString consoleStart() { return pick({.en = "Start", .ko = "시작", .ja = "開始", .zh = "开始"}); }

QString consoleCancel() {
  return pick({.en = "Cancel", .ko = "취소", .ja = "キャンセル", .zh = "取消"});
}

QString consoleStop() { return pick({.en = "Stop", .ko = "중지", .ja = "停止", .zh = "停止"}); }

// Japanese has no variant of its own, so pick falls back to "Listening". Filling it in would
// change what Japanese users see.
QString consoleListening() {
  return pick({.en = "Listening", .ko = "듣는 중", .ja = std::nullopt, .zh = "正在聆听"});
}

QString consolePause() {
  return pick({.en = "Pause", .ko = "일시정지", .ja = "一時停止", .zh = "暂停"});
}

QString consoleResume() { return pick({.en = "Resume", .ko = "재개", .ja = "再開", .zh = "继续"}); }

QString moreControls() {
  return pick(
      {.en = "More Controls", .ko = "더보기", .ja = "その他のコントロール", .zh = "更多控制"});
}

QString systemDefaultDevice() {
  return pick(
      {.en = "System Default", .ko = "시스템 기본값", .ja = "システム標準", .zh = "系统默认"});
}

QString languagePairLabel() {
  return pick({.en = "Language Pair", .ko = "언어 조합", .ja = "言語ペア", .zh = "语言组合"});
}

// English pairs "From" with "To", while the other languages name the original and the translation.
// Change this text and targetPickerTitle together so that they still read as a pair.
QString sourcePickerTitle() {
  return pick({.en = "From", .ko = "원문", .ja = "原文", .zh = "原文"});
}

QString targetPickerTitle() { return pick({.en = "To", .ko = "번역", .ja = "翻訳", .zh = "译文"}); }

QString swapLanguages() {
  return pick(
      {.en = "Swap Languages", .ko = "언어 바꾸기", .ja = "言語を入れ替え", .zh = "交换语言"});
}

// Korean, Japanese and Chinese use the same word as sourcePickerTitle, but English says "Original"
// here and "From" there, so one function cannot serve both.
QString originalOutput() {
  return pick({.en = "Original", .ko = "원문", .ja = "原文", .zh = "原文"});
}

QString voiceOutput() {
  return pick({.en = "Voice Output", .ko = "음성 출력", .ja = "音声出力", .zh = "语音输出"});
}

QString voiceValue() { return pick({.en = "Voice", .ko = "음성", .ja = "音声", .zh = "语音"}); }

QString voiceOn() { return pick({.en = "ON", .ko = "켜짐", .ja = std::nullopt, .zh = "开启"}); }

QString voiceOff() { return pick({.en = "OFF", .ko = "꺼짐", .ja = std::nullopt, .zh = "关闭"}); }

QString volumeLabel() { return pick({.en = "Volume", .ko = "음량", .ja = "音量", .zh = "音量"}); }

QString languagesSection() {
  return pick({.en = "Languages", .ko = "언어", .ja = "言語", .zh = "语言"});
}

QString outputSection() { return pick({.en = "Output", .ko = "출력", .ja = "出力", .zh = "输出"}); }

QString translationSettingsLabel() {
  return pick(
      {.en = "Translation Settings", .ko = "번역 설정", .ja = "翻訳設定", .zh = "翻译设置"});
}

QString reviewTitle() {
  return pick({.en = "Review", .ko = "복기", .ja = "振り返り", .zh = "复盘"});
}

QString earlierReviews() {
  return pick(
      {.en = "Earlier reviews", .ko = "이전 복기", .ja = "過去の振り返り", .zh = "以前的复盘"});
}

QString debriefSectionsLabel() {
  return pick(
      {.en = "Review sections", .ko = "복기 구역", .ja = "振り返りの区分", .zh = "复盘分区"});
}

// Every case returns, so none falls through. Without a default label, a compiler that warns about
// unhandled enumerators can point at a page added without a title.
QString debriefPageTitle(DebriefPage page) {
  switch (page) {
    case DebriefPage::questions:
      return pick({.en = "By question", .ko = "질문별", .ja = "設問別", .zh = "逐题"});
    case DebriefPage::missingDrafts:
      return pick({.en = "New question drafts",
                   .ko = "새 질문 초안",
                   .ja = "新しい質問の下書き",
                   .zh = "新题草稿"});
    case DebriefPage::followUps:
      return pick({.en = "Follow-ups", .ko = "후속 조치", .ja = "フォローアップ", .zh = "跟进"});
  }
  // Reached only by a value that matches no case; the caller then gets a null string, which shows
  // as an empty title.
  return {};
}

QString bankSheetTitle() {
  return pick({.en = "Question bank", .ko = "질문집", .ja = "質問集", .zh = "题库"});
}

QString personaSheetTitle() {
  return pick({.en = "Persona", .ko = "페르소나", .ja = "ペルソナ", .zh = "人设"});
}

QString captionsSheetTitle() {
  return pick({.en = "Live captions", .ko = "실시간 자막", .ja = "ライブ字幕", .zh = "实时字幕"});
}

}  // namespace orvane::UIText
