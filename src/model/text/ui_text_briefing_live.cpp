/*
 * Words the live briefing view, the review after it ends, the record card with its export actions,
 * and the headings and lines of the minutes. The functions hold no state and do not decide what
 * applies: the caller chooses the function, and pick chooses among its four languages. Arguments
 * are joined into all four variants before that choice, so an argument has to be valid whichever
 * language is shown. Only recordSummaryLine and minutesNameCheckLine change shape with their
 * input, leaving parts out when a value is absent.
 */
#include "model/text/ui_text_briefing_live.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::number;
using ui_text::pick;

// States what the live view shows and when the transcript is saved, so it has to change together
// with either. As the literals are joined without a separator, the English and Korean pieces carry
// their own trailing space.
QString liveBriefingExplanation() {
  return pick({.en = "Only the number of key points noted shows here; at Q&A time it suggests what "
                     "you can ask. The full transcript is saved under the company when you stop.",
               .ko = "여기에는 기록한 요점 수만 보입니다. 질의응답 때는 무엇을 물을 수 있는지 "
                     "알려 줍니다. 전체 녹취록은 끝난 뒤 회사별로 저장됩니다.",
               .ja = "ここには記録した要点の数だけを表示します。質疑応答になると聞けることを知らせ"
                     "ます。文字起こし全文は終了後に会社ごとに保存されます。",
               .zh = "这里只显示已记下的要点数；到質疑応答时提示可以问什么。完整转写会在结束后按"
                     "公司保存。"});
}

// Holds no number; the count is shown beside it, as with liveCoveredQuestionsLabel.
QString liveNotedPointsLabel() {
  return pick(
      {.en = "key points noted", .ko = "기록한 요점", .ja = "記録した要点", .zh = "已记下的要点"});
}

QString liveCoveredQuestionsLabel() {
  return pick({.en = "prepared questions covered",
               .ko = "준비한 질문 중 다뤄진 것",
               .ja = "準備した質問のうち話に出たもの",
               .zh = "预备提问已讲到"});
}

QString liveQABadge() {
  return pick({.en = "Q&A", .ko = "질의응답", .ja = "質疑応答", .zh = "质疑応答"});
}

QString refreshLiveHints() {
  return pick(
      {.en = "Refresh hints", .ko = "힌트 새로고침", .ja = "ヒントを更新", .zh = "刷新提示"});
}

// Says in each language that recording goes on locally, so it fits only a failure of the cloud
// hints and not one of the recording. The error comes last as passed. English and Korean need the
// space before it, while the full-width stop in Japanese and Chinese already separates the two.
QString liveCloudUnavailable(const QString& error) {
  return pick(
      {.en = "Cloud hints are unavailable for now; still recording locally. " + error,
       .ko = "클라우드 힌트를 잠시 쓸 수 없습니다. 로컬 기록은 계속됩니다. " + error,
       .ja = "クラウドのヒントは一時的に使えません。ローカルでの記録は続いています。" + error,
       .zh = "云端提示暂时不可用，仍在本地记录。" + error});
}

// Heads the same kind of list as liveQuestionsToAsk, but opens by telling the user that this is
// the moment to ask. Use it during Q&A and the plain heading at other times.
QString liveQuestionsToAskNow() {
  return pick({.en = "You can ask now: prepared questions not yet covered",
               .ko = "지금 물어볼 수 있어요: 아직 다뤄지지 않은 준비 질문",
               .ja = "今聞けます：まだ話に出ていない準備した質問",
               .zh = "现在可以问：还没讲到的预备提问"});
}

QString liveQuestionsToAsk() {
  return pick({.en = "Prepared questions not yet covered",
               .ko = "아직 다뤄지지 않은 준비 질문",
               .ja = "まだ話に出ていない準備した質問",
               .zh = "还没讲到的预备提问"});
}

