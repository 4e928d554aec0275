/*
 * Supplies the wording of the rewrite picker and of the draft, import and card merge pages. Apart
 * from the language name "English", each text passes four variants to pick, which returns the one
 * to show. Nothing is stored between calls, so a page has to call again to follow a language
 * change. Arguments such as a company name, a reason or an error detail are joined in before pick
 * runs, which makes them part of whatever pick does to the chosen text.
 */
#include "model/text/ui_text_briefing_import.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::number;
using ui_text::pick;

// The designated initializers must stay in the order en, ko, ja, zh, because C++20 accepts them
// only in the order the members are declared.
QString rewriteModeTitle() {
  return pick({.en = "Rewrite mode", .ko = "수정 방식", .ja = "書き直し方", .zh = "改稿方式"});
}

QString rewriteEffortQuick() {
  return pick({.en = "Quick", .ko = "빠르게", .ja = "クイック", .zh = "快速"});
}

QString rewriteEffortDeep() {
  return pick({.en = "Deep", .ko = "깊이", .ja = "じっくり", .zh = "深度"});
}

// The company is joined to the title before pick, so under Traditional Chinese the name is
// converted along with the rest. "ACME" has nothing to convert and gives "ACME · 專屬面試稿" there. An
// empty name would leave the title starting with the separator.
QString draftPageTitle(const QString& company) {
  return pick({.en = company + " · Tailored interview draft",
               .ko = company + " · 맞춤 면접 원고",
               .ja = company + " · 専用の面接原稿",
               .zh = company + " · 专属面试稿"});
}

// Adjacent literals are joined with nothing between them, so the space at the end of an English or
// Korean piece is the only gap between two words. The Japanese and Chinese pieces break in
// mid-sentence without one. The text also makes promises about behaviour, such as adopted and
// edited answers being used in the interview, so it has to change together with that behaviour.
QString draftPageExplanation() {
  return pick(
      {.en = "Suggestions based on your persona and this company's minutes. Adopt, edit or keep "
             "the original for each; no experience you don't have is added. Adopted and edited "
             "answers are used automatically when you choose this company for an interview.",
       .ko = "페르소나와 이 회사의 회의록을 바탕으로 수정안을 드립니다. 항목마다 채택하거나, 직접 "
             "고치거나, 원문을 유지할 수 있고, 없는 경험은 더하지 않습니다. 채택하거나 고친 "
             "내용은 면접에서 이 회사를 고르면 자동으로 반영됩니다.",
       .ja = "ペルソナとこの企業の議事録をもとに修正案を出します。項目ごとに採用・手直し・原文の"
             "ままを選べます。ない経験は加えません。採用・手直しした内容は、面接でこの企業を選ぶと"
             "自動で使われます。",
       .zh = "根据你的人设档案和该公司纪要给出修改建议。每条可以采用、手改，或保留原文；不会加入"
             "你没有的经历。采用 / 手改后的内容，面试选这家公司时会自动带入。"});
}

QString draftGenerate() {
  return pick({.en = "Generate suggestions",
               .ko = "수정안 만들기",
               .ja = "修正案を作成",
               .zh = "生成改稿建议"});
}

QString draftRegenerate() {
  return pick({.en = "Generate again",
               .ko = "수정안 다시 만들기",
               .ja = "修正案を作り直す",
               .zh = "重新生成建议"});
}

QString draftWorking() {
  return pick({.en = "Generating", .ko = "만드는 중", .ja = "作成中", .zh = "生成中"});
}

// The three status texts mirror the choices on a suggestion: undecided until the user acts, then
// adopted or edited. They are display words in the current language, so code should not compare
// against them.
QString draftStatusPending() {
  return pick({.en = "Undecided", .ko = "미처리", .ja = "未処理", .zh = "未处理"});
}

QString draftStatusAdopted() {
  return pick({.en = "Adopted", .ko = "채택함", .ja = "採用済み", .zh = "已采用"});
}

QString draftStatusEdited() {
  return pick({.en = "Edited", .ko = "직접 고침", .ja = "手直し済み", .zh = "已手改"});
}

