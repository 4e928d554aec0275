/*
 * Words the results of importing a question bank: names of its sections, repairs made to the
 * pasted text, problems found in it, and reasons why a merge or save did not happen. The functions
 * only build text from the titles, excerpts and counts they are given; finding the problem is up
 * to the caller. Wordings in all languages quote marks and headings of the bank format as they are
 * typed in the file, with a translation in brackets where the reader may need one. Two warnings
 * that quote Japanese leave out the conversion to Traditional characters.
 */
#include "model/text/ui_text_bank_import.h"

#include "model/text/app_language.h"
#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::number;
using ui_text::pick;
using ui_text::Variants;

namespace {

// The Simplified Chinese wording also for a Traditional Chinese interface.
QString pickUnconverted(const Variants& variants) {
  // Returning the Chinese wording directly skips the conversion that pick does for Traditional
  // Chinese. All other languages, Simplified Chinese included, still go through pick.
  return currentAppLanguage() == AppLanguage::traditionalChinese ? variants.zh : pick(variants);
}

}  // namespace

QString bankSectionWhole() {
  return pick({.en = "Overall", .ko = "전체", .ja = "全体", .zh = "整体"});
}

QString bankSectionQuestions() {
  return pick({.en = "Questions", .ko = "문답", .ja = "問答", .zh = "问答"});
}

QString bankSectionQuickCard() {
  return pick({.en = "Company card",
               .ko = "회사 요약 카드",
               .ja = "会社クイックカード",
               .zh = "公司速查卡"});
}

QString bankSectionReverse() {
  return pick({.en = "Reverse questions", .ko = "역질문", .ja = "逆質問", .zh = "逆質問"});
}

QString bankFixUnwrappedCodeFence() {
  // The three backticks are shown literally, since they are what the user would see in the pasted
  // text.
  return pick(
      {.en = "Removed the ``` code block around the bank and the remarks before and after it",
       .ko = "바깥을 감싼 ``` 코드 블록과 앞뒤 설명 문장을 없앴습니다",
       .ja = "外側の ``` コードブロックと前後の説明文を取り除きました",
       .zh = "去掉了包在外面的 ``` 代码块和前后的说明文字"});
}

QString bankFixFullWidthHeadingMark() {
  // The two marks look alike but are different characters: ＃ is the full-width form, and a
  // Markdown heading needs the plain #.
  return pick({.en = "Changed full-width ＃ to #",
               .ko = "전각 ＃ 를 # 로 바꿨습니다",
               .ja = "全角の ＃ を # に直しました",
               .zh = "全角 ＃ 改成了 #"});
}

// title is the heading as found in the import, quoted so that the user can see which part was
// taken for the card.
QString bankFixTakenAsQuickCard(const QString& title) {
  return pick({.en = "Took “" + title + "” as the company card",
               .ko = "「" + title + "」을(를) 회사 요약 카드로 봤습니다",
               .ja = "「" + title + "」を会社クイックカードとして扱いました",
               .zh = "「" + title + "」当作公司速查卡"});
}

QString bankFixTakenAsReverse(const QString& title) {
  // English also shows “## 逆質問” and Korean adds the term in brackets, because that is the heading
  // the bank uses whatever the interface language is.
  return pick({.en = "Took “" + title + "” as the reverse questions (## 逆質問)",
               .ko = "「" + title + "」을(를) 역질문(逆質問)으로 봤습니다",
               .ja = "「" + title + "」を逆質問として扱いました",
               .zh = "「" + title + "」当作逆質問"});
}

// Differs from bankFixTakenAsQuickCard in that the part was added to the card and did not become
// the card itself.
QString bankFixMergedIntoQuickCard(const QString& title) {
  return pick({.en = "Merged “" + title + "” into the company card",
               .ko = "「" + title + "」을(를) 회사 요약 카드에 합쳤습니다",
               .ja = "「" + title + "」を会社クイックカードにまとめました",
               .zh = "「" + title + "」并进公司速查卡"});
}

