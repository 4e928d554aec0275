/*
 * Gives the texts of the app's menus, tray item and refused briefing start in four languages. Each
 * function hands a full set of wordings to pick, which returns the one for the current app
 * language. Nothing is kept between calls, so a menu built earlier shows its old language until
 * its text is asked for again. The Chinese wording is written in Simplified characters; for a
 * Traditional Chinese interface it is converted, so no separate wording is stored here.
 */
#include "model/text/ui_text_app.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString settingsMenuItem() {
  return pick({.en = "Settings…", .ko = "설정…", .ja = "設定…", .zh = "设置…"});
}

QString toggleNotchPanelMenuItem() {
  return pick({.en = "Expand / Collapse Notch Panel",
               .ko = "노치 패널 펼치기 / 접기",
               .ja = "ノッチパネルを開く / 閉じる",
               .zh = "展开 / 收起刘海面板"});
}

QString captureMenuTitle() {
  return pick({.en = "Capture", .ko = "캡처", .ja = "キャプチャ", .zh = "捕获"});
}

QString startCaptureMenuItem() {
  return pick({.en = "Start", .ko = "시작", .ja = "開始", .zh = "开始"});
}

QString stopCaptureMenuItem() {
  return pick({.en = "Stop", .ko = "중지", .ja = "停止", .zh = "停止"});
}

QString cancelCaptureMenuItem() {
  return pick({.en = "Cancel", .ko = "취소", .ja = "キャンセル", .zh = "取消"});
}

QString pauseCaptureMenuItem() {
  return pick({.en = "Pause", .ko = "일시정지", .ja = "一時停止", .zh = "暂停"});
}

QString resumeCaptureMenuItem() {
  return pick({.en = "Resume", .ko = "재개", .ja = "再開", .zh = "继续"});
}

QString captionsMenuTitle() {
  return pick({.en = "Captions", .ko = "자막", .ja = "字幕", .zh = "字幕"});
}

QString openSettingsMenuItem() {
  return pick({.en = "Open Settings", .ko = "설정 열기", .ja = "設定を開く", .zh = "打开设置"});
}

QString interviewPrompterMenuTitle() {
  return pick({.en = "Interview Prompter",
               .ko = "면접 프롬프터",
               .ja = "面接プロンプター",
               .zh = "面接提词"});
}

QString openInterviewPageMenuItem() {
  return pick({.en = "Open Interview Page",
               .ko = "면접 페이지 열기",
               .ja = "面接ページを開く",
               .zh = "打开面试页"});
}

// formTitle is inserted as given and not translated here, so the caller supplies it in the
// interface language. Chinese and Japanese use full-width brackets and no space before them, which
// is why the brackets belong to each wording.
QString toggleAnswersMenuItem(const QString& formTitle) {
  return pick({.en = "Show / Hide Prompts (" + formTitle + ")",
               .ko = "프롬프트 표시 / 숨기기 (" + formTitle + ")",
               .ja = "プロンプトを表示 / 隠す（" + formTitle + "）",
               .zh = "显示 / 收起提词（" + formTitle + "）"});
}

QString answerDisplayFormPickerTitle() {
  return pick({.en = "Display Form", .ko = "표시 형식", .ja = "表示形式", .zh = "显示形式"});
}

QString quitMenuItem() {
  return pick(
      {.en = "Quit Orvane", .ko = "Orvane 종료", .ja = "Orvane を終了", .zh = "退出 Orvane"});
}

// Uses the same wordings as captionsMenuTitle but is a text of its own, so the idle tray title can
// change without renaming the menu.
QString trayIdleTitle() {
  return pick({.en = "Captions", .ko = "자막", .ja = "字幕", .zh = "字幕"});
}

QString trayRunningTitle() {
  return pick({.en = "Live", .ko = "기록 중", .ja = "Live", .zh = "实时"});
}

QString trayPausedTitle() {
  return pick({.en = "Paused", .ko = "일시정지", .ja = "Paused", .zh = "已暂停"});
}

QString briefingNeedsCompanyMessage() {
  return pick({.en = "The briefing needs the company name first: fill it in on the Prepare page, "
                     "then start.",
               .ko = "설명회는 먼저 회사명을 입력해야 합니다. 「준비」 페이지에서 입력한 뒤 "
                     "시작하세요.",
               .ja = "説明会には先に会社名が必要です。「準備」ページで入力してから始めてください。",
               .zh = "说明会需要先填公司名：请在「准备」页填写后再开始。"});
}

}  // namespace orvane::UIText