QString draftOriginal() {
  return pick({.en = "Original", .ko = "원문", .ja = "原文", .zh = "原文"});
}

// Takes the place of the original answer when there is none; the brackets mark it as a note and
// not as the user's own text.
QString draftNoOriginal() {
  return pick({.en = "(You don't have this one yet)",
               .ko = "(아직 이 항목이 없습니다)",
               .ja = "（この項目はまだありません）",
               .zh = "（你还没有这一项）"});
}

QString draftSuggestion() {
  return pick({.en = "Suggestion", .ko = "수정안", .ja = "修正案", .zh = "建议"});
}

// An empty reason would leave the bare label "Why: ", so check for one before calling. The
// full-width colon in Japanese and Chinese brings its own spacing, which is why no space follows
// it there.
QString draftReason(const QString& reason) {
  return pick({.en = "Why: " + reason,
               .ko = "이유: " + reason,
               .ja = "理由：" + reason,
               .zh = "为什么：" + reason});
}

// Same build as draftReason, with the same bare label when the argument is empty.
QString draftEvidence(const QString& evidence) {
  return pick({.en = "Based on: " + evidence,
               .ko = "근거: " + evidence,
               .ja = "根拠：" + evidence,
               .zh = "依据：" + evidence});
}

QString draftAdopt() {
  return pick({.en = "Adopt", .ko = "채택", .ja = "採用する", .zh = "采用建议"});
}

QString draftEdit() {
  return pick({.en = "Edit", .ko = "직접 고치기", .ja = "手直し", .zh = "手改"});
}

QString draftKeepOriginal() {
  return pick({.en = "Keep original", .ko = "원문 유지", .ja = "原文のまま", .zh = "保留原文"});
}

QString draftSaveEdit() {
  return pick({.en = "Save edit", .ko = "고친 내용 저장", .ja = "手直しを保存", .zh = "保存手改"});
}

// Worded the same as cardMergeCancel, but kept apart so that either page's button can be reworded
// alone.
QString draftCancelEdit() {
  return pick({.en = "Cancel", .ko = "취소", .ja = "キャンセル", .zh = "取消"});
}

QString importPageTitle() {
  return pick({.en = "Import other audio",
               .ko = "다른 오디오 가져오기",
               .ja = "ほかの音声を取り込む",
               .zh = "导入其他音频"});
}

// The list of file extensions is plain prose repeated in the four variants, not derived from the
// code that accepts files. A newly supported type has to be added to each variant by hand. The
// test pins the Simplified Chinese text exactly and rejects the words "Mac" and "Intel" in all
// languages, so edits here need the test in view.
QString importExplanation() {
  return pick(
      {.en = "Choose recordings, videos or transcripts on this computer (m4a / mp3 / wav / mp4 / "
             "mov / txt / md, several at once). Audio is turned into text on this computer and is "
             "not uploaded; only languages whose speech model is installed can be transcribed. "
             "Long files are processed in parts; you can cancel at any time.",
       .ko = "이 컴퓨터에 있는 녹음, 동영상 또는 녹취록을 고르세요(m4a / mp3 / wav / mp4 / mov / "
             "txt / md, 여러 개 선택 가능). 오디오는 이 컴퓨터에서 텍스트로 바뀌며 업로드되지 "
             "않습니다. 음성 모델이 설치된 언어만 받아쓸 수 있습니다. 긴 파일은 나누어 처리하며 "
             "언제든 취소할 수 있습니다.",
       .ja = "このコンピューターにある録音・動画・文字起こしを選んでください（m4a / mp3 / wav / "
             "mp4 / mov / txt / md、複数選択可）。音声はこのコンピューター上で文字にし、アップ"
             "ロードはしません。音声モデルがインストールされている言語だけ文字起こしできます。"
             "長いファイルは分けて処理し、いつでもキャンセルできます。",
       .zh = "选择这台电脑上的录音、视频或文字转写（m4a / mp3 / wav / mp4 / mov / txt / md，可多"
             "选）。音频在这台电脑上转成文字，不会上传；只能转写已安装语音模型的语言。长文件会分段"
             "处理，随时可以取消。"});
}

