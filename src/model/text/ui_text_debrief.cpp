/*
 * Holds the messages shown when debrief drafts cannot be added to a bank file, plus one provider
 * label. Each message gives pick an English, Korean, Japanese and Chinese wording and returns what
 * it selects for the interface language. The label goes through chineseOnly instead, as it has no
 * other wording.
 */
#include "model/text/ui_text_debrief.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::chineseOnly;
using ui_text::pick;

// The detail is appended to all four wordings before pick selects one, so it ends the sentence in
// each language. The Japanese and Chinese wordings use a full-width colon, which needs no space
// after it.
QString bankBackupFailed(const QString& detail) {
  return pick(
      {.en = "Could not back up the bank file, so nothing was written: " + detail,
       .ko = "질문집 파일을 자동으로 백업하지 못해 쓰기를 중단했습니다: " + detail,
       .ja = "質問集ファイルを自動バックアップできなかったため、書き込みを中止しました：" + detail,
       .zh = "原题库文件自动备份失败，已中止写入：" + detail});
}

QString chooseCompanyBeforeAppending() {
  // Adjacent literals are joined with nothing between them, so a line broken between English or
  // Korean words must keep its trailing space, as in "copy ".
  return pick({.en = "Choose a company before adding to its bank. For the general bank, copy "
                     "the drafts and paste them in yourself.",
               .ko = "회사 질문집에 추가하려면 먼저 회사를 선택하세요. 공통 질문집은 한 번에 "
                     "복사해서 직접 붙여 넣으세요.",
               .ja = "企業の質問集に追加する前に企業を選んでください。共通の質問集には、"
                     "まとめてコピーして手動で貼り付けてください。",
               .zh = "请先选择公司后再追加到公司题库；通用题库请使用一键复制手动粘贴。"});
}

QString companyNameHasPathCharacters() {
  return pick({.en = "The company name holds characters that cannot be in a file path, so its "
                     "bank file cannot be found.",
               .ko = "회사 이름에 경로에 쓸 수 없는 문자가 있어 질문집 파일을 찾을 수 "
                     "없습니다.",
               .ja = "企業名にパスに使えない文字が含まれているため、質問集ファイルを特定"
                     "できません。",
               .zh = "公司名称包含非法路径字符，无法定位题库文件。"});
}

QString selectAtLeastOneDraft() {
  return pick({.en = "Select at least one draft of a missing question.",
               .ko = "빠진 질문 초안을 1개 이상 선택하세요.",
               .ja = "不足している質問の下書きを 1 件以上選んでください。",
               .zh = "请至少勾选 1 条缺失题草稿。"});
}

QString bankFileNotUtf8() {
  return pick({.en = "The bank file is not UTF-8 text. Nothing was added, so that its content "
                     "is not damaged.",
               .ko = "질문집 파일이 UTF-8 텍스트가 아닙니다. 내용이 손상되지 않도록 아무것도 "
                     "추가하지 않았습니다.",
               .ja = "質問集ファイルが UTF-8 テキストではありません。内容を壊さないよう、"
                     "何も追加していません。",
               .zh = "题库文件不是 UTF-8 文本，为免损坏原有内容，已中止追加。"});
}

// Worded as a fragment, in lower case and without a full stop in English, so it can follow a colon
// the way the detail of bankBackupFailed does.
QString backupFileNotWritten() {
  return pick({.en = "the backup file did not reach the disk",
               .ko = "백업 파일이 디스크에 저장되지 않았습니다",
               .ja = "バックアップファイルがディスクに保存されませんでした",
               .zh = "备份文件未能落盘"});
}

// Even under en-US this gives the Chinese label; zh-TW gets its Traditional form, "自備金鑰".
QString ownKeyProviderLabel() { return chineseOnly(QStringLiteral("自备密钥")); }

}  // namespace orvane::UIText
