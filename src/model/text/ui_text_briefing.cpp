#include "model/text/ui_text_briefing.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString standardMinutesTitle() {
  return pick(
      {.en = "Standard minutes", .ko = "표준 회의록", .ja = "標準議事録", .zh = "标准纪要"});
}

QString deepMinutesTitle() {
  return pick({.en = "In-depth", .ko = "심층판", .ja = "詳細版", .zh = "深度版"});
}

}  // namespace orvane::UIText