QString importChooseFiles() {
  return pick(
      {.en = "Choose files…", .ko = "파일 선택…", .ja = "ファイルを選択…", .zh = "选择文件…"});
}

// Names the three sorts of input in words, while importExplanation lists their extensions; keep
// the two in step.
QString importChooserMessage() {
  return pick({.en = "Choose the audio, video or text transcripts to import",
               .ko = "가져올 오디오, 동영상 또는 녹취록을 고르세요",
               .ja = "取り込む音声・動画・文字起こしを選んでください",
               .zh = "选择要导入的音频、视频或文字转写"});
}

QString importLanguage() {
  return pick({.en = "Language", .ko = "언어", .ja = "言語", .zh = "语言"});
}

QString importLanguageJapanese() {
  return pick({.en = "Japanese", .ko = "일본어", .ja = "日本語", .zh = "日语"});
}

QString importLanguageChinese() {
  return pick({.en = "Chinese", .ko = "중국어", .ja = "中国語", .zh = "中文"});
}

// Bypasses pick, so the name reads "English" under every interface language, unlike the Japanese
// and Chinese names above.
QString importLanguageEnglish() { return QStringLiteral("English"); }

QString importWaiting() {
  return pick({.en = "Waiting", .ko = "대기", .ja = "待機", .zh = "等待"});
}

QString importUnsupportedKind() {
  return pick({.en = "Unsupported type",
               .ko = "지원하지 않는 형식",
               .ja = "対応していない形式",
               .zh = "不支持的类型"});
}

QString importNothingRecognised() {
  return pick({.en = "Nothing was recognised",
               .ko = "인식된 내용이 없습니다",
               .ja = "認識できた内容がありません",
               .zh = "没有识别到内容"});
}

// A full sentence with its stop, like importNothingToImport, whereas importWaiting,
// importUnsupportedKind and importNothingRecognised are short states without one.
QString importCancelled() {
  return pick(
      {.en = "Cancelled.", .ko = "취소했습니다.", .ja = "キャンセルしました。", .zh = "已取消。"});
}

QString importNothingToImport() {
  return pick({.en = "Nothing to import.",
               .ko = "가져올 내용이 없습니다.",
               .ja = "取り込める内容がありません。",
               .zh = "没有可导入的内容。"});
}

QString importTextTooLarge(qint64 bytes) {
  // Integer division in decimal megabytes drops the remainder: 5'000'000 gives 5, and so does
  // 5'242'880. A limit below 1'000'000 would read as 0 MB. What is passed is the limit and not the
  // size of the file, since the sentence says "larger than".
  const QString megabytes = number(bytes / 1'000'000);
  return pick({.en = "Larger than " + megabytes + " MB: too long for a briefing transcript.",
               .ko = megabytes + "MB가 넘어 설명회 받아쓰기로 보기에는 너무 깁니다.",
               .ja = megabytes + " MB を超えていて、説明会の文字起こしとしては長すぎます。",
               .zh = "超过 " + megabytes + " MB，作为说明会转写太长了。"});
}

// Names UTF-8 because text in another encoding is turned away with this message too, even when the
// user sees it as an ordinary text file.
QString importNotText() {
  return pick({.en = "Not a text file: only UTF-8 text can be imported.",
               .ko = "텍스트 파일이 아닙니다. UTF-8 텍스트만 가져올 수 있습니다.",
               .ja = "テキストファイルではありません。UTF-8 のテキストだけ取り込めます。",
               .zh = "不是文本文件：只能导入 UTF-8 文本。"});
}

// For a failure to read the file at all, as opposed to importNotText, which is about its content.
// The detail ends the sentence as passed.
QString importTextUnreadable(const QString& detail) {
  return pick({.en = "The file could not be read: " + detail,
               .ko = "파일을 읽을 수 없습니다: " + detail,
               .ja = "ファイルを読み込めませんでした：" + detail,
               .zh = "无法读取文件：" + detail});
}

