/*
 * Holds the wording for listing, creating and deleting companies and for the page of a single one.
 * Each function builds its text in English, Korean, Japanese and Chinese and lets pick return the
 * one for the interface language. Nothing is cached here, so a caller that keeps a returned string
 * has to ask again after a language change. A name passed in is joined into the variants before
 * pick chooses.
 */
#include "model/text/ui_text_companies.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString newCompanyButton() {
  return pick({.en = "New company", .ko = "새 회사", .ja = "企業を追加", .zh = "新建公司"});
}

QString importAudioButton() {
  return pick(
      {.en = "Import audio", .ko = "녹음 가져오기", .ja = "録音を取り込む", .zh = "导入录音"});
}

// Broader than the button's title, as it also names videos and finished transcripts. It promises
// that the conversion runs on this computer and that the result becomes a briefing, so it has to
// change if either does.
QString importAudioHelp() {
  return pick({.en = "Pick a recording, video or transcript on this computer; it is turned into "
                     "text here and saved as a briefing",
               .ko = "이 컴퓨터의 녹음 / 영상 / 전사 파일을 골라 여기서 텍스트로 바꾼 뒤 설명회로 "
                     "저장합니다",
               .ja = "このパソコンの録音 / 動画 / 文字起こしを選ぶと、ここで文字にして説明会として"
                     "保存します",
               .zh = "选本机的录音 / 视频 / 文字转写，在本机转成文字后存成一场说明会"});
}

QString bankOnlySubtitle() {
  return pick({.en = "Questions", .ko = "질문 모음", .ja = "質問集", .zh = "题库"});
}

QString companyEditBank() { return pick({.en = "Edit", .ko = "편집", .ja = "編集", .zh = "编辑"}); }

QString companyProfileRow() {
  return pick({.en = "Profile", .ko = "프로필", .ja = "プロフィール", .zh = "人设"});
}

QString companyDraftRow() {
  return pick({.en = "Interview draft", .ko = "전용 원고", .ja = "専用原稿", .zh = "专属面试稿"});
}

QString companyBriefingsHeading() {
  return pick({.en = "Briefings", .ko = "설명회 기록", .ja = "説明会の記録", .zh = "说明会记录"});
}

QString deleteCompanyButton() {
  return pick({.en = "Delete company", .ko = "회사 삭제", .ja = "会社を削除", .zh = "删除公司"});
}

QString followCurrentProfile() {
  return pick({.en = "Follow the current profile",
               .ko = "현재 프로필 따르기",
               .ja = "現在のプロフィールに従う",
               .zh = "跟随当前档案"});
}

QString followDefaultProfile(const QString& name) {
  return pick({.en = "Follow the default (" + name + ")",
               .ko = "기본값 따르기(" + name + ")",
               .ja = "デフォルトに従う（" + name + "）",
               .zh = "跟随默认（" + name + "）"});
}

// The name stands last in English, first in Korean and Japanese and inside the Chinese sentence,
// so whole sentences are built instead of a shared prefix. "ABC" gives "Profile bound to ABC" and
// "给ABC绑定人设档案".
QString bindProfileAccessibility(const QString& company) {
  return pick({.en = "Profile bound to " + company,
               .ko = company + "에 연결할 프로필",
               .ja = company + "に結び付けるプロフィール",
               .zh = "给" + company + "绑定人设档案"});
}

QString draftFromMinutes() {
  return pick({.en = "Revise the draft from minutes",
               .ko = "회의록으로 원고 다듬기",
               .ja = "議事録で原稿を直す",
               .zh = "用纪要改面试稿"});
}

QString draftViewOrUpdate() {
  return pick(
      {.en = "View / update", .ko = "보기 / 업데이트", .ja = "表示 / 更新", .zh = "查看 / 更新"});
}

// Adjacent literals are joined without a separator: the English and Korean pieces need their
// trailing space, the Japanese and Chinese ones must have none.
QString draftButtonHelp() {
  return pick({.en = "Suggests edits to your motivation, self-PR and reverse questions from your "
                     "profile and this company's minutes; used when an interview picks this "
                     "company",
               .ko = "프로필과 이 회사의 회의록으로 지원 동기·자기 PR·역질문의 수정 제안을 "
                     "만들고, 면접에서 이 회사를 고르면 자동으로 적용됩니다",
               .ja = "プロフィールとこの企業の議事録から志望動機・自己PR・逆質問の修正案を作り、"
                     "面接でこの企業を選ぶと自動で使われます",
               .zh = "结合你的人设档案和该公司纪要，给志望動機・自己PR・逆質問的修改建议；"
                     "面试选这家公司时自动带入"});
}

QString newCompanyTitle() {
  return pick({.en = "New company", .ko = "새 회사", .ja = "企業を追加", .zh = "新建公司"});
}

QString createAndOpen() {
  return pick(
      {.en = "Create and open", .ko = "만들고 열기", .ja = "作成して開く", .zh = "建好并打开"});
}

QString companiesCancel() {
  return pick({.en = "Cancel", .ko = "취소", .ja = "キャンセル", .zh = "取消"});
}

// The label promises a move to the trash, not a permanent deletion, so the action behind it has to
// keep to that.
QString moveToTrashConfirm() {
  return pick(
      {.en = "Move to Trash", .ko = "휴지통으로 이동", .ja = "ゴミ箱に移す", .zh = "移到回收站"});
}

}  // namespace orvane::UIText
