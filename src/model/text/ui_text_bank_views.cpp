/*
 * Supplies the wording for importing a custom question bank and for the interview bank page. The
 * functions hand their English, Korean, Japanese and Simplified Chinese versions to pick, which
 * returns one for the interface language. They keep no state and can be called in any order, but a
 * returned string stays in the language it was picked in, so a view has to ask again after a
 * language change. Values such as a company, a path or a count are joined in before pick runs, so
 * the versions must all carry the same values.
 */
#include "model/text/ui_text_bank_views.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::number;
using ui_text::pick;

// The 2 MB limit is written out in each of the four versions rather than passed in, so a changed
// limit means editing all of them.
QString bankFileTooLarge() {
  return pick(
      {.en = "This file is too large (over 2 MB) to be a question bank. Please check that "
             "you chose the right file.",
       .ko = "이 파일은 너무 큽니다(2 MB 초과). 질문 은행이 아닌 것 같습니다. 올바른 파일을 "
             "선택했는지 확인해 주세요.",
       .ja = "このファイルは大きすぎます（2 MB 超）。質問集ではなさそうです。選んだファイルを"
             "確認してください。",
       .zh = "这个文件太大了（超过 2 MB），不像是题库。请确认选对了文件。"});
}

// The reason goes last and unchanged after the colon, so it has to arrive already worded in the
// interface language.
QString cannotReadBankFile(const QString& reason) {
  return pick({.en = "Cannot read this file: " + reason,
               .ko = "이 파일을 읽을 수 없습니다: " + reason,
               .ja = "このファイルを読めません：" + reason,
               .zh = "读不了这个文件：" + reason});
}

// Worded as a fragment, with a small first letter and no full stop, so that it can follow the
// colon of cannotReadBankFile: "Cannot read this file: not a regular file (a pipe, device or
// socket)".
QString notARegularFile() {
  return pick({.en = "not a regular file (a pipe, device or socket)",
               .ko = "일반 파일이 아닙니다(파이프, 장치 또는 소켓)",
               .ja = "通常のファイルではありません（パイプ・デバイス・ソケット）",
               .zh = "不是普通文件（管道、设备或套接字）"});
}

QString bankSavedMessage(qint64 count, const QString& company) {
  // This is a path, so the folder name stays 题库 in the English, Korean and Japanese texts too. A
  // company "ABC" gives "题库/ABC.md". bankPageNoNotes builds the same path, and the two must change
  // together.
  const QString file = QString::fromUtf8("题库/") + company + QStringLiteral(".md");
  // The parameter named count hides any function of that name here, which is why the helper is
  // called with its namespace. Only English needs a singular and a plural; the other versions put
  // a fixed counter word after the number.
  return pick({.en = "Saved " + ui_text::count(count, "question", "questions") + " to " + file,
               .ko = number(count) + "문항을 " + file + "에 저장했습니다",
               .ja = number(count) + " 問を " + file + " に保存しました",
               .zh = "已保存 " + number(count) + " 题到 " + file});
}

QString customBankTitle() {
  return pick({.en = "Make a custom bank with your AI",
               .ko = "내 AI로 맞춤 질문 은행 만들기",
               .ja = "自分の AI でカスタム質問集を作る",
               .zh = "用你的 AI 生成定制题库"});
}

QString customBankSubtitle() {
  return pick({.en = "Send the prompt and your résumé to the AI you use. It asks you one question "
                     "at a time and finally gives a bank already written in Orvane's format.",
               .ko = "프롬프트와 이력서를 자주 쓰는 AI에게 보내세요. 한 번에 하나씩 질문한 뒤, "
                     "마지막에 Orvane 형식으로 작성된 질문 은행을 줍니다.",
               .ja = "プロンプトと履歴書をいつもの AI に送ってください。一問一答で質問したあと、"
                     "Orvane の形式で書かれた質問集を出してくれます。",
               .zh = "把提示词和简历发给你常用的 AI，它会一问一答地问你，最后给出一份按 Orvane "
                     "格式写好的题库。"});
}

QString customBankClose() {
  return pick({.en = "Close", .ko = "닫기", .ja = "閉じる", .zh = "关闭"});
}

