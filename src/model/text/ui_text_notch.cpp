/*
 * Returns the wording of the notch pill, the notch answer panel and the menu-bar popover in the
 * language the interface is set to. Each function hands its English, Korean, Japanese and
 * Simplified Chinese wordings to pick, which chooses by the current interface language at the
 * moment of the call. A string that a caller has stored therefore keeps its old language until the
 * function is called again. Traditional Chinese has no entry here; it is converted from the .zh
 * wording.
 */
#include "model/text/ui_text_notch.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

// For zh-TW the .zh text is converted: 点一下展开 comes out as 點一下展開.
QString notchPillTooltip() {
  return pick({.en = "Click to expand",
               .ko = "클릭하여 펼치기",
               .ja = "クリックで展開",
               .zh = "点一下展开"});
}

QString notchPillHint() {
  return pick({.en = "Expands the panel",
               .ko = "패널을 펼칩니다",
               .ja = "パネルを展開します",
               .zh = "展开面板"});
}

QString notchCollapseTooltip() {
  return pick(
      {.en = "Collapse (Esc)", .ko = "접기 (Esc)", .ja = "折りたたむ（Esc）", .zh = "收起（Esc）"});
}

QString notchCollapseLabel() {
  return pick(
      {.en = "Collapse panel", .ko = "패널 접기", .ja = "パネルを折りたたむ", .zh = "收起面板"});
}

// The shortcut is typed into all four variants, so a changed key binding means editing each of
// them here and in notchAnswerPillHelp.
QString notchAnswerBandHelp() {
  return pick({.en = "Click to expand / collapse · Ctrl+Alt+N",
               .ko = "클릭하여 펼치기 / 접기 · Ctrl+Alt+N",
               .ja = "クリックで展開 / 折りたたみ · Ctrl+Alt+N",
               .zh = "点一下展开 / 收起 · Ctrl+Alt+N"});
}

// Unlike the band's help, a click is described as expanding only, while the shortcut is described
// as working both ways.
QString notchAnswerPillHelp() {
  return pick({.en = "Click to expand · Ctrl+Alt+N expands / collapses",
               .ko = "클릭하여 펼치기 · Ctrl+Alt+N 펼치기 / 접기",
               .ja = "クリックで展開 · Ctrl+Alt+N で展開 / 折りたたみ",
               .zh = "点一下展开 · Ctrl+Alt+N 展开 / 收起"});
}

// Names the shortcut that brings the prompter back, so closing it does not leave the user without
// a way to return.
QString notchAnswerCloseHelp() {
  return pick({.en = "Close the notch prompter (Ctrl+Shift+A opens it again)",
               .ko = "노치 프롬프터 닫기 (Ctrl+Shift+A로 다시 열기)",
               .ja = "ノッチのプロンプターを閉じる（Ctrl+Shift+A で再表示）",
               .zh = "关闭刘海提词（Ctrl+Shift+A 再打开）"});
}

QString notchAnswerAudioStalled() {
  return pick({.en = "Audio cut out", .ko = "오디오 끊김", .ja = "音声途切れ", .zh = "收音断流"});
}

QString notchAnswerRecording() {
  return pick({.en = "Recording", .ko = "녹음 중", .ja = "録音中", .zh = "录制中"});
}

QString notchAnswerPaused() {
  return pick({.en = "Paused", .ko = "일시정지됨", .ja = "一時停止中", .zh = "已暂停"});
}

QString notchAnswerNotRecording() {
  return pick({.en = "Not recording", .ko = "녹음 안 함", .ja = "未録音", .zh = "未录制"});
}

QString menuBarStart() { return pick({.en = "Start", .ko = "시작", .ja = "開始", .zh = "开始"}); }

QString menuBarCancel() {
  return pick({.en = "Cancel", .ko = "취소", .ja = "キャンセル", .zh = "取消"});
}

QString menuBarStop() { return pick({.en = "Stop", .ko = "중지", .ja = "停止", .zh = "停止"}); }

QString menuBarFinishing() {
  return pick({.en = "Finishing…", .ko = "마무리 중…", .ja = "終了処理中…", .zh = "正在结束…"});
}

QString menuBarReady() {
  return pick({.en = "Ready", .ko = "준비됨", .ja = "準備完了", .zh = "就绪"});
}

// Japanese keeps the English word, while Korean says 기록 중, so the equal .en and .ja entries are
// not a gap to fill.
QString menuBarLive() { return pick({.en = "Live", .ko = "기록 중", .ja = "Live", .zh = "实时"}); }

QString menuBarPaused() {
  return pick({.en = "Paused", .ko = "일시정지됨", .ja = "一時停止中", .zh = "已暂停"});
}

QString menuBarResume() { return pick({.en = "Resume", .ko = "재개", .ja = "再開", .zh = "继续"}); }

QString menuBarPause() {
  return pick({.en = "Pause", .ko = "일시정지", .ja = "一時停止", .zh = "暂停"});
}

QString menuBarSettings() {
  return pick({.en = "Settings", .ko = "설정", .ja = "設定", .zh = "设置"});
}

QString menuBarOpenSettings() {
  return pick({.en = "Open Settings", .ko = "설정 열기", .ja = "設定を開く", .zh = "打开设置"});
}

QString menuBarQuitChip() {
  return pick(
      {.en = "Quit Orvane", .ko = "Orvane 종료", .ja = "Orvane を終了", .zh = "退出 Orvane"});
}

// Differs from menuBarQuitChip only in Japanese, which has no space after Orvane here; the tests
// pin both spellings, so the two cannot be merged as they stand.
QString menuBarQuitHelp() {
  return pick(
      {.en = "Quit Orvane", .ko = "Orvane 종료", .ja = "Orvaneを終了", .zh = "退出 Orvane"});
}

QString menuBarOpenPanel() {
  return pick(
      {.en = "Open Orvane", .ko = "Orvane 열기", .ja = "Orvane を開く", .zh = "打开 Orvane"});
}

}  // namespace orvane::UIText
