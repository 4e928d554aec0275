#include "model/text/ui_text_prompter.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString prompterEndSession() {
  return pick({.en = "End", .ko = "종료", .ja = "終了", .zh = "结束"});
}

QString prompterPause() {
  return pick({.en = "Pause", .ko = "일시정지", .ja = "一時停止", .zh = "暂停"});
}

QString prompterResume() {
  return pick({.en = "Resume", .ko = "재개", .ja = "再開", .zh = "继续"});
}

QString prompterDisplayForm() {
  return pick({.en = "Display", .ko = "표시 방식", .ja = "表示方法", .zh = "显示方式"});
}

QString prompterSettings() {
  return pick({.en = "Settings", .ko = "설정", .ja = "設定", .zh = "设置"});
}

QString prompterTranscriptTitle() {
  return pick({.en = "Captions", .ko = "자막", .ja = "字幕", .zh = "字幕"});
}

QString prompterTranscriptEmpty() {
  return pick({.en = "What you hear will show up here",
               .ko = "들리는 말이 여기에 표시됩니다",
               .ja = "聞こえた言葉がここに表示されます",
               .zh = "听到的话会显示在这里"});
}

QString prompterTranslationPrefix() {
  return pick({.en = "Translation: ", .ko = "번역: ", .ja = "訳文：", .zh = "译文："});
}

}  // namespace orvane::UIText
