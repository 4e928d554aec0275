/*
 * Builds the texts as full sets of wordings, from which pick returns the one for the current app
 * language. Names, paths and counts are joined into the wordings before the choice is made, since
 * their place in the sentence differs between languages. Two helpers are shared: one appends a
 * value to a label, the other turns a confidence level into its words, so the level name and the
 * longer label agree. The note about the backup folder handles Traditional Chinese itself, because
 * the folder name in it must not be converted.
 */
#include "model/text/ui_text_bank.h"

#include <algorithm>

#include "model/text/traditional_chinese.h"
#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::number;
using ui_text::pick;
using ui_text::Variants;

namespace {

// A fixed label per language directly followed by the value.
QString labelled(const Variants& label, const QString& value) {
  // The Japanese wording is optional, so it is tested before it is read, and a missing one is
  // passed on as missing. The label brings its own separator, so nothing is put between the two
  // parts: cardLabel with “X” gives “Card: X” in English and “原有：X” in Chinese.
  return pick({.en = label.en + value,
               .ko = label.ko + value,
               .ja = label.ja ? std::optional<QString>(*label.ja + value) : std::nullopt,
               .zh = label.zh + value});
}

// Returns the whole set of wordings, not a chosen text, so that confidenceLabel can join each word
// to the prefix of the same language before pick runs.
Variants confidenceLevelVariants(int level) {
  // Clamping turns -1 into 0 (Low) and 7 into 2 (High), so the default branch is reached by level
  // 2 alone.
  switch (std::clamp(level, 0, 2)) {
    case 0:
      return {.en = "Low", .ko = "낮음", .ja = "低", .zh = "低"};
    case 1:
      return {.en = "Medium", .ko = "보통", .ja = "中", .zh = "中"};
    default:
      return {.en = "High", .ko = "높음", .ja = "高", .zh = "高"};
  }
}

}  // namespace

// Missed-question drafts and notes.

QString companyBankName(const QString& company) {
  // For a company X this gives “X bank” in English and “X题库” in Chinese, where no space belongs.
  // An empty name would leave just the suffix.
  return pick({.en = company + " bank",
               .ko = company + " 질문집",
               .ja = company + "の質問集",
               .zh = company + "题库"});
}

QString followUpContinues(const QString& question) {
  return pick({.en = "Follow-up · continues “" + question + "”",
               .ko = "꼬리질문 · 앞 질문 「" + question + "」에 이어서",
               .ja = "深掘り · 前の質問「" + question + "」の続き",
               .zh = "追问 · 接上一题「" + question + "」"});
}

QString fromLabel(const QString& value) {
  return labelled({.en = "From: ", .ko = "출처: ", .ja = "出典：", .zh = "来自："}, value);
}

// The parts keep the order they are passed in: A and B give “Two-part question: A + B, answer
// both”.
QString twoPartQuestion(const QString& first, const QString& second) {
  return pick({.en = "Two-part question: " + first + " + " + second + ", answer both",
               .ko = "두 가지 질문: " + first + " + " + second + ", 둘 다 답하기",
               .ja = "二つの質問：" + first + "＋" + second + "、両方に答えます",
               .zh = "一题两问：" + first + " ＋ " + second + "，两段都答"});
}

QString confidenceLevelName(int level) { return pick(confidenceLevelVariants(level)); }

QString confidenceLabel(int level) {
  const Variants name = confidenceLevelVariants(level);
  // Reading the Japanese word without a test relies on confidenceLevelVariants filling it in for
  // all levels. A new level without a Japanese word would make this undefined behaviour.
  return pick({.en = "Confidence " + name.en,
               .ko = "확신도 " + name.ko,
               .ja = "確度 " + *name.ja,
               .zh = "把握度 " + name.zh});
}

QString mayNotBeSameQuestion() {
  return pick({.en = "May not be the same question",
               .ko = "같은 질문이 아닐 수 있어요",
               .ja = "同じ質問ではないかもしれません",
               .zh = "可能不是同一道题"});
}