// Takes the place of the list of open questions when nothing is left in it. With no prepared
// questions at all, the sentence would claim coverage of something that never existed.
QString liveAllQuestionsCovered() {
  return pick({.en = "Every prepared question has been covered.",
               .ko = "준비한 질문이 모두 다뤄졌습니다.",
               .ja = "準備した質問はすべて話に出ました。",
               .zh = "预备提问都已经被讲到了。"});
}

QString liveNewReverseQuestions() {
  return pick({.en = "New reverse questions (from what was said)",
               .ko = "새 역질문 (지금까지의 내용 기반)",
               .ja = "新しい逆質問（話された内容から）",
               .zh = "新的逆質問（基于已讲内容）"});
}

QString liveCoveredQuestions() {
  return pick({.en = "Covered", .ko = "다뤄진 질문", .ja = "話に出た質問", .zh = "已讲到"});
}

// The question follows the label unchanged and without quotation marks, so its own punctuation
// ends the line.
QString liveAskedQuestion(const QString& question) {
  return pick({.en = "I asked: " + question,
               .ko = "내가 물음: " + question,
               .ja = "質問済み：" + question,
               .zh = "我问了：" + question});
}

QString briefingSavedByCompany() {
  return pick({.en = "This briefing was saved under its company",
               .ko = "이번 설명회는 회사별로 저장되었습니다",
               .ja = "この説明会は会社ごとに保存されました",
               .zh = "这一场已按公司保存"});
}

// The page name is spelled out here, in briefingReviewEmptyExplanation and in
// briefingOpenCompanies. Renaming the page means changing all three in each language.
QString briefingSeeAllCompanies() {
  return pick({.en = "See all on the Companies page",
               .ko = "「회사」 페이지에서 모두 보기",
               .ja = "「会社」ページですべて見る",
               .zh = "去「公司」页查看全部"});
}

QString briefingReviewEmptyTitle() {
  return pick({.en = "No briefing has just ended",
               .ko = "방금 끝난 설명회가 없습니다",
               .ja = "終わったばかりの説明会はありません",
               .zh = "还没有刚结束的说明会"});
}

// Goes with briefingReviewEmptyTitle and covers both ways a user may arrive: before stopping a
// briefing, or in search of an earlier one.
QString briefingReviewEmptyExplanation() {
  return pick({.en = "When you stop listening, the briefing is saved under its company and you can "
                     "generate its minutes here. Earlier briefings are on the Companies page.",
               .ko =
                   "듣기를 끝내면 이번 설명회가 회사별로 자동 저장되고, 여기에서 회의록을 만들 수 "
                   "있습니다. 이전 설명회는 「회사」 페이지에 있습니다.",
               .ja = "聞き取りを終えると、この説明会は会社ごとに自動で保存され、ここで議事録を作成"
                     "できます。以前の説明会は「会社」ページにあります。",
               .zh = "结束收音后，这一场会自动按公司保存，并在这里生成纪要文档。以前的说明会在"
                     "「公司」页。"});
}

QString briefingOpenCompanies() {
  return pick({.en = "Open the Companies page",
               .ko = "「회사」 페이지 열기",
               .ja = "「会社」ページを開く",
               .zh = "打开「公司」页"});
}

