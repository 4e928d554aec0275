/*
 * Supplies the wording of the layout editor and its preview in English, Korean, Japanese and
 * Chinese. Each function builds a set with one string per language and hands it to pick, which
 * returns the one to show, so the result reflects the language at the time of the call and a
 * caller that keeps it must ask again after a switch. Most texts are constant; the line count, the
 * order line and the preview name insert a value, which is prepared once and shared by all the
 * languages. Traditional Chinese is given no wording of its own here.
 */
#include "model/text/ui_text_layout_editor.h"

#include "model/text/ui_text_display.h"
#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

// The members are named in the order .en, .ko, .ja, .zh throughout, since C++ requires designated
// initializers to follow the order of declaration.
QString layoutEditorFormLabel() {
  return pick(
      {.en = "Which one to edit", .ko = "편집할 형식", .ja = "編集する形式", .zh = "编辑哪一种"});
}

// A screen reader speaks this without the surrounding layout, so it says in full what the short
// visible label leaves to context.
QString layoutEditorFormAccessibleName() {
  return pick({.en = "Which display form's layout to edit",
               .ko = "어떤 표시 형식의 레이아웃을 편집할지",
               .ja = "どの表示形式のレイアウトを編集するか",
               .zh = "编辑哪一种显示形式的布局"});
}

QString layoutEditorModulesTitle() {
  return pick({.en = "Modules (drag to reorder)",
               .ko = "모듈(끌어서 순서 변경)",
               .ja = "モジュール（ドラッグで並べ替え）",
               .zh = "模块（拖动调顺序）"});
}

// The global hot keys are Ctrl+Alt chords on Linux keyboards.
QString layoutEditorModulesHint() {
  // Adjacent literals are joined with nothing between them. English and Korean pieces that break
  // between words therefore end in a space, while Japanese and Chinese run on without one. The
  // chords are spelled the same in each language, so a changed hot key has to be edited in all
  // four.
  return pick(
      {.en = "Question bank pager, tabs and rescue phrases start off and work in the notch and the "
             "window; the usual hot keys (Ctrl+Alt+[ ] change question, Ctrl+Alt+1 2 3 switch "
             "tabs, Ctrl+Alt+D deepen) still work.",
       .ko = "질문집 넘기기, 탭, 긴급 문구는 기본으로 꺼져 있고 노치와 창에서 쓸 수 있습니다. 기존 "
             "단축키(Ctrl+Alt+[ ] 질문 넘기기, Ctrl+Alt+1 2 3 탭 전환, Ctrl+Alt+D 깊이 파기)는 "
             "그대로 "
             "동작합니다.",
       .ja = "質問集のページ送り・タブ・お助けフレーズは初期設定でオフ、ノッチとウインドウで使えま"
             "す。"
             "従来のショートカット（Ctrl+Alt+[ ] 質問送り、Ctrl+Alt+1 2 3 タブ切り替え、Ctrl+Alt+D "
             "深掘り）はそのまま使えます。",
       .zh = "题库翻页、标签、救急短句默认关闭，在刘海和窗口里能用；原有快捷键（Ctrl+Alt+[ ] 翻题、"
             "Ctrl+Alt+1 2 3 切标签、Ctrl+Alt+D 深挖）照常有效。"});
}

// Uses the same name for the bar as the mode's title, "Subtitle bar" in English, so a renaming has
// to reach both places.
QString layoutEditorCaptionBarOnlyHint() {
  return pick({.en = "The subtitle bar shows only captions and answers",
               .ko = "자막 바에는 자막과 답변만 나옵니다",
               .ja = "字幕バーには字幕と回答だけが出ます",
               .zh = "字幕条只显示字幕和回答"});
}

QString layoutEditorFontSize() {
  return pick({.en = "Font size", .ko = "글자 크기", .ja = "文字サイズ", .zh = "字号"});
}

// The Korean, Japanese and Chinese labels speak of a number of sentences, which matches the unit
// that layoutEditorLineCount puts after the number.
QString layoutEditorCaptionLines() {
  return pick({.en = "Captions", .ko = "자막 문장", .ja = "字幕の文数", .zh = "字幕句数"});
}

QString layoutEditorPanelWidth() {
  return pick({.en = "Width", .ko = "패널 너비", .ja = "パネル幅", .zh = "面板宽度"});
}

QString layoutEditorAutoFit() {
  return pick({.en = "Auto-fit", .ko = "자동 맞춤", .ja = "自動調整", .zh = "自适应"});
}

QString layoutEditorMaxHeight() {
  return pick({.en = "Max height", .ko = "최대 높이", .ja = "最大の高さ", .zh = "最大高度"});
}

QString layoutEditorPanelHeight() {
  return pick({.en = "Height", .ko = "패널 높이", .ja = "パネルの高さ", .zh = "面板高度"});
}

QString layoutEditorOpacity() {
  return pick({.en = "Background", .ko = "배경 투명도", .ja = "背景の透明度", .zh = "背景透明度"});
}

