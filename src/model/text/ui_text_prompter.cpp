/*
 * Words the prompter's session controls, captions, answer hints and briefing notes. Fixed labels
 * go straight to pick, which chooses by the current interface language. Texts that carry a
 * question, caution, mode title or company splice it into the variants first, and pick then
 * returns one finished sentence. The two briefing notes also come in a form that takes the
 * language as an argument; the shorter form reads the current language and passes it on.
 */
#include "model/text/ui_text_prompter.h"

#include "core/speaker.h"
#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString prompterEndSession() {
  return pick(
      {.en = "End this session", .ko = "이번 세션 종료", .ja = "この回を終了", .zh = "结束这一场"});
}

QString prompterPause() {
  return pick({.en = "Pause", .ko = "일시정지", .ja = "一時停止", .zh = "暂停"});
}

QString prompterResume() {
  return pick({.en = "Resume", .ko = "재개", .ja = "再開", .zh = "继续"});
}

QString prompterDisplayForm() {
  return pick({.en = "Display form", .ko = "표시 방식", .ja = "表示方法", .zh = "显示方式"});
}

QString prompterSettings() {
  return pick({.en = "Settings…", .ko = "설정…", .ja = "設定…", .zh = "设置…"});
}

QString prompterTranscriptTitle() {
  return pick({.en = "Captions", .ko = "자막", .ja = "字幕", .zh = "字幕"});
}

QString prompterTranscriptEmpty() {
  return pick({.en = "What you hear will show up here",
               .ko = "들리는 말이 여기에 표시됩니다",
               .ja = "聞こえた言葉がここに表示されます",
               .zh = "听到的话会显示在这里"});
}

// The English and Korean prefixes end in a space, while the Japanese and Chinese ones end in a
// full-width colon that needs none. A caller can append the translation directly without adding a
// space.
QString prompterTranslationPrefix() {
  return pick({.en = "Translation: ", .ko = "번역: ", .ja = "訳文：", .zh = "译文："});
}

QString prompterSpeakerChip(const QString& label) {
  // The label is recognised by comparing it with what speakerLabel gives for the two known
  // speakers, not with text typed here, so a change to those labels does not break the match. The
  // comparison is exact.
  if (label == orvane::speakerLabel(Speaker::other)) {
    return pick({.en = "Them", .ko = "상대", .ja = "相手", .zh = "对方"});
  }
  if (label == orvane::speakerLabel(Speaker::me)) {
    return pick({.en = "Me", .ko = "나", .ja = "自分", .zh = "我"});
  }
  // A label that belongs to neither known speaker is shown as it came, without translation.
  return label;
}

}  // namespace orvane::UIText