// Joins position, segments and, when known, characters with " · ". An empty position with 1
// segment and no count gives "No position · 1 segment"; "Engineer" with 3 segments and 1 character
// gives "Engineer · 3 segments · 1 character".
QString recordSummaryLine(const QString& position, qint64 segments,
                          std::optional<qint64> characters) {
  const QString s = number(segments);
  // While a long transcript is still being counted, the line leaves the count out.
  const QString c = characters ? number(*characters) : QString();
  // Tests for presence and not for zero, so a finished count of 0 is still shown. Since the
  // English variant is built in every language, its read of *characters must stay behind this
  // flag; without it an empty optional would be dereferenced even when Korean is shown.
  const bool counted = characters.has_value();
  // The replacement for an empty position is chosen inside each variant, so that it matches the
  // language around it. Only English tells 1 from other numbers, for segments and characters
  // separately.
  return pick(
      {.en = (position.isEmpty() ? QStringLiteral("No position") : position) + " · " + s +
             (segments == 1 ? " segment" : " segments") +
             (counted ? " · " + c + (*characters == 1 ? " character" : " characters") : QString()),
       .ko = (position.isEmpty() ? QStringLiteral("직무 미입력") : position) + " · " + s + "구간" +
             (counted ? " · " + c + "자" : QString()),
       .ja = (position.isEmpty() ? QStringLiteral("職種未入力") : position) + " · " + s +
             " 区切り" + (counted ? " · " + c + " 字" : QString()),
       .zh = (position.isEmpty() ? QStringLiteral("未填职位") : position) + " · " + s + " 段" +
             (counted ? " · " + c + " 字" : QString())});
}

QString recordMoreActions() {
  return pick({.en = "More actions", .ko = "더 보기", .ja = "その他の操作", .zh = "更多操作"});
}

QString recordRenameMenuItem() {
  return pick({.en = "Rename company…",
               .ko = "회사 이름 바꾸기…",
               .ja = "会社名を変更…",
               .zh = "改公司名…"});
}

QString recordDeleteMenuItem() {
  return pick({.en = "Delete this briefing…",
               .ko = "이번 설명회 삭제…",
               .ja = "この説明会を削除…",
               .zh = "删除这一场…"});
}

QString recordViewTranscript() {
  return pick(
      {.en = "View transcript", .ko = "녹취록 보기", .ja = "文字起こしを見る", .zh = "查看转写"});
}

// Also the action that recordMinutesStale recommends, so the wording of the two should stay
// recognisably the same.
QString recordRegenerateMinutes() {
  return pick({.en = "Regenerate", .ko = "다시 생성", .ja = "再生成", .zh = "重新生成"});
}

QString recordExportPdf() {
  return pick({.en = "Export PDF", .ko = "PDF 내보내기", .ja = "PDF を書き出す", .zh = "导出 PDF"});
}

QString recordExportMarkdown() {
  return pick({.en = "Export Markdown",
               .ko = "Markdown 내보내기",
               .ja = "Markdown を書き出す",
               .zh = "导出 Markdown"});
}

// The expected duration is written into each variant as text and is not computed, so a change in
// the usual time has to be made four times.
QString recordMinutesWorking() {
  return pick({.en = "Generating the minutes; this usually takes 30 seconds to 2 minutes…",
               .ko = "회의록을 만드는 중입니다. 보통 30초에서 2분 걸립니다…",
               .ja = "議事録を作成中です。通常 30 秒から 2 分かかります…",
               .zh = "正在生成纪要，通常需要 30 秒到 2 分钟…"});
}

// Gives one cause, transcript added after the minutes were made, and so does not suit minutes that
// are outdated for another reason. It recommends regenerating and does not say that this happens
// by itself.
QString recordMinutesStale() {
  return pick({.en = "New transcript was added to this briefing since; the minutes may miss the "
                     "latest part. Regenerating them is recommended.",
               .ko = "이후 이 설명회에 새 녹취가 합쳐져 회의록에 최신 내용이 빠졌을 수 있습니다. "
                     "다시 생성하는 것을 권합니다.",
               .ja =
                   "その後この説明会に新しい文字起こしが加わり、議事録に最新の内容が含まれていない"
                   "可能性があります。再生成をおすすめします。",
               .zh = "这一场之后又并入了新的转写，纪要可能不含最新内容，建议重新生成。"});
}

QString recordExported(const QString& fileName) {
  return pick({.en = "Exported: " + fileName,
               .ko = "내보냄: " + fileName,
               .ja = "書き出しました：" + fileName,
               .zh = "已导出：" + fileName});
}

