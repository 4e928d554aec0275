/*
 * Supplies the session's short status words and its toast for a saved transcript. The language is
 * chosen at the call, so a string already handed out keeps its old wording after a language
 * change.
 */
#include "model/text/ui_text_session.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString ready() { return pick({.en = "Ready", .ko = "준비됨", .ja = "準備完了", .zh = "就绪"}); }

QString stopped() {
  return pick({.en = "Stopped", .ko = "중지됨", .ja = "停止中", .zh = "已停止"});
}

QString paused() {
  return pick({.en = "Paused", .ko = "일시정지됨", .ja = "一時停止中", .zh = "已暂停"});
}

QString transcriptSaved() {
  return pick({.en = "Transcript saved",
               .ko = "기록이 저장되었습니다",
               .ja = std::nullopt,
               .zh = "转写已保存"});
}

}  // namespace orvane::UIText