// Only English changes with the count: 1 gives "1 line", while 0 and 3 give "0 lines" and "3
// lines". The others append a fixed unit, as in "3 句".
QString layoutEditorLineCount(int lines) {
  const QString n = ui_text::number(lines);
  return pick({.en = n + (lines == 1 ? " line" : " lines"),
               .ko = n + " 문장",
               .ja = n + " 文",
               .zh = n + " 句"});
}

QString layoutEditorAutoFitDetail() {
  return pick({.en = "The height (and the width when needed) follows the content and shrinks "
                     "when there is little",
               .ko = "높이(필요하면 너비도)가 내용에 맞춰지고 내용이 적으면 줄어듭니다",
               .ja = "高さ（必要なら幅も）が内容に合わせて変わり、内容が少ないと縮みます",
               .zh = "高度（必要时宽度）跟着内容走，内容少时收缩"});
}

// The percentage is of the usable height, not the full screen, and the text says so because the
// two differ when a panel or dock takes space.
QString layoutEditorMaxHeightNote() {
  return pick({.en = "Share of the screen's usable height; more content scrolls inside the panel.",
               .ko = "화면에서 쓸 수 있는 높이에 대한 비율입니다. 내용이 더 많으면 패널 안에서 "
                     "스크롤됩니다.",
               .ja = "画面の使える高さに対する割合です。内容がそれ以上あるとパネル内でスクロールし"
                     "ます。",
               .zh = "占屏幕可用高度的比例；内容再多就在面板里滚动。"});
}

QString layoutEditorWindowNote() {
  return pick({.en = "Set the size and position right on the screen: drag the edges to resize, "
                     "drag to move; it is remembered.",
               .ko = "크기와 위치는 화면에서 바로 조절합니다. 가장자리를 끌어 크기, 끌어서 위치를 "
                     "바꾸면 기억합니다.",
               .ja = "大きさと位置は画面上で直接変えます。端をドラッグで大きさ、ドラッグで位置を"
                     "変えると記憶されます。",
               .zh = "大小和位置直接在屏幕上拖：拖边缘改大小，拖动换位置，会记住。"});
}

QString layoutEditorReset() {
  return pick(
      {.en = "Restore defaults", .ko = "기본값으로", .ja = "初期設定に戻す", .zh = "恢复默认"});
}

QString layoutEditorSavedNote() {
  return pick({.en = "Changes are saved at once",
               .ko = "변경 사항은 바로 저장됩니다",
               .ja = "変更はすぐに保存されます",
               .zh = "修改会立即保存"});
}

QString layoutEditorLivePreview() {
  return pick({.en = "Live preview",
               .ko = "실시간 미리보기",
               .ja = "リアルタイムプレビュー",
               .zh = "实时预览"});
}

QString layoutEditorSampleLabel() {
  return pick({.en = "Sample answer", .ko = "예시 답변", .ja = "回答の例", .zh = "示例回答"});
}

QString layoutEditorSampleAccessibleName() {
  return pick({.en = "Length of the sample answer in the preview",
               .ko = "미리보기용 예시 답변의 길이",
               .ja = "プレビュー用の回答例の長さ",
               .zh = "预览用的示例回答长度"});
}

QString layoutEditorShortSample() {
  return pick({.en = "Short answer", .ko = "짧은 답변", .ja = "短い回答", .zh = "短回答"});
}

QString layoutEditorLongSample() {
  return pick({.en = "Long answer", .ko = "긴 답변", .ja = "長い回答", .zh = "长回答"});
}

// Joins the titles in the order given, without sorting or translating them, so the caller must
// pass them already worded in the interface language.
QString layoutEditorOrderLine(const QStringList& moduleTitles) {
  // An empty list gets a sentence of its own; otherwise the line would end right after "Order: ".
  if (moduleTitles.isEmpty()) {
    return pick({.en = "No module is turned on",
                 .ko = "켜진 모듈이 없습니다",
                 .ja = "オンのモジュールがありません",
                 .zh = "没有打开任何模块"});
  }
  // The arrow goes only between titles: A, B and C give "A → B → C", and a single title stands
  // alone.
  const QString order = moduleTitles.join(QStringLiteral(" → "));
  // English and Korean put an ASCII colon and a space before the list, Japanese and Chinese a
  // full-width colon with no space.
  return pick({.en = "Order: " + order,
               .ko = "현재 순서: " + order,
               .ja = "現在の順序：" + order,
               .zh = "当前顺序：" + order});
}

// Builds on the mode's long title, so the notch is announced as "Layout preview: Notch (top of
// screen)". The title is looked up in the same call as the phrase around it, which keeps both in
// one language.
QString layoutPreviewAccessibleName(AnswerDisplayMode mode) {
  const QString title = answerDisplayModeTitle(mode);
  return pick({.en = "Layout preview: " + title,
               .ko = "레이아웃 미리보기: " + title,
               .ja = "レイアウトのプレビュー：" + title,
               .zh = "布局预览：" + title});
}

}  // namespace orvane::UIText
