/*
 * Supplies the reply assistant's mode labels and its messages about missing models, unreadable
 * folders, absent captions and failed saves. The mode labels go through chineseOnly and stay
 * Chinese under every interface language; the messages go through pick and follow it. The failure
 * messages put a fixed label in front of the caller's description.
 */
#include "model/text/ui_text_reply.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::chineseOnly;
using ui_text::pick;

// Under an English interface this still gives 回复模式; under Traditional Chinese it is converted to
// 回覆模式. Code that shows the label must not expect it to follow the interface language.
QString replyModeLabel() { return chineseOnly(QStringLiteral("回复模式")); }
QString interviewModeLabel() { return chineseOnly(QStringLiteral("面接模式")); }
QString meetingModeLabel() { return chineseOnly(QStringLiteral("会议模式")); }

QString assistCallUnavailable() {
  return pick({.en = QStringLiteral("No AI model is set up for this answer yet."),
               .ko = QStringLiteral("이 답변에 쓸 AI 모델이 아직 설정되지 않았습니다."),
               .ja = QStringLiteral("この回答に使う AI モデルがまだ設定されていません。"),
               .zh = QStringLiteral("还没有可用于这个回答的 AI 模型。")});
}

QString dataFolderUnreadable() {
  // The adjacent literals join into one string with nothing between them. English and Korean
  // pieces therefore carry their own space at the break, while Japanese and Chinese pieces have
  // none; keep this when rewrapping. The text also quotes a button's label, so the two should be
  // reworded together.
  return pick(
      {.en = QStringLiteral("Your data folder cannot be read (access may not be allowed). "
                            "Click “Choose Data Folder” to use another place, or check "
                            "this folder's permissions."),
       .ko = QStringLiteral("데이터 폴더를 읽을 수 없습니다(접근 권한이 없을 수 있습니다). "
                            "「데이터 폴더 선택」을 눌러 다른 위치로 바꾸거나 이 폴더의 "
                            "권한을 확인하세요."),
       .ja = QStringLiteral("データフォルダを読み込めません（アクセス権がない可能性があります）。"
                            "「データフォルダを選択」で別の場所に変えるか、このフォルダの"
                            "権限を確認してください。"),
       .zh = QStringLiteral("读不到你的数据文件夹（可能没有访问权限）。可以点「选择数据文件夹」"
                            "换一个位置，或检查这个文件夹的权限。")});
}

// Names the order the user has to follow: start listening, wait until the other side has spoken,
// then generate.
QString noCaptionTextYet() {
  return pick({.en = QStringLiteral("No captions yet. Start listening and let the other side say "
                                    "a few sentences before generating."),
               .ko = QStringLiteral("아직 자막이 없습니다. 먼저 듣기를 시작하고 상대가 몇 마디 "
                                    "한 뒤에 생성하세요."),
               .ja = QStringLiteral("まだ字幕がありません。先に聞き取りを始めて、相手が少し"
                                    "話してから生成してください。"),
               .zh = QStringLiteral("还没有字幕内容。先开始收音，等对方说几句再生成。")});
}

QString meetingRecordSaveFailed(const QString& description) {
  // The description follows the label unchanged: "disk full" gives "Couldn't save the meeting
  // record: disk full". An empty one leaves the text ending in its colon, so callers should pass a
  // reason.
  return pick({.en = QStringLiteral("Couldn't save the meeting record: ") + description,
               .ko = QStringLiteral("회의 기록을 저장하지 못했습니다: ") + description,
               .ja = QStringLiteral("会議記録を保存できませんでした：") + description,
               .zh = QStringLiteral("会议记录保存失败：") + description});
}

// Built like the meeting record's message; the description's language is the caller's, only the
// label is translated here.
QString projectArchiveUpdateFailed(const QString& description) {
  return pick({.en = QStringLiteral("Couldn't update the project archive: ") + description,
               .ko = QStringLiteral("프로젝트 기록을 업데이트하지 못했습니다: ") + description,
               .ja = QStringLiteral("プロジェクト記録を更新できませんでした：") + description,
               .zh = QStringLiteral("项目档案更新失败：") + description});
}

QString debriefReportSaveFailed(const QString& description) {
  // The wording says that the automatic save failed, so it does not fit a save the user started.
  return pick(
      {.en = QStringLiteral("Couldn't save the debrief report automatically: ") + description,
       .ko = QStringLiteral("복기 보고서를 자동으로 저장하지 못했습니다: ") + description,
       .ja = QStringLiteral("振り返りレポートを自動保存できませんでした：") + description,
       .zh = QStringLiteral("复盘报告自动保存失败：") + description});
}

// Offers two ways on, because captions may be missing either before listening starts or while the
// interview is still going.
QString debriefHasNoLines() {
  return pick(
      {.en = QStringLiteral("No captions of this interview have been recorded yet. Start "
                            "listening first, or generate the debrief after the interview."),
       .ko = QStringLiteral("이번 면접의 자막이 아직 기록되지 않았습니다. 먼저 듣기를 시작하거나, "
                            "면접이 끝난 뒤에 복기를 만들어 주세요."),
       .ja = QStringLiteral("この面接の字幕はまだ記録されていません。先に聞き取りを始めるか、"
                            "面接が終わってから振り返りを作成してください。"),
       .zh = QStringLiteral("还没有记录到本场面试字幕。先开始收音，或结束面试后再生成复盘。")});
}

}  // namespace orvane::UIText
