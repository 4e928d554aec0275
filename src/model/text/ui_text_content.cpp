/*
 * Gives the buttons of the start-failure card and the library sheet their wording, choosing the
 * language at each call; the trailing "…" in chooseLanguages tells that a further choice follows.
 */
#include "model/text/ui_text_content.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString retryStart() {
  return pick({.en = "Retry", .ko = "다시 시도", .ja = "再試行", .zh = "重试"});
}

QString chooseLanguages() {
  return pick(
      {.en = "Choose languages…", .ko = "언어 선택…", .ja = "言語を選択…", .zh = "选择语言…"});
}

QString openSoundSettings() {
  return pick({.en = "Open Sound Settings",
               .ko = "사운드 설정 열기",
               .ja = "サウンド設定を開く",
               .zh = "打开声音设置"});
}

QString closeLibrary() { return pick({.en = "Done", .ko = "완료", .ja = "完了", .zh = "完成"}); }

}  // namespace orvane::UIText
