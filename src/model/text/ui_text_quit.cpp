/*
 * Supplies the wordings for quitting: the confirmation with its detail and two buttons, the quit
 * button's title and tooltip, and the hint that the application keeps running. Each text is chosen
 * through pick when called. The tooltip is built from the title, while the hint quotes that title
 * by hand.
 */
#include "model/text/ui_text_quit.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString quitConfirmationMessage() {
  return pick({.en = "This session is still running. End it and quit?",
               .ko = "이번 세션이 아직 진행 중입니다. 종료하고 나갈까요?",
               .ja = "この回はまだ進行中です。終了して閉じますか？",
               .zh = "这一场还在进行，结束并退出吗？"});
}

// The caller passes whether saving is on, and the text only reports it. With saving off the
// wording speaks of the transcript alone and says nothing about notes.
QString quitConfirmationDetail(bool savesTranscript) {
  if (savesTranscript) {
    return pick({.en = "The transcript and notes are saved first.",
                 .ko = "받아쓰기와 기록을 저장한 뒤 종료합니다.",
                 .ja = "文字起こしと記録を保存してから終了します。",
                 .zh = "会先保存转写和记录，再退出。"});
  }
  return pick({.en = "Transcript saving is off: the session ends without saving its transcript.",
               .ko = "받아쓰기 저장이 꺼져 있어 받아쓰기를 저장하지 않고 종료합니다.",
               .ja = "文字起こしの保存がオフのため、文字起こしを保存せずに終了します。",
               .zh = "转写保存已关闭：这一场结束时不会保存转写。"});
}

QString endAndQuitButtonTitle() {
  return pick(
      {.en = "End and quit", .ko = "종료하고 나가기", .ja = "終了して閉じる", .zh = "结束并退出"});
}

QString keepGoingButtonTitle() {
  return pick({.en = "Keep going", .ko = "계속하기", .ja = "続ける", .zh = "继续这一场"});
}

QString quitOrvaneTitle() {
  return pick(
      {.en = "Quit Orvane", .ko = "Orvane 종료", .ja = "Orvane を終了", .zh = "退出 Orvane"});
}

// Reuses the title, so the two cannot drift apart. The full-width parentheses are the same in
// every language: English gives "Quit Orvane（Ctrl+Q）".
QString quitOrvaneToolTip() { return quitOrvaneTitle() + QString::fromUtf8("（Ctrl+Q）"); }

// Quotes the quit button's title word for word in each language. When quitOrvaneTitle changes, the
// quoted part here must change with it, or the hint names a button the user cannot find.
QString stillInMenuBarHintText() {
  return pick({.en = "Orvane keeps running at the top of the screen. To quit completely, choose "
                     "“Quit Orvane”.",
               .ko = "Orvane는 화면 위쪽에서 계속 실행됩니다. 완전히 종료하려면 “Orvane 종료”를 "
                     "누르세요.",
               .ja = "Orvane は画面の上部で動き続けています。完全に終了するには「Orvane を終了」を"
                     "押してください。",
               .zh = "Orvane 仍在屏幕顶部运行。要完全退出，请点「退出 Orvane」。"});
}

}  // namespace orvane::UIText