// Missed-questions panel.

QString questionsNotReadyFor() {
  return pick({.en = "Questions you weren't ready for",
               .ko = "이번에 준비 못 한 질문",
               .ja = "今回準備していなかった質問",
               .zh = "这场没准备到的题"});
}

QString unpreparedQuestions() {
  return pick({.en = "Unprepared questions",
               .ko = "준비 못 한 질문",
               .ja = "準備していなかった質問",
               .zh = "没准备到的题"});
}

QString questionCount(qint64 count) {
  const QString n = number(count);
  // English is the bare number, while the others add a counter: 3 gives “3”, “3개”, “3 問” and “3
  // 题”. A caller therefore can't count on a unit being part of the text.
  return pick({.en = n, .ko = n + "개", .ja = n + " 問", .zh = n + " 题"});
}

QString missedQuestionsExplanation() {
  // The wording tells the user that missed questions stay on this computer, so it has to be kept
  // in step with how they are stored.
  return pick(
      {.en = "Interviewer questions that matched nothing in your bank, kept on this computer "
             "only. Pick some, draft answers, and add them to this company's bank after you "
             "confirm.",
       .ko = "면접 중 질문집에 없던 면접관 질문을 이 컴퓨터에만 기록해요(업로드 안 함). 골라서 "
             "답변 초안을 만들고, 확인 후 이 회사 질문집에 추가할 수 있어요.",
       .ja = "面接中に質問集に見つからなかった質問を、このコンピューターだけに記録しています"
             "（アップロードしません）。選んで回答の下書きを作り、確認してからこの会社の質問集に"
             "追加できます。",
       .zh = "面试中没命中题库的面试官问题，自动记在这台电脑上（不上传）。选几题，生成参考回答"
             "草稿，确认后加进这家公司的题库。"});
}

QString allQuestionsInBank() {
  return pick({.en = "Every question this time was in your bank.",
               .ko = "이번 질문은 모두 질문집에 있었어요.",
               .ja = "今回の質問はすべて質問集にありました。",
               .zh = "这场的问题都在题库里。"});
}

QString draftAnswers() {
  return pick({.en = "Draft answers",
               .ko = "답변 초안 만들기",
               .ja = "回答の下書きを作る",
               .zh = "生成参考回答草稿"});
}

QString drafting() {
  return pick(
      {.en = "Drafting…", .ko = "초안 만드는 중…", .ja = "下書きを作成中…", .zh = "正在生成草稿…"});
}

QString draftAnswersNote() {
  // The limit of 5 questions is typed into all four wordings and not passed in, so a change of the
  // limit has to be made in each of them.
  return pick({.en = "Drafts are written by this interview's AI, up to 5 questions at a time.",
               .ko = "이번 면접의 AI가 초안을 작성하며, 한 번에 최대 5개 질문까지 가능합니다.",
               .ja = "下書きはこの面接の AI が作成します。一度に最大 5 問までです。",
               .zh = "草稿由本场面试的 AI 生成，每次最多 5 题。"});
}

QString earlierInterviewDraftsNote() {
  // The quoted Import, 가져오기, インポート and 导入 refer to a control by its label. If that label is
  // reworded, this note and promptCopiedMergeWithImport need the same change.
  return pick({.en = "These are from an earlier interview; AI drafts are only available right "
                     "after that interview. Copy the prompt to your own AI, then merge the result "
                     "with Import.",
               .ko = "이전 면접의 질문이라 AI 초안은 그 면접 직후에만 만들 수 있어요. 프롬프트를 "
                     "내 AI에 복사한 뒤 '가져오기'로 합쳐 주세요.",
               .ja = "以前の面接の質問のため、AI の下書きはその面接の直後のみ作れます。プロンプト"
                     "を自分の AI に渡し、結果を「インポート」で統合してください。",
               .zh = "这些题来自之前的面试，AI 草稿只能在当场面试结束后生成。可以复制提示词给你"
                     "自己的 AI，再用「导入」合并进题库。"});
}