// The detail may be a system error or a ready phrase such as recordExportNoMinutes; either way it
// follows the colon as passed.
QString recordExportFailed(const QString& detail) {
  return pick({.en = "Export failed: " + detail,
               .ko = "내보내기 실패: " + detail,
               .ja = "書き出しに失敗しました：" + detail,
               .zh = "导出失败：" + detail});
}

// Starts in lower case and has no full stop in English, so that it can follow a colon: "Export
// failed: there are no minutes to export yet".
QString recordExportNoMinutes() {
  return pick({.en = "there are no minutes to export yet",
               .ko = "내보낼 회의록이 아직 없습니다",
               .ja = "書き出す議事録がまだありません",
               .zh = "还没有可导出的纪要"});
}

// The date comes last in English and Chinese but first in Korean and Japanese, so the phrase is
// built whole and cannot be replaced by a fixed label with the date appended. The date is printed
// as given and should already be formatted for display.
QString recordGeneratedAt(const QString& date) {
  return pick({.en = "generated " + date,
               .ko = date + " 생성",
               .ja = date + " 作成",
               .zh = "生成于 " + date});
}

QString minutesNameCheckTitle() {
  return pick({.en = "Names that may have been misheard",
               .ko = "잘못 인식됐을 수 있는 고유명사",
               .ja = "聞き間違いの可能性がある固有名詞",
               .zh = "识别可能有误的专有名词"});
}

QString minutesFitTitle() {
  return pick({.en = "Match with your persona",
               .ko = "페르소나와의 적합도",
               .ja = "あなたのペルソナとの適合度",
               .zh = "与你的人设匹配度"});
}

QString minutesCardsTitle() {
  return pick(
      {.en = "Company key points", .ko = "회사 요점", .ja = "会社の要点", .zh = "公司要点"});
}

QString minutesPositionFocusTitle() {
  return pick({.en = "Position focus", .ko = "직무 중점", .ja = "職種の重点", .zh = "职位侧重"});
}

QString minutesBusinessTitle() {
  return pick({.en = "Business", .ko = "사업 내용", .ja = "事業内容", .zh = "事业内容"});
}

QString minutesCultureTitle() {
  return pick({.en = "Culture", .ko = "사풍", .ja = "社風", .zh = "社风"});
}

QString minutesSelectionTitle() {
  return pick({.en = "Selection process and schedule",
               .ko = "전형 절차와 일정",
               .ja = "選考の流れと日程",
               .zh = "选考流程和日程"});
}

QString minutesPreparedTitle() {
  return pick({.en = "How the prepared questions were answered",
               .ko = "준비한 질문의 답변 상황",
               .ja = "準備した質問への回答状況",
               .zh = "预备提问的回答情况"});
}

QString minutesQuotableTitle() {
  return pick({.en = "Words to echo in the interview",
               .ko = "면접에서 인용할 만한 말",
               .ja = "面接で引用できる発言",
               .zh = "面试可以呼应的原话"});
}

QString minutesReverseTitle() {
  return pick({.en = "Suggested reverse questions",
               .ko = "추천 역질문",
               .ja = "おすすめの逆質問",
               .zh = "建议的逆質問"});
}

// Points to sources and dates "below" in each language, so the layout has to place them after this
// title.
QString minutesResearchTitle() {
  return pick({.en = "Public research (searched by the server; sources and dates below)",
               .ko = "공개 자료 조사 (서버 검색, 출처와 조회 날짜는 아래)",
               .ja = "公開情報の調査（サーバーで検索、出典と取得日は下記）",
               .zh = "公开资料调查（服务端检索，来源和获取日期如下）"});
}

