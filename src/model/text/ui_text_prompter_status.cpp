/*
 * Supplies the wordings of the prompter's status row, each picked for the interface language at
 * the time of the call.
 */
#include "model/text/ui_text_prompter_status.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString prompterStatusStart() {
  return pick({.en = "Start", .ko = "시작", .ja = "開始", .zh = "开始"});
}

QString prompterStatusEnd() {
  return pick({.en = "End", .ko = "종료", .ja = "終了", .zh = "结束"});
}

// The shortcut is written out inside all four wordings, so a change of the key has to be made in
// each of them.
QString prompterStatusSettingsTooltip() {
  return pick({.en = "Settings (Ctrl+,)",
               .ko = "설정 (Ctrl+,)",
               .ja = "設定（Ctrl+,）",
               .zh = "设置（Ctrl+,）"});
}

QString prompterStatusOpenSettings() {
  return pick({.en = "Open settings", .ko = "설정 열기", .ja = "設定を開く", .zh = "打开设置"});
}

QString prompterFillCompany() {
  return pick({.en = "Fill it in", .ko = "입력하기", .ja = "入力する", .zh = "去填写"});
}

}  // namespace orvane::UIText
