/*
 * Hands four translations of one notice to pick and returns the text it gives back; the fields are
 * named in the order en, ko, ja, zh because C++ requires designated initializers to follow the
 * order of declaration.
 */
#include "cloud/account_notices.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString newAccountCreated() {
  // Neighbouring literals are joined without a gap, so a line that breaks between words must end
  // in a space, as "was not " does.
  return pick({.en = "A new account was created for this computer. The previous account was not "
                     "deleted; you can get it back any time with its recovery code.",
               .ko = "이 컴퓨터용 새 계정을 만들었습니다. 이전 계정은 삭제되지 않았으며, 복구 "
                     "코드로 언제든지 되찾을 수 있습니다.",
               .ja = "このコンピューター用に新しいアカウントを作成しました。以前のアカウントは削除"
                     "されていません。復元コードでいつでも取り戻せます。",
               .zh = "已为这台电脑新建账号。之前的账号没有删除，有恢复码随时可以找回。"});
}

QString accountRestored() {
  return pick({.en = "Account restored.",
               .ko = "계정을 복구했습니다.",
               .ja = "アカウントを復元しました。",
               .zh = "已恢复账号。"});
}

QString recoveryCodeRenewed() {
  return pick({.en = "A new recovery code was created; the old one no longer works.",
               .ko = "새 복구 코드를 만들었습니다. 이전 코드는 더 이상 사용할 수 없습니다.",
               .ja = "新しい復元コードを作成しました。以前のコードは無効になりました。",
               .zh = "已生成新的恢复码，旧的已作废。"});
}

QString signedInNotice() {
  return pick(
      {.en = "Signed in.", .ko = "로그인했습니다.", .ja = "ログインしました。", .zh = "已登录。"});
}

}  // namespace orvane::UIText