QString copyPromptForYourAI() {
  return pick({.en = "Copy prompt for your AI",
               .ko = "내 AI용 프롬프트 복사",
               .ja = "自分の AI 用プロンプトをコピー",
               .zh = "复制补题提示词（给你的 AI）"});
}

QString promptCopiedMergeWithImport() {
  return pick({.en = "Copied. Merge the AI's result with Import on the bank page.",
               .ko = "복사했어요. AI 결과는 질문집 페이지의 '가져오기'로 합치세요.",
               .ja = "コピーしました。AI の結果は質問集ページの「インポート」で統合できます。",
               .zh = "已复制。AI 给的结果用题库页的「导入」合并进来。"});
}

QString chooseCompanyFirstForDrafts() {
  return pick({.en = "Choose a company first: drafts go into a company bank.",
               .ko = "먼저 회사를 고르세요. 초안은 회사 질문집에 추가돼요.",
               .ja = "先に会社を選んでください。下書きは会社の質問集に追加します。",
               .zh = "先选一家公司：草稿要加进公司题库。"});
}

QString previewAndAdd() {
  return pick({.en = "Preview and add…",
               .ko = "미리보기 후 추가…",
               .ja = "プレビューして追加…",
               .zh = "预览并加进题库…"});
}

QString previewBeforeSaving() {
  return pick({.en = "Preview before saving",
               .ko = "저장 전 미리보기",
               .ja = "保存前のプレビュー",
               .zh = "写入前预览"});
}

// Saving into a company's bank file.

QString targetFile(const QString& name) {
  return pick({.en = "File: " + name,
               .ko = "파일: " + name,
               .ja = "保存先：" + name,
               .zh = "目标文件：" + name});
}

QString bankBackupNote() {
  // The real folder name on disk, so it is never converted to Traditional characters.
  const QString folder = QStringLiteral("题库/备份/");
  // The sentence is cut at the folder name so that the words around it can be converted on their
  // own. Converting the joined sentence would turn 题库/备份/ into Traditional characters and name a
  // folder that is not on disk.
  const QString zhBefore = QStringLiteral("写入前会先把原文件备份到 ");
  const QString zhAfter = QStringLiteral("。");
  // Read once and also handed to pick below, so the test for Traditional Chinese and the choice of
  // wording work from the same language.
  const AppLanguage language = currentAppLanguage();
  // This case must return before pick is reached, because pick converts the complete Chinese
  // wording, folder name included.
  if (language == AppLanguage::traditionalChinese) {
    return convertToTraditionalChinese(zhBefore) + folder + convertToTraditionalChinese(zhAfter);
  }
  // Traditional Chinese has already returned, so the Chinese wording chosen here is the Simplified
  // one and the folder name stays as written in the other languages too.
  return pick(language, {.en = "The current file is backed up to " + folder + " first.",
                         .ko = "저장 전에 원본 파일을 " + folder + "에 백업해요.",
                         .ja = "保存前に元のファイルを " + folder + " にバックアップします。",
                         .zh = zhBefore + folder + zhAfter});
}

QString noCompanyBankFileYet() {
  return pick({.en = "No bank file for this company yet; a new one will be created.",
               .ko = "이 회사 질문집 파일이 없어 새로 만들어요.",
               .ja = "この会社の質問集ファイルはまだないため、新しく作成します。",
               .zh = "这家公司还没有题库文件，会新建一个。"});
}

// The path stands last in English and Chinese but first in Korean and Japanese, so a shared prefix
// would not work and each sentence is built whole.
QString savedTo(const QString& path) {
  return pick({.en = "Saved to " + path,
               .ko = path + "에 저장했어요",
               .ja = path + " に保存しました",
               .zh = "已写入 " + path});
}

