/*
 * Words the steps of naming a company, the empty and filled company lists, the choice of company
 * before a session, the state of that session and the way to its reviews. Fixed texts go straight
 * to pick; the few that carry a count, a reason or a place build it into all four variants first.
 * Which message applies is the caller's decision, except in sessionStatusTitle, which chooses by
 * its flags.
 */
#include "model/text/ui_text_company.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::number;
using ui_text::pick;

// New-company form and companies page.

QString companyNameRequired() {
  // The name is the one input marked as required; the labels for job requirements, briefing notes
  // and notes below say optional.
  return pick({.en = "Company name (required)",
               .ko = "회사 이름(필수)",
               .ja = "企業名（必須）",
               .zh = "公司名（必填）"});
}

QString jobRequirementsOptional() {
  return pick({.en = "Job requirements (optional)",
               .ko = "채용 요건(선택)",
               .ja = "募集要項（任意）",
               .zh = "招聘要求（可不填）"});
}

QString briefingNotesOptional() {
  return pick({.en = "Briefing notes (optional)",
               .ko = "설명회 기록(선택)",
               .ja = "説明会メモ（任意）",
               .zh = "说明会记录（可不填）"});
}

QString notesOptional() {
  return pick(
      {.en = "Notes (optional)", .ko = "메모(선택)", .ja = "メモ（任意）", .zh = "备注（可不填）"});
}

QString enterCompanyNameFirst() {
  return pick({.en = "Enter a company name first.",
               .ko = "먼저 회사 이름을 입력하세요.",
               .ja = "先に企業名を入力してください。",
               .zh = "先写公司名。"});
}

// A refusal, like the messages for an empty name and for forbidden characters. The messages about
// a shortened name and widened slashes announce a change instead and let the name through.
QString companyNameLeadingDot() {
  return pick({.en = "A company name cannot begin with \".\".",
               .ko = "회사 이름은 \".\"으로 시작할 수 없습니다.",
               .ja = "企業名を「.」で始めることはできません。",
               .zh = "公司名不能以「.」开头。"});
}

QString companyNameForbiddenCharacter() {
  return pick({.en = "A company name cannot hold line breaks, tabs or control characters.",
               .ko = "회사 이름에는 줄바꿈, 탭, 제어 문자를 넣을 수 없습니다.",
               .ja = "企業名に改行・タブ・制御文字は使えません。",
               .zh = "公司名里不能有换行、制表符或控制字符。"});
}

QString companyBankFileNotCreated(const QString& detail) {
  return pick({.en = "The company's question bank file could not be created: " + detail,
               .ko = "회사의 질문 은행 파일을 만들 수 없습니다: " + detail,
               .ja = "企業の質問集ファイルを作成できませんでした：" + detail,
               .zh = "无法创建公司的题库文件：" + detail});
}

QString companyNameWillBeShortened(qsizetype characters) {
  // Formatted once and placed in all four sentences: 80 gives "its first 80 characters" in English
  // and "앞의 80자만" in Korean.
  const QString count = ui_text::number(characters);
  return pick(
      {.en =
           "Too long for a file name: the name will be kept as its first " + count + " characters.",
       .ko = "파일 이름으로는 너무 길어 앞의 " + count + "자만 이름으로 남깁니다.",
       .ja = "ファイル名には長すぎるため、先頭の " + count + " 文字を企業名として保存します。",
       .zh = "作为文件名太长，公司名只保留前 " + count + " 个字。"});
}

// The quoted pairs differ only in width: ASCII "/" and ":" come first, then U+FF0F and U+FF1A.
// Keep them distinct when editing, or the message would say that a character is replaced by
// itself. A name "A/B" is announced as "A／B".
QString companyNameSlashesWillBeWidened() {
  return pick(
      {.en = "A file name cannot hold “/” or “:”: the name will keep them as the full-width "
             "“／” and “：”.",
       .ko = "파일 이름에는 “/”와 “:”를 쓸 수 없어 전각 “／”와 “：”로 바꿔 저장합니다.",
       .ja = "ファイル名に「/」と「:」は使えないため、全角の「／」と「：」にして保存します。",
       .zh = "文件名里不能有“/”和“:”，公司名会改用全角的“／”和“：”保存。"});
}

QString noCompaniesYet() {
  return pick({.en = "No companies yet",
               .ko = "아직 회사가 없습니다",
               .ja = "企業はまだありません",
               .zh = "还没有公司"});
}

QString noCompaniesHint() {
  return pick({.en = "Add a company, or hold a briefing: it is saved here by company.",
               .ko = "회사를 추가하거나 설명회를 열면 회사별로 여기에 저장됩니다.",
               .ja = "企業を追加するか、説明会を開くと企業ごとにここへ保存されます。",
               .zh = "新建一家公司，或开一场说明会，结束后会按公司保存在这里。"});
}