namespace orvane::UIText {

using ui_text::number;
using ui_text::pick;

QString prompterAnswerTitle() {
  return pick({.en = "Answer", .ko = "답변 힌트", .ja = "回答のヒント", .zh = "回答提示"});
}

// Like prompterNoBankMatch but with a second part announcing directions; the first part is worded
// the same in English and Chinese, so edits should cover both functions.
QString prompterNoBankMatchDirections() {
  return pick({.en = "Not in the bank · directions",
               .ko = "질문 은행에 없음 · 답변 방향",
               .ja = "問題集にない質問 · 回答の方向",
               .zh = "题库里没有这题 · 回答方向"});
}

QString prompterReplyOptions() {
  return pick({.en = "Reply options", .ko = "답장 방안", .ja = "返答案", .zh = "回复方案"});
}

QString prompterNoBankMatch() {
  return pick({.en = "Not in the bank",
               .ko = "질문 은행에 없는 질문",
               .ja = "問題集にない質問",
               .zh = "题库里没有这题"});
}

QString prompterGenerateDirections() {
  return pick({.en = "Suggest directions",
               .ko = "답변 방향 만들기",
               .ja = "回答の方向を作る",
               .zh = "生成回答方向"});
}

QString prompterGenerateAnswer() {
  return pick({.en = "Write an answer", .ko = "답변 만들기", .ja = "回答を作る", .zh = "生成回答"});
}

QString prompterThinking() {
  return pick({.en = "Thinking…", .ko = "생각 중…", .ja = "考え中…", .zh = "思考中…"});
}

QString prompterWaitingForQuestion() {
  return pick({.en = "Waiting for the interviewer's question…",
               .ko = "면접관의 질문을 기다리는 중…",
               .ja = "面接官の質問を待っています…",
               .zh = "等面试官提问…"});
}

// The sentence is built around the titles, so they must already be in the interface language. The
// Chinese variant names 面接模式 itself, so interviewModeTitle has an effect only in English, Korean
// and Japanese.
QString prompterWrongModeHint(const QString& modeTitle, const QString& interviewModeTitle) {
  return pick({.en = "Now in " + modeTitle + ". Switch to " + interviewModeTitle +
                     " to catch questions on its own.",
               .ko = "지금은 " + modeTitle + "입니다. " + interviewModeTitle +
                     "로 바꿔야 질문을 자동으로 알아봅니다.",
               .ja = "いまは" + modeTitle + "です。" + interviewModeTitle +
                     "に切り替えると質問を自動で聞き取ります。",
               .zh = "现在是" + modeTitle + "。切到面接模式才会自动识别问题。"});
}

QString prompterPreparedAnswer() {
  return pick({.en = "Prepared answer", .ko = "준비한 답변", .ja = "準備稿", .zh = "准备稿"});
}

// Repeats the prompterPreparedAnswer wording with a progress note in brackets, so a change to that
// title belongs here too.
QString prompterPreparedAnswerRewriting() {
  return pick({.en = "Prepared answer (rewriting…)",
               .ko = "준비한 답변(다듬는 중…)",
               .ja = "準備稿（書き直し中…）",
               .zh = "准备稿（改写中…）"});
}

// The cautions are placed after the warning as one ready string; several of them must be joined
// before the call.
QString prompterUnconfirmed(const QString& cautions) {
  return pick({.en = "※ Unconfirmed, don't state as fact: " + cautions,
               .ko = "※ 확인 안 됨, 사실처럼 말하지 마세요: " + cautions,
               .ja = "※ 未確認、事実として話さないこと：" + cautions,
               .zh = "※ 未确认，别当事实说：" + cautions});
}

// The full-width slash is the same in all languages, so this does not go through pick.
QString prompterCautionSeparator() { return QString::fromUtf8("／"); }

QString prompterNextQuestion(const QString& question) {
  return pick({.en = "Next: " + question,
               .ko = "다음 질문: " + question,
               .ja = "次の質問：" + question,
               .zh = "下一题：" + question});
}

QString prompterSwitchToQueued() {
  return pick({.en = "Switch", .ko = "전환", .ja = "切り替え", .zh = "切换"});
}

QString prompterClickToCopy() {
  return pick(
      {.en = "Click to copy", .ko = "클릭하면 복사", .ja = "クリックでコピー", .zh = "点一下复制"});
}

// The confirmation that answers prompterClickToCopy: one invites the click, the other reports that
// it worked.
QString prompterCopied() {
  return pick({.en = "Copied", .ko = "복사됨", .ja = "コピーしました", .zh = "已复制"});
}

QString prompterBriefingTitle() {
  return pick({.en = "Briefing", .ko = "설명회", .ja = "説明会", .zh = "说明会"});
}

QString prompterBriefingNote(const QString& company, int notedPoints) {
  return prompterBriefingNote(currentAppLanguage(), company, notedPoints);
}

QString prompterBriefingNote(AppLanguage language, const QString& company, int notedPoints) {
  const QString count = number(notedPoints);
  const bool named = !company.isEmpty();
  // Zero or a negative count falls back to the sentence about minutes, so the note does not report
  // zero points.
  const bool counted = notedPoints >= 1;
  return pick(
      language,
      {
          .en =
              (named ? company + " briefing in progress" : QStringLiteral("Briefing in progress")) +
              ": recording and organising only, no answers. " +
              (counted ? count + (notedPoints == 1 ? " point noted." : " points noted.")
                       : QStringLiteral("Minutes come when it ends.")),
          .ko = (named ? company + " 설명회 진행 중" : QStringLiteral("설명회 진행 중")) +
                ": 기록하고 정리만 하며 답변은 내지 않습니다. " +
                (counted ? "요점 " + count + "개를 기록했습니다."
                         : QStringLiteral("끝나면 요약을 만듭니다.")),
          .ja = (named ? company + " 説明会の最中" : QStringLiteral("説明会の最中")) +
                "：記録と整理だけで、回答は出しません。" +
                (counted ? "要点を " + count + " 件記録しました。"
                         : QStringLiteral("終わったら議事録を作ります。")),
          .zh = (named ? company + " 说明会进行中" : QStringLiteral("说明会进行中")) +
                "：只记录并整理，不出回答。" +
                (counted ? "已记下 " + count + " 个要点。" : QStringLiteral("结束后生成纪要。")),
      });
}

QString prompterBriefingNextNote(const QString& company) {
  // Only supplies the current language; the wording lives in the overload below, so both forms
  // stay the same.
  return prompterBriefingNextNote(currentAppLanguage(), company);
}

QString prompterBriefingNextNote(AppLanguage language, const QString& company) {
  const bool named = !company.isEmpty();
  return pick(
      language,
      {
          .en = (named ? "Next: " + company + " briefing." : QStringLiteral("Next: a briefing.")) +
                " It is recorded and organised only, with no answers.",
          .ko = (named ? "다음: " + company + " 설명회." : QStringLiteral("다음: 설명회.")) +
                " 기록하고 정리만 하며 답변은 내지 않습니다.",
          .ja = (named ? "次は " + company + " 説明会" : QStringLiteral("次は説明会")) +
                "：記録と整理だけで、回答は出しません。",
          .zh = (named ? "下一场：" + company + " 说明会。" : QStringLiteral("下一场：说明会。")) +
                "只记录并整理，不出回答。",
      });
}

}  // namespace orvane::UIText