// detail is appended as it comes and is not translated here; the caller decides its language.
QString notSaved(const QString& detail) {
  return pick({.en = "Not saved: " + detail,
               .ko = "저장 안 됨: " + detail,
               .ja = "保存できませんでした：" + detail,
               .zh = "没有写入：" + detail});
}

QString questionsAddedOrUpdated(qint64 count) {
  const QString n = number(count);
  return pick({.en = n + " questions added or updated",
               .ko = n + "개 추가·업데이트",
               .ja = n + " 問を追加・更新",
               .zh = "新增 / 更新 " + n + " 题"});
}

// Merging minutes into a company card.

QString mergeIntoCompanyCard() {
  return pick({.en = "Merge into company card",
               .ko = "회사 카드에 합치기",
               .ja = "会社メモに統合",
               .zh = "并进公司速查卡"});
}

QString mergeMinutesInto(const QString& company) {
  return pick({.en = "Merge minutes into “" + company + "”'s company card",
               .ko = "회의록을 「" + company + "」 회사 카드에 합치기",
               .ja = "議事録を「" + company + "」の会社メモに統合",
               .zh = "把纪要并进「" + company + "」的公司速查卡"});
}

QString mergeIntoCardExplanation() {
  // These sentences describe the rules of the merge to the user: add what is lacking, keep both
  // lines on a conflict, mark source and date. A change to the merge itself has to be repeated
  // here in all four languages.
  return pick({.en = "Adds only what the minutes have and the card doesn't. When they disagree "
                     "both lines are kept, each marked with its source and date. Untick lines you "
                     "don't want.",
               .ko = "회의록에는 있고 카드에는 없는 내용만 추가합니다. 서로 다르면 두 줄을 모두 "
                     "남기고 각각 출처와 날짜를 표시합니다. 원하지 않는 줄은 체크를 해제하세요.",
               .ja = "議事録にあって会社メモにない内容だけを追加します。食い違う場合は両方の行を"
                     "残し、それぞれに出典と日付を付けます。不要な行はチェックを外してください。",
               .zh = "只补充纪要里有、速查卡里没有的内容。两边不一致时两行都保留，并各自标注来源和"
                     "日期。不需要的行可以取消勾选。"});
}

QString cardAlreadyHasEverything() {
  return pick({.en = "The card already has everything in these minutes.",
               .ko = "이 회의록의 내용은 이미 모두 카드에 있습니다.",
               .ja = "この議事録の内容はすべて会社メモにあります。",
               .zh = "速查卡里已经有这份纪要的全部内容。"});
}

QString differsFromCardBothKept() {
  return pick({.en = "Differs from card · both kept",
               .ko = "카드와 다름 · 둘 다 유지",
               .ja = "会社メモと相違 · 両方残す",
               .zh = "与速查卡不同 · 两条都保留"});
}

// Labels the line that is already on the card. Korean, Japanese and Chinese say “existing” instead
// of “card”, so the wordings are not literal translations of each other.
QString cardLabel(const QString& value) {
  return labelled({.en = "Card: ", .ko = "기존: ", .ja = "既存：", .zh = "原有："}, value);
}

QString businessSection() {
  return pick({.en = "Business", .ko = "사업 내용", .ja = "事業内容", .zh = "事业内容"});
}

// Delete-company page and companies list.

QString deleteCompanyEllipsis() {
  return pick(
      {.en = "Delete Company…", .ko = "회사 삭제…", .ja = "会社を削除…", .zh = "删除公司…"});
}

// The Korean 을(를) writes out both object particles, because the right one depends on whether the
// inserted name ends in a consonant. movedToTrash uses the same form for the same reason.
QString deleteCompanyQuestion(const QString& company) {
  return pick({.en = "Delete “" + company + "”?",
               .ko = "「" + company + "」을(를) 삭제할까요?",
               .ja = "「" + company + "」を削除しますか？",
               .zh = "删除「" + company + "」？"});
}