// The circled number pairs this title with customBankStepImport, so a step added or moved means
// renumbering both in all four languages.
QString customBankStepPrompt() {
  return pick({.en = "① Copy the prompt for your AI",
               .ko = "① AI용 프롬프트 복사",
               .ja = "① AI 用のプロンプトをコピー",
               .zh = "① 复制提示词给你的 AI"});
}

QString customBankStepImport() {
  return pick({.en = "② Import the AI's bank",
               .ko = "② AI가 준 질문 은행 가져오기",
               .ja = "② AI の質問集を取り込む",
               .zh = "② 导入 AI 给的题库"});
}

QString customBankPrivacyNote() {
  return pick({.en = "Your résumé and banks stay on this computer and are not uploaded to Orvane; "
                     "they are used only for interview practice. You send the prompt's material "
                     "to the AI you choose yourself.",
               .ko = "이력서와 질문 은행은 이 컴퓨터에만 저장되며 Orvane에 업로드되지 않습니다. "
                     "면접 연습에만 쓰입니다. 프롬프트 속 자료는 직접 고른 AI에 직접 보냅니다.",
               .ja = "履歴書と質問集はこのコンピューターにだけ保存され、Orvane にはアップロードされ"
                     "ません。面接練習にだけ使います。プロンプトの資料はご自身で選んだ AI に"
                     "ご自身で送ります。",
               .zh = "简历和题库只存在这台电脑，不上传 Orvane；仅用于面试练习。提示词里的资料由你"
                     "自己发给你选的 AI。"});
}

QString customBankTargetCompany() {
  return pick({.en = "Company", .ko = "지원 회사", .ja = "志望企業", .zh = "目标公司"});
}

// The sample company keeps its Japanese name in all four languages; only the words around it are
// translated. The bracketed part tells the user that this field may stay empty.
QString customBankPromptCompanyPlaceholder() {
  return pick({.en = "e.g. ミライ物流テック (leave empty and the AI asks you)",
               .ko = "예: ミライ物流テック(비워 두면 AI가 물어봅니다)",
               .ja = "例：ミライ物流テック（空欄なら AI が聞きます）",
               .zh = "例如：ミライ物流テック（不填就让 AI 问你）"});
}

QString customBankCopyPrompt() {
  return pick(
      {.en = "Copy prompt", .ko = "프롬프트 복사", .ja = "プロンプトをコピー", .zh = "复制提示词"});
}

QString customBankCopied() {
  return pick({.en = "Copied", .ko = "복사됨", .ja = "コピーしました", .zh = "已复制"});
}

// One line holds the whole round trip in the order the user follows it. The arrows are its only
// separators, so a new step needs its own arrow in each version.
QString customBankHint() {
  return pick({.en = "Steps: copy → open ChatGPT / Claude / Gemini → paste → send your résumé → "
                     "answer its questions → copy the bank it gives last",
               .ko = "순서: 복사 → ChatGPT / Claude / Gemini 열기 → 붙여넣기 → 이력서 보내기 → "
                     "질문에 답하기 → 마지막에 준 질문 은행 복사",
               .ja = "手順：コピー → ChatGPT / Claude / Gemini を開く → 貼り付け → 履歴書を送る → "
                     "質問に答える → 最後に出た質問集をコピー",
               .zh = "步骤：复制 → 打开 ChatGPT / Claude / Gemini → 粘贴 → 发简历 → 回答它的问题 → "
                     "复制它最后给的题库"});
}

QString customBankNext() {
  return pick({.en = "Next: import →",
               .ko = "다음: 가져오기 →",
               .ja = "次へ：取り込み →",
               .zh = "下一步：导入 →"});
}

QString customBankCompanyName() {
  return pick({.en = "Company name", .ko = "회사명", .ja = "会社名", .zh = "公司名"});
}

