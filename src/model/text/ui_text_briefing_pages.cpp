/*
 * Words the pages for closing or cancelling, reading a transcript, confirming the in-depth
 * version, renaming a briefing and deleting it. A function builds its four language versions on
 * the call and hands them to pick, which returns the one to show. Company names and dates are
 * joined in before pick runs, so a conversion to Traditional Chinese covers them together with the
 * sentence around them. Nothing is kept between calls, so the functions can be called in any
 * order.
 */
#include "model/text/ui_text_briefing_pages.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString briefingPageClose() {
  // Designated initializers must follow the order in which the fields are declared, so swapping
  // two language entries does not compile.
  return pick({.en = "Close", .ko = "닫기", .ja = "閉じる", .zh = "关闭"});
}

QString briefingPageCancel() {
  return pick({.en = "Cancel", .ko = "취소", .ja = "キャンセル", .zh = "取消"});
}

QString transcriptPageTitle(const QString& company) {
  return pick({.en = company + " · Full transcript",
               .ko = company + " · 전체 녹취록",
               .ja = company + " · 文字起こし全文",
               .zh = company + " · 转写全文"});
}

QString deepConfirmTitle() {
  return pick({.en = "Generate the in-depth version?",
               .ko = "심층판을 생성할까요?",
               .ja = "詳細版を生成しますか？",
               .zh = "生成深度版？"});
}

// Adjacent literals are joined with nothing between them. English and Korean pieces therefore
// carry their own space at the break, while Chinese and Japanese may break inside a phrase. The
// sources listed here must change together in all four versions.
QString deepConfirmExplanation() {
  return pick(
      {.en = "The in-depth version adds a company key-points card, the selection timeline, a "
             "suits / doesn't suit comparison and how well you match your persona, and reads the "
             "company's public information (the website you entered with its company profile / "
             "recruiting / IR / news pages, plus the registration data of METI's gBizINFO), with "
             "source links and retrieval dates; whatever cannot be found is written as \"not "
             "found\".",
       .ko = "심층판에는 회사 요점 카드, 전형 일정, 맞는 점 / 맞지 않는 점 비교, 페르소나와의 "
             "적합도가 더해지며, 회사의 공개 자료(입력한 공식 사이트와 그 회사 개요 / 채용 / IR / "
             "뉴스 페이지, 경제산업성 gBizINFO의 등록 정보)를 읽고 출처 링크와 조회 날짜를 "
             "붙입니다. 찾지 못한 내용은 「찾지 못함」이라고 그대로 적습니다.",
       .ja = "詳細版には会社の要点カード、選考のタイムライン、合う / 合わないの比較、あなたの"
             "ペルソナとの適合度が加わり、会社の公開情報（入力した公式サイトとその会社概要 / 採用 "
             "/ IR / ニュースのページ、経済産業省 gBizINFO の登記情報）を読んで、出典リンクと取得"
             "日を添えます。見つからないものは「未確認」とそのまま書きます。",
       .zh = "深度版另含：公司要点卡片、选考时间线、适合 / 不适合对照、与你人设的匹配度，并读取该"
             "公司的公开资料（你填的官网及其会社概要 / 採用 / IR / 新闻页，加经济产业省 gBizINFO "
             "的登记信息），附来源链接和获取日期；查不到会如实写「未查到」。"});
}

// Tells the user that generation is blocked, not merely poorer, without a website. It also states
// the https requirement, so the wording depends on what the Prepare page accepts.
QString deepConfirmMissingWebsite() {
  return pick(
      {.en = "This briefing has no company website yet. Fill in the official website (an https "
             "address) on the Prepare page first: without it no public information about the "
             "company can be found and the in-depth version cannot be generated.",
       .ko = "이 설명회에는 아직 회사 공식 사이트가 없습니다. 먼저 「준비」 페이지에서 공식 "
             "사이트(https 주소)를 입력하세요. 없으면 회사의 공개 자료를 찾을 수 없어 심층판을 "
             "생성할 수 없습니다.",
       .ja = "この説明会には会社の公式サイトがまだありません。先に「準備」ページで公式サイト"
             "（https のアドレス）を入力してください。ないと会社の公開情報が見つからず、詳細版を"
             "生成できません。",
       .zh = "这一场还没有公司官网地址。请先在「准备」页填上官网（https 开头的网址）；没有它就查"
             "不到公司的公开资料，无法生成深度版。"});
}