// Ends in a colon in all languages because it introduces a list; the bankFileSummary,
// briefingRecordsSummary and similar texts are worded as its entries.
QString movedToTrashList() {
  return pick({.en = "These move to the Trash. You can get them back from the Trash:",
               .ko = "아래 항목을 휴지통으로 옮겨요. 휴지통에서 되살릴 수 있어요:",
               .ja = "次のものをゴミ箱に移します。ゴミ箱から元に戻せます：",
               .zh = "下面这些会移到回收站，可以在回收站里找回："});
}

QString bankFileSummary(qint64 questionCount) {
  const QString n = number(questionCount);
  // English has a singular and a plural, so its part goes through ui_text::count with both forms.
  // The other languages put a fixed counter after the number and can use n directly: 12 gives
  // “12문항”, “12 問” and “12 题”. The file count is a fixed 1 in the wording.
  return pick(
      {.en = "Question bank: 1 file, " + ui_text::count(questionCount, "question", "questions"),
       .ko = "질문집: 파일 1개, " + n + "문항",
       .ja = "質問集：1 ファイル、" + n + " 問",
       .zh = "题库：1 个文件，" + n + " 题"});
}

QString briefingRecordsSummary(qint64 count) {
  const QString n = number(count);
  // English puts the number after a colon, so “Info sessions: 1” and “Info sessions: 4” both read
  // correctly without a choice between singular and plural. The next two count summaries do
  // likewise.
  return pick({.en = "Info sessions: " + n + " (transcripts and minutes)",
               .ko = "설명회 기록: " + n + "건(전사와 회의록)",
               .ja = "説明会の記録：" + n + " 件（文字起こしと議事録）",
               .zh = "说明会记录：" + n + " 场（转写和纪要）"});
}

// Takes no count: the 1 is part of the wording, so the text fits only a company that has such a
// draft.
QString tailoredDraftSummary() {
  return pick({.en = "Tailored interview draft: 1",
               .ko = "전용 면접 원고: 1개",
               .ja = "専用の面接原稿：1 件",
               .zh = "专属面试稿：1 份"});
}

QString unpreparedQuestionsSummary(qint64 count) {
  const QString n = number(count);
  return pick({.en = "Unprepared questions: " + n,
               .ko = "준비 못 한 질문: " + n + "개",
               .ja = "準備していなかった質問：" + n + " 問",
               .zh = "没准备到的题：" + n + " 题"});
}

QString debriefReportsSummary(qint64 count) {
  const QString n = number(count);
  return pick({.en = "Interview debriefs: " + n,
               .ko = "면접 복기 보고서: " + n + "개",
               .ja = "面接の振り返り：" + n + " 件",
               .zh = "面试复盘报告：" + n + " 份"});
}

QString prepareSelectionResets() {
  // The name of the general choice is quoted here as 공통, 共通 and 通用, the words generalBankShortName
  // also uses. Rewording one without the other would leave the user looking for a choice under
  // another name.
  return pick({.en = "If the prepare page has this company selected, it goes back to General.",
               .ko = "준비 페이지에서 이 회사를 골라 두었다면 '공통'으로 돌아가요.",
               .ja = "準備ページでこの会社を選んでいる場合は「共通」に戻ります。",
               .zh = "如果准备页正选着这家公司，会回到「通用」。"});
}

QString companyOnlyInGeneralBank() {
  // Explains why there is nothing to delete for such a company: its notes sit inside the general
  // bank, so the way to remove it is to edit that bank.
  return pick(
      {.en = "This company only appears in the general bank's company notes and has no "
             "files of its own. Edit the general bank to remove it.",
       .ko = "이 회사는 공통 질문집의 회사 메모에만 있고 자체 파일이 없어요. 지우려면 "
             "공통 질문집을 편집하세요.",
       .ja = "この会社は共通の質問集の「各社メモ」にだけ書かれていて、専用のファイルは"
             "ありません。削除するには共通の質問集を編集してください。",
       .zh = "这家公司只写在通用题库的「各社速记」里，没有自己的文件。要删请编辑通用题库。"});
}