QString bankFixQuestionLines() {
  return pick({.en = "Rewrote question lines as **Q1. …**",
               .ko = "질문 줄을 **Q1. …** 형식으로 고쳤습니다",
               .ja = "質問の行を **Q1. …** の形に直しました",
               .zh = "题目行改成了 **Q1. …** 写法"});
}

QString bankFixPointsLabel() {
  // 答题要点 is a label of the bank format, so it stays in Chinese in all four wordings and is
  // explained in brackets in the other languages.
  return pick({.en = "Unified the “答题要点” (answer points) label",
               .ko = "「答题要点」(답변 요점) 표기를 통일했습니다",
               .ja = "「答题要点」（回答のポイント）の書き方を揃えました",
               .zh = "「答题要点」的写法统一了"});
}

QString bankFixInlineAnswers() {
  return pick({.en = "Turned answers starting with “A：/回答：” (answer) into > quotes",
               .ko = "「A：/回答：」(답변)로 시작하는 답변을 > 인용으로 바꿨습니다",
               .ja = "「A：/回答：」で始まる回答を > の引用に直しました",
               .zh = "「A：/回答：」开头的回答改成了 > 引用"});
}

QString bankFixAnswerQuote() {
  return pick({.en = "Added > in front of answers",
               .ko = "답변 앞에 > 를 붙였습니다",
               .ja = "回答の前に > を付けました",
               .zh = "回答前补上了 >"});
}

QString bankFixConfirmationMarkers() {
  // The marker changes from Simplified Chinese in plain brackets to Japanese in 【】. Both spellings
  // are shown as typed, so a translation of them would make the message useless for searching in
  // the file.
  return pick({.en = "Changed [要确认] to 【要確認】 (to be confirmed)",
               .ko = "[要确认] 를 【要確認】(확인 필요)로 바꿨습니다",
               .ja = "[要确认] を【要確認】に直しました",
               .zh = "[要确认] 改成了 【要確認】"});
}

QString bankCompanyHasSlashOrColon(const QString& company) {
  return pick({.en = "The company name “" + company + "” cannot contain / or :",
               .ko = "회사 이름 「" + company + "」에는 / 나 : 를 쓸 수 없습니다",
               .ja = "会社名「" + company + "」に / や : は使えません",
               .zh = "公司名「" + company + "」里不能有 / 或 :"});
}

QString bankCompanyNotAFileName(const QString& company) {
  // The limits of 80 characters and 200 bytes are typed into each wording, so they have to be
  // changed together with the check. Both are named because either can be the first to be passed:
  // at three UTF-8 bytes per kanji, 66 kanji take 198 bytes and 67 take 201, well below 80
  // characters.
  return pick({.en = "The company name “" + company +
                     "” cannot be a file name: it may not start with a dot, hold line breaks or "
                     "control characters, or be longer than 80 characters (200 bytes)",
               .ko = "회사 이름 「" + company +
                     "」은(는) 파일 이름으로 쓸 수 없습니다. 점으로 시작하거나 줄바꿈·제어 문자를 "
                     "넣을 수 없고, 80자(200바이트)를 넘을 수 없습니다",
               .ja = "会社名「" + company +
                     "」はファイル名に使えません。点で始まる名前、改行や制御文字を含む名前、80 "
                     "文字（200 バイト）を超える名前は使えません",
               .zh = "公司名「" + company +
                     "」不能用作文件名：不能以 . 开头，不能有换行或控制字符，也不能超过 80 个字"
                     "（200 字节）"});
}

QString bankNoCompanyName() {
  // The first line to be written, “# Company 题库”, keeps 题库 in all languages because it is part of
  // the format; only the company part stands for something the user fills in.
  return pick({.en = "No company name: enter one above, or have the AI write “# Company 题库” "
                     "(题库: question bank) on its first line",
               .ko = "회사 이름이 없습니다. 위에 회사 이름을 입력하거나, AI에게 첫 줄에 「# 회사명 "
                     "题库」(题库: 질문집)라고 쓰게 하세요",
               .ja = "会社名がありません。上で会社名を入力するか、AI に 1 行目を「# 会社名 "
                     "题库」（题库＝質問集）と書かせてください",
               .zh = "没有公司名：在上面填公司名，或让 AI 第一行写「# 公司名 题库」"});
}

