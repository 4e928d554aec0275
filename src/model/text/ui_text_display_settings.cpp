/*
 * Supplies the labels of the display settings block. The fixed labels are selected by interface
 * language through pick, while the point size is formatted from a number and does not depend on
 * the language.
 */
#include "model/text/ui_text_display_settings.h"

#include <cmath>

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString displayFormGroupText() {
  return pick({.en = "Display form", .ko = "표시 형식", .ja = "表示形式", .zh = "显示形式"});
}

QString screenTitleText() {
  return pick({.en = "Screen", .ko = "화면", .ja = "画面", .zh = "屏幕"});
}

QString layoutTitleText() {
  return pick({.en = "Layout", .ko = "레이아웃", .ja = "レイアウト", .zh = "布局"});
}

QString editLayoutText() {
  return pick(
      {.en = "Edit layout…", .ko = "레이아웃 편집…", .ja = "レイアウトを編集…", .zh = "编辑布局…"});
}

QString textSizeTitleText() {
  return pick({.en = "Text size", .ko = "글자 크기", .ja = "文字サイズ", .zh = "字号"});
}

QString captionSentencesTitleText() {
  return pick(
      {.en = "Caption sentences", .ko = "자막 문장 수", .ja = "字幕の文数", .zh = "字幕句数"});
}

QString pointSizeValueText(double size) {
  // Halves round away from zero; the unit reads the same in every language.
  const double shown = std::isfinite(size) ? std::round(size) : 0;
  // The cast to an integer keeps a decimal part or exponent out of the text. 21.5 has been rounded
  // to 22.0 and prints as "22 pt"; NaN and infinity have become 0 and print as "0 pt".
  return QStringLiteral("%1 pt").arg(static_cast<long long>(shown));
}

}  // namespace orvane::UIText