// This is a statement to the user about which data leaves the computer. If the request gains
// another field, all four versions have to name it.
QString deepConfirmWhatIsSent() {
  return pick({.en = "What is sent: this briefing's transcript and your persona, used only for "
                     "this generation and not kept by the server.",
               .ko = "보내는 내용: 이번 설명회의 녹취록과 페르소나 정보로, 이번 생성에만 쓰이며 "
                     "서버에 저장되지 않습니다.",
               .ja = "送信する内容：この説明会の文字起こしとあなたのペルソナ。今回の生成にだけ使"
                     "われ、サーバーには保存されません。",
               .zh = "发出的内容：这一场的转写文字和你的人设档案，只用于本次生成，服务端不保存。"});
}

QString deepConfirmButton() {
  return pick({.en = "Confirm", .ko = "확인", .ja = "確認", .zh = "确认"});
}

QString renameRecordTitle() {
  return pick(
      {.en = "Change company name", .ko = "회사명 변경", .ja = "会社名を変更", .zh = "改公司名"});
}

// Warns before saving that an existing company name is not refused as a duplicate: the briefing
// moves under that company.
QString renameRecordExplanation() {
  return pick({.en = "Changes only which company this briefing belongs to; the name of a company "
                     "you already have moves it under that company.",
               .ko = "이번 설명회의 소속만 바뀝니다. 이미 있는 회사명으로 바꾸면 그 회사 아래로 "
                     "옮겨집니다.",
               .ja = "この説明会の所属だけが変わります。既にある会社名にすると、その会社の下に"
                     "まとめられます。",
               .zh = "只改这一场的归属；改成已有的公司名，就会归到那家公司下。"});
}

QString renameRecordPlaceholder() {
  return pick({.en = "Company name", .ko = "회사명", .ja = "会社名", .zh = "公司名"});
}

QString renameRecordSave() {
  return pick({.en = "Save", .ko = "저장", .ja = "保存", .zh = "保存"});
}

QString deleteRecordTitle() {
  return pick({.en = "Delete this briefing?",
               .ko = "이 설명회를 삭제할까요?",
               .ja = "この説明会を削除しますか？",
               .zh = "删除这一场？"});
}

QString deleteRecordWarning(const QString& company, const QString& date) {
  // Korean, Japanese and Chinese open with the same words, so they share this prefix. Company
  // "Acme" with date "3月5日" gives "「Acme」3月5日", and the Korean and Japanese particles attach
  // directly to it. English needs other quotation marks and a comma, so it builds its own.
  const QString subject = "「" + company + "」" + date;
  return pick(
      {.en = "“" + company + "”, " + date +
             " — its transcript and minutes will be deleted from this computer and cannot "
             "be restored. Exported files are not affected.",
       .ko = subject +
             "의 녹취록과 회의록이 이 컴퓨터에서 삭제되며 복구할 수 없습니다. 내보낸 파일은 "
             "영향을 받지 않습니다.",
       .ja = subject +
             "の文字起こしと議事録はこのコンピュータから削除され、元に戻せません。書き出し"
             "たファイルには影響しません。",
       .zh = subject + " 的转写和纪要会从这台电脑删除，不能恢复。导出的文件不受影响。"});
}

QString deleteRecordButton() {
  return pick({.en = "Delete", .ko = "삭제", .ja = "削除", .zh = "删除"});
}

}  // namespace orvane::UIText