// The 题库 inside the quoted heading is part of the bank's first line, not interface wording, so it
// is left untranslated. The versions other than Chinese explain it in brackets instead.
QString customBankImportCompanyPlaceholder() {
  return pick({.en = "Leave empty to use the bank's first line “# Company 题库” (question bank)",
               .ko = "비워 두면 첫 줄 「# 회사명 题库」(질문집)을 씁니다",
               .ja = "空欄なら質問集の 1 行目「# 会社名 题库」（質問集）を使います",
               .zh = "留空就用题库第一行「# 公司名 题库」"});
}

QString customBankChooseFile() {
  return pick(
      {.en = "Choose file…", .ko = "파일 선택…", .ja = "ファイルを選択…", .zh = "选择文件…"});
}

QString customBankCheck() {
  return pick({.en = "Check", .ko = "검사", .ja = "チェック", .zh = "检查"});
}

QString customBankEditorPlaceholder() {
  return pick({.en = "Paste the AI's bank here, or drag a .md / .txt file in",
               .ko = "AI가 준 질문 은행을 여기에 붙여넣거나 .md / .txt 파일을 끌어 놓으세요",
               .ja = "AI の質問集をここに貼り付けるか、.md / .txt ファイルをドラッグしてください",
               .zh = "把 AI 给的题库粘贴到这里，或把 .md / .txt 文件拖进来"});
}

// Returns only the word that follows a number, not the number itself. The count matters to English
// alone: 1 gives "question", while 0 or 5 gives "questions".
QString customBankQuestionsLabel(qint64 count) {
  return pick({.en = count == 1 ? "question" : "questions", .ko = "문항", .ja = "問", .zh = "题"});
}

// The Korean, Japanese and Chinese versions begin with a counter word, so they only read correctly
// straight after a number, as in "3個の逆質問". The Chinese one keeps the Japanese term 逆質問.
QString customBankReverseLabel(qint64 count) {
  return pick({.en = count == 1 ? "reverse question" : "reverse questions",
               .ko = "개 역질문",
               .ja = "個の逆質問",
               .zh = "个逆質問"});
}

QString customBankQuickCardLabel() {
  return pick({.en = "company card",
               .ko = "회사 요약 카드",
               .ja = "会社クイックカード",
               .zh = "公司速查卡"});
}

// A bare word to be joined with a label such as customBankQuickCardLabel. English puts it in
// front, "With company card", while Japanese reads naturally with it behind, "会社クイックカードあり"; the
// order is left to the caller.
QString customBankYes() { return pick({.en = "With", .ko = "있음", .ja = "あり", .zh = "有"}); }

QString customBankNo() { return pick({.en = "No", .ko = "없음", .ja = "なし", .zh = "无"}); }

// Another fragment that needs a number before it, as in "2 to confirm" or "2 题待确认". It takes no
// count because the English wording is the same for one and for many.
QString customBankToConfirmLabel() {
  return pick(
      {.en = "to confirm", .ko = "문항 확인 필요", .ja = "問に【要確認】", .zh = "题待确认"});
}

QString customBankNoIssues() {
  return pick({.en = "The format is fine",
               .ko = "형식에 문제가 없습니다",
               .ja = "形式に問題なし",
               .zh = "格式没问题"});
}

// Returns the whole line, not just the prefix: the message is appended as it comes, so it must
// already be in the interface language.
QString customBankFixedPrefix(const QString& message) {
  return pick({.en = "Fixed: " + message,
               .ko = "자동 수정: " + message,
               .ja = "自動で修正：" + message,
               .zh = "已自动修好：" + message});
}

// The company name is quoted in the style of each language, curly quotes in English and corner
// brackets in the others. As in bankSavedMessage, the count parameter makes the namespace on the
// helper necessary.
QString customBankExisting(const QString& company, qint64 count) {
  return pick(
      {.en = "“" + company + "” already has " + ui_text::count(count, "question", "questions"),
       .ko = "「" + company + "」에 이미 " + number(count) + "문항이 있습니다",
       .ja = "「" + company + "」にはすでに " + number(count) + " 問あります",
       .zh = "「" + company + "」已有 " + number(count) + " 题"});
}