QString prepareWithCompany() {
  return pick({.en = "Prepare with this company",
               .ko = "이 회사로 준비",
               .ja = "この企業で準備",
               .zh = "用这家公司准备"});
}

QString questionsAndNotes() {
  return pick({.en = "Questions & notes",
               .ko = "질문 모음과 메모",
               .ja = "質問集と企業メモ",
               .zh = "题库与公司资料"});
}

QString generateMinutesFirst() {
  return pick({.en = "Generate minutes for a briefing first",
               .ko = "먼저 설명회 회의록을 만드세요",
               .ja = "先に説明会の議事録を作成",
               .zh = "先给一场说明会生成纪要"});
}

QString noBriefingsYet() {
  return pick({.en = "No briefings yet.",
               .ko = "설명회 기록이 아직 없습니다.",
               .ja = "説明会の記録はまだありません。",
               .zh = "还没有说明会记录。"});
}

// English needs a singular and a plural, so it hands the number and both noun forms to
// ui_text::count; the other languages have one form and take the digits from number. The helper
// keeps its namespace because the parameter has the same name. For 3 and "May 2" the Chinese text
// is "3 场说明会 · May 2".
QString briefingCountLine(qint64 count, const QString& lastActivity) {
  const QString n = number(count);
  return pick({.en = ui_text::count(count, "briefing", "briefings") + " · " + lastActivity,
               .ko = "설명회 " + n + "회 · " + lastActivity,
               .ja = "説明会 " + n + " 回 · " + lastActivity,
               .zh = n + " 场说明会 · " + lastActivity});
}

// Quick-start page, prompter and top bar.

QString readyWhenYouAre() {
  return pick({.en = "Ready when you are",
               .ko = "준비되면 시작",
               .ja = "準備ができたら開始",
               .zh = "准备好就开始"});
}

QString pickCompanyAndProfile() {
  return pick({.en = "Pick a company and a profile; answers follow them.",
               .ko = "회사와 프로필을 고르면 답변이 그에 맞춰집니다.",
               .ja = "企業とプロフィールを選ぶと、回答はそれに沿います。",
               .zh = "选好公司和人设，回答会照着它们写。"});
}

// The choice for going on without a company. By the wording of briefingNeedsCompanyName, a
// briefing does not have it.
QString generalNoCompany() {
  return pick({.en = "General (no company)",
               .ko = "일반(회사 미지정)",
               .ja = "汎用（企業指定なし）",
               .zh = "通用（不指定公司）"});
}

QString briefingNeedsCompanyName() {
  return pick({.en = "A briefing needs a company name first",
               .ko = "설명회에는 먼저 회사명이 필요합니다",
               .ja = "説明会には先に企業名が必要です",
               .zh = "说明会需要先填写公司名"});
}

// Returns at the first flag that is set, so callers may pass several at once: a paused briefing
// (true, true, false) reads "Paused", and the same session with isStarting set reads "Starting…".
QString sessionStatusTitle(bool isBriefing, bool isPaused, bool isStarting) {
  if (isStarting) {
    return pick(
        {.en = "Starting…", .ko = "시작하는 중…", .ja = "開始しています…", .zh = "正在开始…"});
  }
  if (isPaused) {
    return pick({.en = "Paused", .ko = "일시 정지됨", .ja = "一時停止中", .zh = "已暂停"});
  }
  if (isBriefing) {
    return pick({.en = "Briefing in progress",
                 .ko = "설명회 진행 중",
                 .ja = "説明会中",
                 .zh = "说明会进行中"});
  }
  // Reached when the session is not starting, paused or a briefing, which leaves a running
  // interview.
  return pick(
      {.en = "Interview in progress", .ko = "면접 진행 중", .ja = "面接中", .zh = "面试进行中"});
}

// English puts "the" before place, so the name has to come without an article: "prompter" gives
// "Answers show in the prompter".
QString answersShowIn(const QString& place) {
  return pick({.en = "Answers show in the " + place + "; you can close this panel.",
               .ko = "답변은 " + place + "에 표시됩니다. 이 패널은 닫아도 됩니다.",
               .ja = "回答は" + place + "に表示されます。このパネルは閉じて構いません。",
               .zh = "答案显示在" + place + "，这个面板可以收起。"});
}

// Review page.

QString noSavedReviews() {
  return pick({.en = "No saved reviews yet.",
               .ko = "저장된 복기가 아직 없습니다.",
               .ja = "保存された振り返りはまだありません。",
               .zh = "还没有保存的复盘。"});
}

QString allTranscripts() {
  return pick({.en = "All transcripts",
               .ko = "모든 자막 기록",
               .ja = "すべての文字起こし",
               .zh = "全部字幕记录"});
}

// Speaks of the file manager in general, so the text fits whichever one the desktop uses.
QString showInFinder() {
  return pick({.en = "Show in File Manager",
               .ko = "파일 관리자에서 보기",
               .ja = "ファイルマネージャで表示",
               .zh = "在文件管理器中显示"});
}

}  // namespace orvane::UIText