// English needs a singular and a plural, so it hands both forms to ui_text::count; the other
// languages put a counter after the plain number. With 2 files and 126 characters the Chinese text
// reads "转写完成：2 个文件 · 126 字。填好信息后存成一场说明会。" However many files were read, the text says they are
// saved as one briefing.
QString importSummary(qint64 files, qint64 characters) {
  return pick({.en = "Transcribed: " + ui_text::count(files, "file", "files") + " · " +
                     ui_text::count(characters, "character", "characters") +
                     ". Fill in the details, then save as one briefing.",
               .ko = "받아쓰기 완료: 파일 " + number(files) + "개 · " + number(characters) +
                     "자. 정보를 채운 뒤 설명회 한 건으로 저장하세요.",
               .ja = "文字起こし完了：" + number(files) + " ファイル · " + number(characters) +
                     " 字。情報を入力して説明会 1 件として保存してください。",
               .zh = "转写完成：" + number(files) + " 个文件 · " + number(characters) +
                     " 字。填好信息后存成一场说明会。"});
}

// "Required" is only stated here; the check for an empty company belongs to the page. The
// position's placeholder below says "optional" in the same way.
QString importCompanyPlaceholder() {
  return pick({.en = "Company (required)",
               .ko = "회사명(필수)",
               .ja = "企業名（必須）",
               .zh = "公司名（必填）"});
}

QString importCandidates() {
  return pick({.en = "Found", .ko = "인식된 이름", .ja = "検出", .zh = "识别到"});
}

QString importPositionPlaceholder() {
  return pick({.en = "Position (optional)",
               .ko = "직무(선택)",
               .ja = "職種（任意）",
               .zh = "职位（可选）"});
}

QString importDateTime() {
  return pick({.en = "Date and time", .ko = "날짜와 시간", .ja = "日時", .zh = "日期时间"});
}

QString importClose() { return pick({.en = "Close", .ko = "닫기", .ja = "閉じる", .zh = "关闭"}); }

// Stops a running transcription, so it is worded apart from importClose, which names leaving the
// page.
QString importCancelRun() {
  return pick({.en = "Cancel transcription",
               .ko = "받아쓰기 취소",
               .ja = "文字起こしをキャンセル",
               .zh = "取消转写"});
}

QString importSave() {
  return pick({.en = "Save as one briefing",
               .ko = "설명회 한 건으로 저장",
               .ja = "説明会 1 件として保存",
               .zh = "存成一场"});
}

QString importStart() {
  return pick({.en = "Start transcription",
               .ko = "받아쓰기 시작",
               .ja = "文字起こしを開始",
               .zh = "开始转写"});
}

// Repeats the phrase of the importSave button, so that the result can be recognised as that
// action's; reword the two together.
QString importSaved() {
  return pick({.en = "Saved as one briefing.",
               .ko = "설명회 한 건으로 저장했습니다.",
               .ja = "説明会 1 件として保存しました。",
               .zh = "已存成一场说明会。"});
}

QString cardFieldPhilosophy() {
  return pick(
      {.en = "Mission & culture", .ko = "미션과 문화", .ja = "理念・社風", .zh = "理念与文化"});
}

QString cardFieldIdealPerson() {
  return pick({.en = "People they want", .ko = "인재상", .ja = "求める人物像", .zh = "求才形象"});
}

QString cardFieldRecent() {
  return pick({.en = "Recent news", .ko = "최근 소식", .ja = "最近の動き", .zh = "近期动态"});
}

QString cardFieldNumbers() {
  return pick({.en = "Numbers", .ko = "숫자", .ja = "数字", .zh = "数字"});
}

QString cardMergeCancel() {
  return pick({.en = "Cancel", .ko = "취소", .ja = "キャンセル", .zh = "取消"});
}

QString cardMergeSave() {
  return pick({.en = "Save", .ko = "저장", .ja = "保存する", .zh = "确认写入"});
}

// The Korean and Japanese badges say "added" where English says "New", so it suits an entry that
// the merge adds.
QString cardMergeNew() { return pick({.en = "New", .ko = "추가", .ja = "追加", .zh = "新增"}); }

}  // namespace orvane::UIText
