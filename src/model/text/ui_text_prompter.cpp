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

QString prompterSampleTranslation(int index) {
  if (index == 0) {
    return pick({.en = "Thank you for coming in today.",
                 .ko = "오늘 와 주셔서 감사합니다.",
                 .ja = "今日は来てくれてありがとうございます。",
                 .zh = "感谢您今天过来。"});
  }
  return pick({.en = "To start, could you briefly introduce yourself?",
               .ko = "먼저 간단히 자기소개를 부탁드립니다.",
               .ja = "まず、簡単に自己紹介をしてもらえますか。",
               .zh = "首先，请您简单地做一下自我介绍。"});
}

}  // namespace orvane::UIText