QString minutesNameCheckLine(const QString& heard, const QString& likely, const QString& reason) {
  // The wide space belongs to the tail, so an empty reason leaves no trailing blank. For "Kaizan"
  // and "Kaizen" without a reason, English reads: Heard “Kaizan” → likely “Kaizen”. With a reason,
  // the space and the reason follow the closing quote.
  const QString tail = reason.isEmpty() ? QString() : QStringLiteral("\u3000") + reason;
  return pick({.en = "Heard “" + heard + "” → likely “" + likely + "”" + tail,
               .ko = "「" + heard + "」(으)로 들림 → 「" + likely + "」일 가능성" + tail,
               .ja = "「" + heard + "」と認識 → 正しくは「" + likely + "」" + tail,
               .zh = "听成「" + heard + "」→ 应为「" + likely + "」" + tail});
}

// The score is printed as passed, with no scaling or clamping: 87 gives "Match 87%". It has to
// arrive in percent points, not as a fraction of one. The sentence names what the number means,
// which a bare percentage would not when read aloud.
QString minutesFitAccessible(qint64 score) {
  const QString n = number(score);
  return pick({.en = "Match " + n + "%",
               .ko = "적합도 " + n + "%",
               .ja = "適合度 " + n + "%",
               .zh = "匹配度 " + n + "%"});
}

QString minutesSuitsTitle() {
  return pick({.en = "Who fits", .ko = "맞는 사람", .ja = "合う人", .zh = "适合的人"});
}

QString minutesNotSuitsTitle() {
  return pick(
      {.en = "Who doesn't fit", .ko = "맞지 않는 사람", .ja = "合わない人", .zh = "不适合的人"});
}

QString minutesNotMentioned() {
  return pick({.en = "Not mentioned", .ko = "언급 없음", .ja = "言及なし", .zh = "没讲到"});
}

// The label repeats the sense of the heading, so the line stays clear when it stands apart from
// minutesSuitsTitle. minutesNotSuitsLine does the same for the opposite list, where losing the
// label would reverse the meaning.
QString minutesSuitsLine(const QString& item) {
  return pick(
      {.en = "Fits: " + item, .ko = "맞음: " + item, .ja = "合う：" + item, .zh = "适合：" + item});
}

QString minutesNotSuitsLine(const QString& item) {
  return pick({.en = "Doesn't fit: " + item,
               .ko = "맞지 않음: " + item,
               .ja = "合わない：" + item,
               .zh = "不适合：" + item});
}

// English and Chinese match liveCoveredQuestions, but Korean and Japanese differ, as this is the
// state of one question and that is a heading over several. Merging the two would break those
// languages. Together with the partial and not covered texts below, it forms the scale for a
// prepared question.
QString minutesStatusAnswered() {
  return pick({.en = "Covered", .ko = "다뤄짐", .ja = "説明あり", .zh = "已讲到"});
}

QString minutesStatusPartial() {
  return pick(
      {.en = "Partly covered", .ko = "일부 다뤄짐", .ja = "一部説明あり", .zh = "部分讲到"});
}

QString minutesStatusNotCovered() {
  return pick(
      {.en = "Not covered", .ko = "아직 안 다뤄짐", .ja = "まだ説明なし", .zh = "还没讲到"});
}

// Reports that the search ended without a usable result, not that it failed; a failed request
// needs other words.
QString minutesNoResearch() {
  return pick({.en = "No citable public information was found.",
               .ko = "인용할 수 있는 공개 자료를 찾지 못했습니다.",
               .ja = "引用できる公開情報は見つかりませんでした。",
               .zh = "没有查到可引用的公开资料。"});
}

// Takes the date as text and adds no formatting, so it appears in the form in which it was
// supplied.
QString minutesFetchedOn(const QString& fetched) {
  return pick({.en = "Fetched " + fetched,
               .ko = "조회 날짜 " + fetched,
               .ja = "取得日 " + fetched,
               .zh = "获取日期 " + fetched});
}

// Names one topic that the research could not answer, where minutesNoResearch speaks for the
// research as a whole.
QString minutesNotFound(const QString& topic) {
  return pick({.en = "Not found: " + topic,
               .ko = "찾지 못함: " + topic,
               .ja = "見つからず：" + topic,
               .zh = "查不到：" + topic});
}

}  // namespace orvane::UIText
