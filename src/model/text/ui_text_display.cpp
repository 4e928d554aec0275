/*
 * Maps the prompter's display modes, panel modules and screen choices to the words shown for them.
 * Each function switches on its enum value and passes four wordings to pick, which selects by
 * interface language at the time of the call. The functions keep no state and look at no screen or
 * setting, so they describe a choice without telling whether it is in effect.
 */
#include "model/text/ui_text_display.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString answerDisplayModeTitle(AnswerDisplayMode mode) {
  // The switches here have no default label, which lets a compiler that warns about unhandled
  // enumerators point out a new one that has no text.
  switch (mode) {
    case AnswerDisplayMode::notch:
      return pick({.en = "Notch (top of screen)",
                   .ko = "노치(화면 상단)",
                   .ja = "ノッチ（画面上部）",
                   .zh = "顶部刘海"});
    case AnswerDisplayMode::window:
      return pick(
          {.en = "Separate window", .ko = "별도 창", .ja = "独立ウインドウ", .zh = "独立窗口"});
    case AnswerDisplayMode::captionBar:
      return pick({.en = "Subtitle bar", .ko = "자막 바", .ja = "字幕バー", .zh = "字幕条"});
  }
  // Only a value outside the handled enumerators gets here. It yields an empty string, so a caller
  // would show a blank label rather than fail.
  return {};
}

// Drops what the full title adds: "Notch (top of screen)" becomes "Notch" and "Separate window"
// becomes "Window".
QString answerDisplayModeShortTitle(AnswerDisplayMode mode) {
  switch (mode) {
    case AnswerDisplayMode::notch:
      return pick({.en = "Notch", .ko = "노치", .ja = "ノッチ", .zh = "刘海"});
    case AnswerDisplayMode::window:
      return pick({.en = "Window", .ko = "창", .ja = "ウインドウ", .zh = "窗口"});
    case AnswerDisplayMode::captionBar:
      // The same four wordings as in answerDisplayModeTitle, written out again; a change to one
      // does not reach the other.
      return pick({.en = "Subtitle bar", .ko = "자막 바", .ja = "字幕バー", .zh = "字幕条"});
  }
  return {};
}

// Uses full sentences with closing punctuation, unlike the two title functions, whose results are
// bare labels.
QString answerDisplayModeDescription(AnswerDisplayMode mode) {
  switch (mode) {
    case AnswerDisplayMode::notch:
      return pick({.en = "Right under the camera at the top of the screen — the most natural "
                         "place to look.",
                   .ko = "화면 위 카메라 바로 아래. 시선이 가장 자연스럽습니다.",
                   .ja = "画面上部のカメラのすぐ下。視線がいちばん自然です。",
                   .zh = "贴着屏幕顶部的摄像头位置，看稿时眼睛最自然。"});
    case AnswerDisplayMode::window:
      return pick({.en = "A window: drag its edges to resize and put it anywhere (bottom or "
                         "sides too); it remembers.",
                   .ko = "창. 가장자리를 끌어 크기를 바꾸고 어디든(아래나 양옆도) 둘 수 있으며 "
                         "기억합니다.",
                   .ja = "ウインドウ。端をドラッグして大きさを変え、好きな場所（下や左右も）に"
                         "置けます。位置と大きさは記憶します。",
                   .zh = "一个窗口，拖边缘改大小、拖到屏幕任何位置（也可以放到底部或两侧），"
                         "会记住。"});
    case AnswerDisplayMode::captionBar:
      return pick({.en = "A see-through strip like video subtitles: original and translation, "
                         "newest at the bottom. Drag to move, drag the edges to resize.",
                   .ko = "영상 자막 같은 반투명 바. 원문과 번역, 최신 문장이 맨 아래. 끌어서 "
                         "옮기고 가장자리로 크기를 바꿉니다.",
                   .ja = "動画の字幕のような半透明バー。原文と訳文、最新の文がいちばん下。"
                         "ドラッグで移動、端で大きさを変えられます。",
                   .zh = "像视频字幕一样的半透明条：原文和译文，最新一句在最下面。可以拖动、"
                         "拖边缘改大小。"});
  }
  return {};
}

QString prompterModuleTitle(PrompterModule module) {
  switch (module) {
    case PrompterModule::status:
      return pick({.en = "Status and elapsed time",
                   .ko = "상태와 경과 시간",
                   .ja = "状態と経過時間",
                   .zh = "状态与时长"});
    case PrompterModule::transcript:
      // The title only names the two kinds of line; which of them stands above the other is told
      // in prompterModuleHint.
      return pick({.en = "Captions (original + translation)",
                   .ko = "자막(원문 + 번역)",
                   .ja = "字幕（原文 + 翻訳）",
                   .zh = "字幕（原文 + 译文）"});
    case PrompterModule::answer:
      return pick({.en = "Suggested answer", .ko = "추천 답변", .ja = "回答案", .zh = "回答提示"});
    case PrompterModule::bankPager:
      return pick({.en = "Question bank pager",
                   .ko = "질문집 넘기기",
                   .ja = "質問集のページ送り",
                   .zh = "题库翻页"});
    case PrompterModule::tabs:
      // The Chinese wording keeps the Japanese term 逆質問, and the hint for this module does the
      // same, so the two have to be changed together.
      return pick({.en = "Questions to ask / Cheat sheet tabs",
                   .ko = "역질문 / 요약표 탭",
                   .ja = "逆質問 / 早見表 タブ",
                   .zh = "逆質問 / 速查 标签"});
    case PrompterModule::rescue:
      return pick(
          {.en = "Rescue phrases", .ko = "긴급 문구", .ja = "お助けフレーズ", .zh = "救急短句"});
  }
  return {};
}