QString movedToTrash(const QString& company) {
  return pick({.en = "Moved “" + company + "” to the Trash.",
               .ko = "「" + company + "」을(를) 휴지통으로 옮겼어요.",
               .ja = "「" + company + "」をゴミ箱に移しました。",
               .zh = "已把「" + company + "」移到回收站。"});
}

// Other notices.

QString rewriteEffortHelp() {
  // The words before the colons name the two effort choices, so they should match the labels the
  // user picks from. The list of material under Deep is likewise fixed text and has to follow what
  // a deep rewrite really uses.
  return pick({.en = "Quick: revised right away. Deep: thinks first and uses all your material "
                     "(persona, company notes, briefing minutes, past interview records); more "
                     "careful but slower.",
               .ko = "빠르게: 바로 고칩니다. 깊이: 먼저 생각하고 페르소나·회사 자료·설명회 "
                     "회의록·과거 면접 기록을 모두 참고합니다(더 꼼꼼하지만 느립니다).",
               .ja = "クイック：すぐに書き直します。じっくり：考えてから、人設・企業資料・説明会"
                     "議事録・過去の面接記録をすべて参照して書き直します（丁寧ですが時間が"
                     "かかります）。",
               .zh = "快速：马上改好。深度：先想一想，还会参考你全部的资料（人设、公司资料、说明会"
                     "纪要、过往面试记录），更细也更慢。"});
}

QString protectedTermKeptOriginal() {
  return pick({.en = "A term on your keep-as-is list would have changed, so that part stays in "
                     "the original language.",
               .ko = "그대로 둘 용어가 바뀔 뻔해서 해당 부분은 원문으로 두었습니다.",
               .ja = "そのままにする用語が変わりそうだったため、その部分は原文のままにしました。",
               .zh = "有一个要保持原样的词会被改掉，这一段就保留了原文。"});
}

QString cloudSessionExpiredRestarted() {
  return pick({.en = "That session expired, so a new one was started.",
               .ko = "세션이 만료되어 새 세션을 시작했습니다.",
               .ja = "セッションの有効期限が切れたため、新しいセッションを開始しました。",
               .zh = "该会话已过期，已开始新的会话。"});
}

// AI replies.

QString unreadableModelReply(const QString& replyStart) {
  // replyStart is appended in full. Cutting a long reply down to its first characters is left to
  // the caller.
  return pick({.en = "Could not read the model's reply: " + replyStart,
               .ko = "모델 응답을 읽을 수 없습니다: " + replyStart,
               .ja = "モデルの応答を読み取れませんでした：" + replyStart,
               .zh = "无法解析模型响应：" + replyStart});
}

// Bank hit labels.

QString generalBankName() {
  return pick({.en = "General bank", .ko = "공통 질문집", .ja = "共通の質問集", .zh = "通用题库"});
}

// A shorter form of generalBankName for tight places; both need to stay recognisable as the same
// bank.
QString generalBankShortName() {
  return pick({.en = "Gen", .ko = "공통", .ja = "共通", .zh = "通用"});
}

QString reverseQuestionsName() {
  // The Chinese wording keeps the Japanese term 逆質問 instead of a Chinese one, as the bank's
  // section heading “## 逆質問” does.
  return pick({.en = "Reverse questions", .ko = "역질문", .ja = "逆質問", .zh = "逆質問"});
}

QString followUpName() {
  return pick({.en = "Follow-up", .ko = "꼬리질문", .ja = "深掘り", .zh = "追问"});
}

// The compact label for the kind of question that twoPartQuestion spells out in a sentence.
QString twoPartName() { return pick({.en = "2-part", .ko = "2문", .ja = "二問", .zh = "两问"}); }

}  // namespace orvane::UIText