// For the case where the pasted reply looks like questions from the AI to the user. It tells them
// to finish that conversation, whereas bankNoQuestionsFormat explains how a question has to be
// written.
QString bankNoQuestionsAIStillAsking() {
  return pick(
      {.en = "No questions found. The AI seems to be still asking you questions instead of "
             "giving the final bank: answer them in the AI chat, then copy its last "
             "reply.",
       .ko = "질문을 찾지 못했습니다. AI가 아직 질문하는 중이고 최종 질문집을 내놓지 않은 것 "
             "같습니다. AI 쪽에서 질문에 답한 뒤 마지막 답변을 복사하세요.",
       .ja = "質問が見つかりません。AI がまだ質問している途中で、最終的な質問集を出していない"
             "ようです。AI 側で質問に答えてから、最後の回答をコピーしてください。",
       .zh = "没找到题目。像是 AI 还在提问、没有输出最终题库——回到 AI 那边回答完它的问题，"
             "再复制最后那份。"});
}

QString bankNoQuestionsFormat() {
  // Shows the form with a number and text inside the bold marks, then an answer line starting with
  // >. These are the same forms that bankFixQuestionLines and bankFixAnswerQuote report as
  // repairs.
  return pick({.en = "No questions found. Write each question on a line of its own as **Q1. "
                     "Question**, with the answer on the next line starting with >.",
               .ko = "질문을 찾지 못했습니다. 질문마다 한 줄에 **Q1. 질문** 으로 쓰고, 다음 줄에 > "
                     "로 시작하는 답변을 쓰세요.",
               .ja =
                   "質問が見つかりません。質問は 1 問ずつ **Q1. 質問** の形で 1 行に書き、次の行に "
                   "> で始まる回答を書いてください。",
               .zh = "没找到题目。每道题要单独一行写成 **Q1. 题目**，下一行 > 开头写回答。"});
}

QString bankNoQuickCard() {
  // A warning about a consequence, not a refusal: it says what the notch will lack during the
  // interview.
  return pick({.en = "No “## 公司速查卡” (company card): the notch will show no company highlights "
                     "during the interview",
               .ko = "「## 公司速查卡」(회사 요약 카드)가 없습니다. 면접 중 노치에 회사 포인트가 "
                     "표시되지 않습니다",
               .ja = "「## 公司速查卡」（会社クイックカード）がありません。面接中、ノッチに会社の"
                     "ポイントが表示されません",
               .zh = "没有「## 公司速查卡」：面试时刘海里不会有公司亮点"});
}

QString bankNoReverseQuestions() {
  // Skips the conversion because the sentence quotes Japanese that the user has to recognise: the
  // heading 逆質問 and the interviewer's question.
  return pickUnconverted(
      {.en = "No “## 逆質問” (reverse questions): when asked “何か質問はありますか” (“Do you "
             "have any questions?”) only generic questions will be offered",
       .ko = "「## 逆質問」(역질문)가 없습니다. 「何か質問はありますか」(질문 있으신가요?)라는 "
             "질문을 받으면 일반적인 역질문만 나옵니다",
       .ja = "「## 逆質問」がありません。「何か質問はありますか」と聞かれたとき、一般的な逆質問"
             "しか出せません",
       .zh = "没有「## 逆質問」：被问「何か質問はありますか」时只会用通用的反问"});
}

QString bankNoAnswer(const QString& excerpt) {
  return pick({.en = "“" + excerpt + "” has no answer",
               .ko = "「" + excerpt + "」에 답변이 없습니다",
               .ja = "「" + excerpt + "」に回答がありません",
               .zh = "「" + excerpt + "」没有回答"});
}