// Tells the user what happens to existing questions, so this wording has to stay in step with what
// merging does. Its counterpart, customBankModeOverwrite, is a bare verb.
QString customBankModeMerge() {
  return pick({.en = "Merge (same questions replaced, new ones appended)",
               .ko = "병합(같은 질문은 교체, 새 질문은 추가)",
               .ja = "統合（同じ質問は差し替え、新しい質問は追加）",
               .zh = "合并（同题换新、新题追加）"});
}

QString customBankModeOverwrite() {
  return pick({.en = "Overwrite", .ko = "덮어쓰기", .ja = "上書き", .zh = "覆盖"});
}

QString customBankDone() { return pick({.en = "Done", .ko = "완료", .ja = "完了", .zh = "完成"}); }

// Promises two effects, importing and selecting the company, unlike customBankFileConfirm, which
// speaks of importing alone.
QString customBankImport() {
  return pick({.en = "Import and select this company",
               .ko = "가져오고 이 회사 선택",
               .ja = "取り込んでこの会社を選ぶ",
               .zh = "导入并选中这家公司"});
}

QString customBankFileConfirm() {
  return pick({.en = "Import", .ko = "가져오기", .ja = "取り込む", .zh = "导入"});
}

QString customBankFileMessage() {
  return pick({.en = "Choose the bank file your AI wrote (.md or .txt)",
               .ko = "AI가 작성한 질문 은행 파일(.md 또는 .txt)을 선택하세요",
               .ja = "AI が書いた質問集ファイル（.md または .txt）を選んでください",
               .zh = "选择 AI 写好的题库文件（.md 或 .txt）"});
}

// Follows Qt's name filter syntax: a description, then patterns in ASCII brackets separated by
// spaces. Translate only the description; full-width brackets, used elsewhere in the Japanese and
// Chinese texts, would keep Qt from finding the patterns.
QString customBankFileFilter() {
  return pick({.en = "Text or Markdown (*.md *.txt *.markdown *.text)",
               .ko = "텍스트 또는 Markdown (*.md *.txt *.markdown *.text)",
               .ja = "テキストまたは Markdown (*.md *.txt *.markdown *.text)",
               .zh = "文本或 Markdown (*.md *.txt *.markdown *.text)"});
}

QString bankPageCurrentCompany() {
  return pick({.en = "Interview company",
               .ko = "현재 면접 회사",
               .ja = "現在の面接先",
               .zh = "当前面试公司"});
}

QString bankPageSetCompany() {
  return pick({.en = "Set as interview company",
               .ko = "면접 회사로 설정",
               .ja = "面接先に設定",
               .zh = "设为面试公司"});
}

QString bankPageOpenFolder() {
  return pick({.en = "Open bank folder",
               .ko = "질문 은행 폴더 열기",
               .ja = "質問集フォルダを開く",
               .zh = "打开题库文件夹"});
}

QString bankPageCustomBank() {
  return pick({.en = "Custom bank with AI",
               .ko = "AI로 맞춤 질문 은행 만들기",
               .ja = "AI でカスタム質問集を作る",
               .zh = "用 AI 生成定制题库"});
}

QString bankPageCustomBankHelp() {
  return pick({.en = "Copy the prompt for your AI, then import the bank it gives in one step",
               .ko = "AI에게 줄 프롬프트를 복사한 뒤, 받은 질문 은행을 한 번에 가져옵니다",
               .ja = "AI 用のプロンプトをコピーし、返ってきた質問集をワンクリックで取り込みます",
               .zh = "复制提示词给你的 AI，再把它给的题库一键导入"});
}

QString bankPageChooseFolder() {
  return pick(
      {.en = "Choose folder", .ko = "폴더 선택", .ja = "フォルダを選択", .zh = "选择文件夹"});
}

QString bankPageChooseFolderHelp() {
  return pick({.en = "Choose any local bank folder or Obsidian vault",
               .ko = "로컬 질문 은행 폴더나 Obsidian 폴더를 선택합니다",
               .ja = "任意のローカル質問集フォルダや Obsidian フォルダを選びます",
               .zh = "选择任意本地题库目录或 Obsidian 文件夹"});
}

QString bankPageChooseFolderPrompt() {
  return pick({.en = "Choose bank folder",
               .ko = "질문 은행 폴더 선택",
               .ja = "質問集フォルダを選択",
               .zh = "选择题库文件夹"});
}