// The global hot keys are Ctrl+Alt chords on Linux keyboards.
QString prompterModuleHint(PrompterModule module) {
  // The chords are plain text inside each wording and are not read from any key binding. A changed
  // hot key has to be edited here in all four languages.
  switch (module) {
    case PrompterModule::status:
      return pick({.en = "Red dot, timer, start / pause, settings gear",
                   .ko = "빨간 점, 타이머, 시작 / 일시정지, 설정 톱니바퀴",
                   .ja = "赤い点、タイマー、開始 / 一時停止、設定の歯車",
                   .zh = "红点、计时、开始 / 暂停、设置齿轮"});
    case PrompterModule::transcript:
      return pick({.en = "Latest lines, original above and translation below, with speaker tags",
                   .ko = "최근 몇 문장, 원문은 위·번역은 아래, 화자 표시",
                   .ja = "直近の数文、原文が上・翻訳が下、話者を表示",
                   .zh = "最近几句，原文在上、译文在下，标注对方 / 我"});
    case PrompterModule::answer:
      return pick({.en = "Answer text and key-point tags",
                   .ko = "답변 본문과 요점 태그",
                   .ja = "回答の本文と要点タグ",
                   .zh = "回答正文和要点小标签"});
    case PrompterModule::bankPager:
      // The three chords follow the order of the actions: previous and next question for the
      // brackets, D for deepening with examples.
      return pick({.en = "‹ › change question, bank menu, deepen with examples (Ctrl+Alt+[ "
                         "Ctrl+Alt+] Ctrl+Alt+D)",
                   .ko = "‹ › 질문 넘기기, 질문집 메뉴, 예시로 깊이 파기(Ctrl+Alt+[ Ctrl+Alt+] "
                         "Ctrl+Alt+D)",
                   .ja = "‹ › で質問送り、質問集メニュー、例を挙げて深掘り（Ctrl+Alt+[ Ctrl+Alt+] "
                         "Ctrl+Alt+D）",
                   .zh = "‹ › 翻题、题库菜单、深挖举例（Ctrl+Alt+[ Ctrl+Alt+] Ctrl+Alt+D）"});
    case PrompterModule::tabs:
      // "Ctrl+Alt+1 2 3" is short for three chords with the same modifiers, one for each of the
      // three views named before it.
      return pick({.en = "Switch Answer / Questions to ask / Cheat sheet (Ctrl+Alt+1 2 3)",
                   .ko = "답변 / 역질문 / 요약표 전환(Ctrl+Alt+1 2 3)",
                   .ja = "回答 / 逆質問 / 早見表 の切り替え（Ctrl+Alt+1 2 3）",
                   .zh = "回答 / 逆質問 / 速查 切换（Ctrl+Alt+1 2 3）"});
    case PrompterModule::rescue:
      // The four phrase names are written out in the hint, so adding or renaming a phrase
      // elsewhere does not update it. The phrases shown on a click are Japanese whatever the
      // interface language is, and each wording says so.
      return pick({.en = "Didn't catch that, 3 sec to think, Check the question, Another angle; "
                         "click one to show the Japanese",
                   .ko = "잘 못 들음, 3초 정리, 의도 확인, 다른 각도로: 누르면 일본어 문장이 "
                         "나옵니다",
                   .ja = "聞き取れない、3秒整理、意図の確認、角度を変える。押すと日本語が出ます",
                   .zh = "没听清、整理3秒、确认意图、换个角度，点一下出日语"});
  }
  return {};
}

// Gives the name of a choice, not of a screen, so the result is the same whatever screens are
// connected.
QString displayScreenChoiceTitle(DisplayScreenChoice choice) {
  switch (choice) {
    case DisplayScreenChoice::followMouse:
      return pick({.en = "Follow the screen with the mouse",
                   .ko = "마우스가 있는 화면 따라가기",
                   .ja = "マウスのある画面に追従",
                   .zh = "跟随鼠标所在屏幕"});
    case DisplayScreenChoice::main:
      return pick({.en = "Main screen", .ko = "주 화면", .ja = "メイン画面", .zh = "主屏幕"});
    case DisplayScreenChoice::notched:
      // The brackets tell the user about the fallback to the main screen; this function only words
      // it and does not decide it.
      return pick({.en = "Screen with a notch (else the main screen)",
                   .ko = "노치가 있는 화면(없으면 주 화면)",
                   .ja = "ノッチのある画面（なければメイン画面）",
                   .zh = "有刘海的屏幕（没有则主屏幕）"});
  }
  return {};
}

}  // namespace orvane::UIText