QString bankPlainFormAnswer(const QString& excerpt) {
  // である体 and です・ます体 are Japanese terms, and a conversion to Traditional Chinese would turn 体 into
  // 體. Skipping it also leaves the quoted excerpt as it stands in the bank.
  return pickUnconverted(
      {.en = "The answer to “" + excerpt +
             "” reads like である体／だ体 (plain style); in an interview です・ます体 (polite "
             "style) is better",
       .ko = "「" + excerpt +
             "」의 답변이 である体／だ体(평어체) 같습니다. 면접에서는 です・ます体(경어체)를 "
             "권합니다",
       .ja = "「" + excerpt +
             "」の回答がである体／だ体のようです。面接ではです・ます体がおすすめ"
             "です",
       .zh = "「" + excerpt + "」的回答像是である体／だ体，面试里建议改成です・ます体"});
}

QString bankNoPoints(const QString& excerpt) {
  // Says what happens without the points: the notch falls back to the keywords of the answer. The
  // label is quoted with its full-width colon, as it is written in the file.
  return pick({.en = "“" + excerpt +
                     "” has no “答题要点：” (answer points); the notch shows only "
                     "the answer's keywords",
               .ko = "「" + excerpt +
                     "」에 「答题要点：」(답변 요점)가 없습니다. 노치에는 답변의 "
                     "키워드만 표시됩니다",
               .ja = "「" + excerpt +
                     "」に「答题要点：」（回答のポイント）がありません。ノッチには"
                     "回答のキーワードだけが表示されます",
               .zh = "「" + excerpt + "」没有「答题要点：」，刘海里只显示回答的关键词"});
}

QString bankDuplicateQuestion(const QString& excerpt) {
  // The excerpt comes from the later of the two questions, as the wording speaks of an earlier
  // one.
  return pick({.en = "“" + excerpt + "” repeats an earlier question",
               .ko = "「" + excerpt + "」은(는) 앞의 질문과 중복됩니다",
               .ja = "「" + excerpt + "」は前の質問と重複しています",
               .zh = "「" + excerpt + "」和前面的题重复了"});
}

// Both counts have the same type, so swapped arguments would compile and still read well. kept is
// what would survive the merge and original is what the file holds now: 3 and 10 give “only 3 of
// its 10 questions”.
QString bankMergeWouldDropContent(qint64 kept, qint64 original) {
  const QString k = number(kept);
  const QString o = number(original);
  // English names the kept count first, the other three the original count first, as in “10 题里的 3
  // 题”. That is why the numbers are placed separately in each sentence.
  return pick(
      {.en = "The existing bank file is written in an unusual way: merging would keep only " + k +
             " of its " + o +
             " questions, so nothing was merged. Choose “Overwrite” (the old file is backed up "
             "to the bank's backup folder 题库/备份/), or merge by hand in the file.",
       .ko = "기존 질문집 파일의 형식이 특이해서 병합하면 " + o + "개 질문 중 " + k +
             "개만 남습니다. 그래서 병합하지 않았습니다. 「덮어쓰기」를 고르거나(이전 파일은 "
             "질문집 백업 폴더 题库/备份/에 백업됩니다) 파일에서 직접 합치세요.",
       .ja = "既存の質問集ファイルの書き方が特殊なため、統合すると " + o + " 問のうち " + k +
             " 問しか残りません。統合はしていません。「上書き」を選ぶか（古いファイルは質問集の"
             "バックアップフォルダ 题库/备份/ に保存されます）、ファイルで手動で統合してください。",
       .zh =
           "原来的题库文件写法特殊，合并只能保留 " + o + " 题里的 " + k +
           " 题，所以没有合并。可以选「覆盖」（旧文件会备份到 题库/备份/），或在文件里手动合并。"});
}

QString bankInvalidCompanyName() {
  // Also covers an empty name, so unlike bankCompanyHasSlashOrColon it doesn't quote the name.
  return pick({.en = "The company name cannot be empty or contain / or :.",
               .ko = "회사 이름은 비워 둘 수 없고 / 나 : 를 넣을 수 없습니다.",
               .ja = "会社名は空にできず、/ や : も使えません。",
               .zh = "公司名不能为空，也不能含 / 或 :。"});
}