// The English "Q" is an abbreviation that suits any number, so no singular or plural has to be
// chosen here.
QString bankPageCount(qint64 count) {
  return pick({.en = number(count) + " Q",
               .ko = number(count) + " 문항",
               .ja = number(count) + " 問",
               .zh = number(count) + " 题"});
}

QString bankPageHighlights() {
  return pick({.en = "Highlights", .ko = "회사 강점", .ja = "会社の魅力", .zh = "公司亮点"});
}

QString bankPageBusiness() {
  return pick({.en = "Core business", .ko = "핵심 사업", .ja = "主要事業", .zh = "核心业务"});
}

QString bankPageToConfirm() {
  return pick({.en = "To confirm", .ko = "확인 필요", .ja = "要確認", .zh = "需确认"});
}

std::optional<QString> bankPageSubtitle(const QString& heading) {
  // The keys are the Chinese headings as they stand in the file, whatever the interface language.
  // The comparison is exact, so "备注：" or a heading with a stray space matches none of them and
  // ends in nullopt.
  if (heading == QString::fromUtf8("招聘要求")) {
    return pick({.en = "Job requirements", .ko = "채용 요건", .ja = "募集要項", .zh = "招聘要求"});
  }
  if (heading == QString::fromUtf8("说明会记录")) {
    return pick(
        {.en = "Briefing notes", .ko = "설명회 기록", .ja = "説明会メモ", .zh = "说明会记录"});
  }
  if (heading == QString::fromUtf8("备注")) {
    return pick({.en = "Notes", .ko = "메모", .ja = "メモ", .zh = "备注"});
  }
  return std::nullopt;
}

QString bankPageReverse() {
  return pick({.en = "Reverse questions", .ko = "역질문", .ja = "逆質問", .zh = "逆質問"});
}

QString bankPageNoNotes(const QString& company) {
  const QString file = QString::fromUtf8("题库/") + company + QStringLiteral(".md");
  // The section name 各社速记 is quoted as the user must type it in the bank, so it is not translated,
  // only explained in brackets outside Chinese.
  return pick(
      {.en = "This company has no quick notes yet. Add them under “各社速记” (company notes) in "
             "the general bank or in " +
             file + " and they show here.",
       .ko = "이 회사의 요약 메모가 아직 없습니다. 공통 질문 은행의 「各社速记」(회사별 메모)나 " +
             file + "에 추가하면 여기에 표시됩니다.",
       .ja = "この会社の速記はまだありません。共通質問集の「各社速记」（各社のメモ）か " + file +
             " に書き足すと、ここに表示されます。",
       .zh =
           "这家公司还没有速记。在通用题库的「各社速记」或 " + file + " 里补上，这里会自动显示。"});
}

QString bankPageEntries() {
  return pick(
      {.en = "Bank entries", .ko = "질문 은행 항목", .ja = "質問集の項目", .zh = "题库条目"});
}

QString bankPageNoCompanyEntries() {
  return pick({.en = "This company has no bank entries of its own yet; the interview uses the "
                     "general bank.",
               .ko = "이 회사 전용 항목이 아직 없습니다. 면접에서는 공통 질문 은행을 씁니다.",
               .ja = "この会社専用の項目はまだありません。面接では共通質問集を使います。",
               .zh = "这家公司还没有专属题库条目；面试时会用通用题库。"});
}

// The folder is shown so that the user can see which place was searched.
QString bankPageNoGeneralBank(const QString& folder) {
  return pick({.en = "No general bank found (" + folder + ")",
               .ko = "공통 질문 은행을 읽지 못했습니다(" + folder + ")",
               .ja = "共通質問集が見つかりません（" + folder + "）",
               .zh = "没读到通用题库（" + folder + "）"});
}

// Differs from bankPageToConfirm only in English, where it is the short capitalised "CHECK"; the
// other three versions are the same and should be changed together.
QString bankPageNeedsConfirm() {
  return pick({.en = "CHECK", .ko = "확인 필요", .ja = "要確認", .zh = "需确认"});
}

}  // namespace orvane::UIText