QString bankSavedFileUnreadable() {
  // Reports a check on the result and not on the input: the text about to be saved yielded no
  // questions when read, so the save was given up.
  return pick({.en = "The app could not read any questions from the file it would save, so "
                     "nothing was saved.",
               .ko = "저장할 파일에서 앱이 질문을 읽지 못해 저장하지 않았습니다.",
               .ja = "保存するファイルから質問を読み取れなかったため、保存していません。",
               .zh = "存好的文件 App 读不出条目，没有保存。"});
}

QString bankExistingFileUnreadableNoMerge() {
  // Offers overwriting as a way out because it needs no reading of the old file, which is backed
  // up unchanged. Merging needs its text, so that works only after the file is saved as UTF-8.
  return pick(
      {.en = "The existing bank file cannot be read as UTF-8 text, so nothing was merged. "
             "Choose “Overwrite” (the old file is backed up unchanged to the bank's backup "
             "folder 题库/备份/), or save the file as UTF-8 first.",
       .ko = "기존 질문집 파일을 UTF-8 텍스트로 읽을 수 없어 병합하지 않았습니다. "
             "「덮어쓰기」를 고르거나(이전 파일은 그대로 질문집 백업 폴더 题库/备份/에 "
             "백업됩니다) 먼저 파일을 UTF-8로 저장하세요.",
       .ja = "既存の質問集ファイルを UTF-8 のテキストとして読めないため、統合していません。"
             "「上書き」を選ぶか（古いファイルはそのまま質問集のバックアップフォルダ 题库/备份/ "
             "に保存されます）、先にファイルを UTF-8 で保存し直してください。",
       .zh = "原来的题库文件不是 UTF-8 文本，读不出来，所以没有合并。可以选「覆盖」（旧文件"
             "会原样备份到 题库/备份/），或先把文件另存为 UTF-8。"});
}

QString bankCardMergeWouldDropContent(qint64 kept, qint64 original) {
  const QString k = number(kept);
  const QString o = number(original);
  // Here all languages show the counts as kept/original, so 3 and 10 read “3/10”. Unlike
  // bankMergeWouldDropContent it doesn't offer overwriting; the user is asked to copy the card
  // facts by hand.
  return pick(
      {.en = "The existing bank file holds writing the app does not recognise (after rewriting "
             "only " +
             k + "/" + o +
             " questions would remain), so nothing was written. Please copy the card facts "
             "into it by hand.",
       .ko = "기존 질문집 파일에 앱이 알아보지 못하는 형식이 있습니다(다시 쓰면 " + k + "/" + o +
             "개 질문만 남음). 그래서 쓰지 않았습니다. 요약 카드 내용을 직접 복사해 넣어 주세요.",
       .ja = "既存の質問集ファイルに、アプリが認識できない書き方があります（書き直すと " + k + "/" +
             o +
             " 問しか残りません）。書き込んでいません。クイックカードの内容を手動でコピーして"
             "ください。",
       .zh = "原题库文件里有 App 认不出的写法（重写后只剩 " + k + "/" + o +
             " 题），没有写入。请手动把速查卡内容复制进去。"});
}

QString bankCardExistingFileUnreadable() {
  // The counterpart of bankExistingFileUnreadableNoMerge for card facts. It suggests re-saving the
  // file or copying by hand, and says plainly that nothing was written, so the user knows the old
  // file is as it was.
  return pick({.en = "The existing bank file cannot be read as UTF-8 text, so nothing was written. "
                     "Save it as UTF-8 first, or copy the card facts into it by hand.",
               .ko = "기존 질문집 파일을 UTF-8 텍스트로 읽을 수 없어 쓰지 않았습니다. 먼저 UTF-8로 "
                     "저장하거나 요약 카드 내용을 직접 복사해 넣어 주세요.",
               .ja =
                   "既存の質問集ファイルを UTF-8 のテキストとして読めないため、書き込んでいません。"
                   "先に UTF-8 で保存し直すか、クイックカードの内容を手動でコピーしてください。",
               .zh = "原题库文件不是 UTF-8 文本，读不出来，没有写入。请先把它另存为 UTF-8，或手动把"
                     "速查卡内容复制进去。"});
}

}  // namespace orvane::UIText
