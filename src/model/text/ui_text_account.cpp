/*
 * Supplies the sentences and labels a user reads while signing in to, recovering, leaving or
 * deleting the cloud account. Each function hands pick() an English, Korean, Japanese and Chinese
 * wording and returns the one for the current interface language. The result is a plain QString
 * fixed at the moment of the call, so a view has to ask again after a language switch. Nothing is
 * stored here; callers choose the text that fits the account's situation, and three functions
 * insert a value passed to them. Several sentences quote labels from ui_text_account_views.cpp or
 * state limits of the service, so a change there has to reach all four wordings here.
 */
#include "model/text/ui_text_account.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::number;
using ui_text::pick;

// The cloud client.

QString signedOutNotice() {
  // The members must stay in the order en, ko, ja, zh: designated initializers have to follow the
  // declaration order of the struct, or the code does not compile. Adjacent literals join without
  // a separator, so a break between English or Korean words needs its space inside one of the
  // quotes, while Japanese may break in mid-word without one.
  return pick({.en = "This computer is signed out. Sign in with your recovery code or create a new "
                     "account in Settings → Account.",
               .ko = "이 컴퓨터는 로그아웃되었습니다. 설정 → 계정에서 복구 코드로 로그인하거나 새 "
                     "계정을 만드세요.",
               .ja =
                   "このコンピューターはログアウトしています。設定 → "
                   "アカウントで、復元コードでログインするか、新しいアカウントを作成してください。",
               .zh = "这台电脑已退出登录。请在 设置 → 账号 中用恢复码登录，或创建新账号。"});
}

// Account page: recovery code, developer options and the unreadable account.

QString recoveryCodePurpose() {
  return pick(
      {.en = "Use it to get your account back on a new computer; keep it offline and "
             "private.",
       .ko = "새 컴퓨터에서 계정을 되찾을 때 씁니다. 오프라인으로 보관하고 공유하지 마세요.",
       .ja = "コンピューターを替えたときに使います。オフラインで保管し、他人に渡さないで"
             "ください。",
       .zh = "换电脑时用它找回账号；请离线保存，别发给别人。"});
}

// A bare status. noRecoveryCodeCreateOne() states the same condition but adds what to do about it
// before signing out.
QString noRecoveryCodeYet() {
  return pick({.en = "No recovery code on this computer yet",
               .ko = "이 컴퓨터에는 아직 복구 코드가 없습니다",
               .ja = "このコンピューターにはまだ復元コードがありません",
               .zh = "这台电脑上还没有恢复码"});
}

QString restoreWithRecoveryCode() {
  return pick({.en = "Restore with a recovery code",
               .ko = "복구 코드로 복원",
               .ja = "復元コードで復元",
               .zh = "用恢复码恢复"});
}

QString renewRecoveryCodeQuestion() {
  return pick({.en = "Renew the recovery code?",
               .ko = "복구 코드를 새로 만들까요?",
               .ja = "復元コードを更新しますか？",
               .zh = "更新恢复码？"});
}

// Answers renewRecoveryCodeQuestion() and names the consequence in the label itself, so the choice
// stays clear even if the longer warning goes unread.
QString renewRecoveryCodeConfirm() {
  return pick({.en = "Renew; the old code stops working",
               .ko = "새로 만들기(이전 코드는 더 이상 쓸 수 없음)",
               .ja = "更新する（古いコードは使えなくなります）",
               .zh = "更新，旧恢复码随即失效"});
}

// Announces two effects: the old code ends at once, and other computers need the new one the next
// time they sign in. It is of use only before the renewal, while the user can still back out.
QString renewRecoveryCodeWarning() {
  return pick(
      {.en = "The old code stops working immediately; keep the new one safe. Your other "
             "computers will need the new recovery code to sign in again.",
       .ko = "이전 코드는 즉시 쓸 수 없게 됩니다. 새 코드를 안전하게 보관하세요. 다른 "
             "컴퓨터에서 다시 로그인하려면 새 복구 코드가 필요합니다.",
       .ja = "古いコードはすぐに使えなくなります。新しいコードは大切に保管してください。ほかのコン"
             "ピューターで再びログインするには、新しい復元コードが必要です。",
       .zh = "旧恢复码会立即失效，请妥善保存新的恢复码。其他电脑重新登录时需要新的恢复码。"});
}

QString restoreWithThisCodeQuestion() {
  return pick({.en = "Restore with this recovery code?",
               .ko = "이 복구 코드로 복원할까요?",
               .ja = "この復元コードで復元しますか？",
               .zh = "用这个恢复码恢复？"});
}

// restoreWithThisCodeQuestion() does not mention that the account now on this computer is given
// up, so this answer has to say it.
QString restoreDropsCurrentAccount() {
  return pick({.en = "Restore and drop this computer's current account",
               .ko = "복원하고 이 컴퓨터의 현재 계정은 포기",
               .ja = "復元して、このコンピューターの現在のアカウントを手放す",
               .zh = "找回，并放弃这台电脑上的当前账号"});
}

QString signOutOldEmailAccount() {
  return pick({.en = "Sign out of old email account",
               .ko = "이전 이메일 계정에서 로그아웃",
               .ja = "古いメールアカウントからログアウト",
               .zh = "退出旧邮箱账号"});
}

QString developerOptions() {
  return pick({.en = "Developer options",
               .ko = "개발자 옵션",
               .ja = "開発者オプション",
               .zh = "开发者选项"});
}

QString cannotReadAccount() {
  return pick({.en = "Can't read this computer's account",
               .ko = "이 컴퓨터의 계정을 읽을 수 없습니다",
               .ja = "このコンピューターのアカウントを読み込めません",
               .zh = "读不到这台电脑的账号"});
}

// The account is kept in the desktop keyring (Secret Service), not a macOS keychain.
QString keyringNotResponding() {
  // Speaks of a keyring that gives no answer, which is not the same as an account that does not
  // exist. The second sentence holds only for the first case, so the two must not share this text.
  return pick({.en = "The system keyring isn't responding. Your account is not lost.",
               .ko = "시스템 키링이 응답하지 않습니다. 계정이 사라진 것은 아닙니다.",
               .ja = "システムのキーリングが応答していません。アカウントが失われたわけではありま"
                     "せん。",
               .zh = "系统密钥环没有响应。你的账号并没有丢失。"});
}

QString restoreOrNewAccount() {
  return pick({.en = "Restore / new account",
               .ko = "복원 / 새 계정",
               .ja = "復元 / 新規作成",
               .zh = "找回 / 新建账号"});
}

QString whenAccountCannotBeRead() {
  return pick({.en = "When the account can't be read",
               .ko = "계정을 읽을 수 없을 때",
               .ja = "アカウントを読み込めないとき",
               .zh = "读不到账号时"});
}

// The bracketed part sets this apart from deletion: the old account goes on existing on the server
// and a recovery code brings it back. Compare deletedAccountCannotBeRestored().
QString newAccountExplanation() {
  return pick({.en = "New account (the old one stays on the server; restore it with a recovery "
                     "code)",
               .ko = "새 계정(이전 계정은 서버에 남으며 복구 코드로 되찾을 수 있음)",
               .ja = "新規アカウント（旧アカウントはサーバーに残り、復元コードで復元できます）",
               .zh = "新建账号（旧账号留在服务器，可用恢复码找回）"});
}

// Quotes two labels word for word in each language: account::more() and account::restore(), in
// Chinese 更多 and 找回. Renaming either label means changing this sentence too, or it sends the user
// to a name that is not on the screen.
QString restoreOrNewAccountHelp() {
  return pick(
      {.en = "With a recovery code: enter it under More and tap Restore. Without: only a new "
             "account is possible.",
       .ko = "복구 코드가 있으면 '더 보기'에 입력 후 '복원'. 없으면 새 계정만 가능합니다.",
       .ja = "復元コードがある場合は「その他」に入力して「復元」。ない場合は新規作成のみです。",
       .zh = "有恢复码：到「更多」里输入后点「找回」。没有：只能新建账号。"});
}

QString deleteAccountWarning() {
  return pick({.en = "Permanently deletes this account. This can't be undone.",
               .ko = "이 계정을 영구히 삭제합니다. 되돌릴 수 없습니다.",
               .ja = "このアカウントを完全に削除します。元に戻せません。",
               .zh = "永久删除这个账号，无法撤销。"});
}

// Signed-out account view (sign-in).

QString noAccountSignedIn() {
  return pick({.en = "No account is signed in on this computer",
               .ko = "이 컴퓨터에 로그인된 계정이 없습니다",
               .ja = "このコンピューターではアカウントにログインしていません",
               .zh = "这台电脑还没有登录账号"});
}

QString createNewAccount() {
  return pick({.en = "Create a new account",
               .ko = "새 계정 만들기",
               .ja = "新しいアカウントを作成",
               .zh = "新建账号"});
}

QString signInWithAccountNumber() {
  return pick({.en = "Sign in with account number and recovery code",
               .ko = "계정 번호와 복구 코드로 로그인",
               .ja = "アカウント番号と復元コードでログイン",
               .zh = "用账号号码和恢复码登录"});
}

// Relies on the layout of the account page, with the number at the top and the code under
// account::more(). Moving either one makes these directions wrong.
QString accountNumberWhereToFind() {
  return pick(
      {.en = "On your other computer, the account number is at the top of the account page and the "
             "recovery code is under More.",
       .ko = "이전 컴퓨터 계정 페이지 맨 위에 계정 번호가, '더 보기'에 복구 코드가 있습니다.",
       .ja = "以前のコンピューターでは、アカウント番号はアカウント画面のいちばん上に、復元コードは"
             "「その他」にあります。",
       .zh = "账号号码在旧电脑账号页的最上面，恢复码在「更多」里。"});
}

QString accountNumberPlaceholder() {
  return pick({.en = "Account number (XXXX-XXXX)",
               .ko = "계정 번호(XXXX-XXXX)",
               .ja = "アカウント番号（XXXX-XXXX）",
               .zh = "账号号码（XXXX-XXXX）"});
}

// The VRX- prefix also appears in account::recoveryCodeFormHint(), which tells the user that a
// code begins with it. Keep the two in step.
QString recoveryCodePlaceholder() {
  return pick({.en = "Recovery code (VRX-…)",
               .ko = "복구 코드(VRX-…)",
               .ja = "復元コード（VRX-…）",
               .zh = "恢复码（VRX-…）"});
}

QString signInWithEmail() {
  return pick({.en = "Sign in with email",
               .ko = "이메일로 로그인",
               .ja = "メールでログイン",
               .zh = "用邮箱登录"});
}

QString emailSignInLinkedOnly() {
  return pick({.en = "Signs in only to an account this email is linked to. It never creates an "
                     "account.",
               .ko = "이 이메일이 연결된 계정에만 로그인하며 새 계정은 만들지 않습니다.",
               .ja = "このメールアドレスを登録済みのアカウントにだけログインできます。新しいアカウ"
                     "ントは作成されません。",
               .zh = "只能登录已经绑定了这个邮箱的账号，不会新建账号。"});
}

QString emailSignInUnavailable() {
  return pick({.en = "Email sign-in isn't available right now",
               .ko = "지금은 이메일 로그인을 사용할 수 없습니다",
               .ja = "メールでのログインは現在ご利用いただけません",
               .zh = "邮箱登录暂不可用"});
}

// Worded as a condition, so it is true whether or not the address is linked and does not reveal
// which. codeSentTo() instead states outright that a code was sent.
QString emailCodeSentIfLinked() {
  return pick({.en = "If this email is linked to an account, a code is on its way.",
               .ko = "이 이메일이 연결되어 있다면 인증 코드를 보냈습니다.",
               .ja = "このメールアドレスが登録済みなら、確認コードを送信しました。",
               .zh = "如果这个邮箱已绑定，验证码已发送。"});
}

// E-mail binding sheet.

QString signInEmailNotSet() {
  return pick({.en = "Not set. Add one to sign in by email on another computer.",
               .ko = "미설정. 연결하면 다른 컴퓨터에서 이메일로 로그인할 수 있습니다.",
               .ja = "未設定です。設定すると、別のコンピューターでメールでログインできます。",
               .zh = "未绑定。绑定后，换电脑时可以用邮箱登录。"});
}

// The first sentence is a promise to the user: using the address for anything beyond sign-in and
// account notices would make it untrue. The six digits are repeated in account::sixDigitCode().
QString emailUsePolicy() {
  return pick({.en = "Your email is used only for sign-in and account notices. We'll send a "
                     "6-digit code.",
               .ko = "이메일은 로그인과 계정 안내에만 사용합니다. 6자리 인증 코드를 보내 드립니다.",
               .ja = "メールアドレスはログインとアカウントのお知らせにだけ使います。6 "
                     "桁の確認コードを送ります。",
               .zh = "邮箱只用来登录和发账号通知。我们会发一个 6 位验证码。"});
}

QString removeSignInEmailQuestion() {
  return pick({.en = "Remove the sign-in email?",
               .ko = "로그인 이메일을 해제할까요?",
               .ja = "ログイン用メールを解除しますか？",
               .zh = "解绑登录邮箱？"});
}

// The limit of 3 changes a day is plain wording in four languages, not a value read from anywhere,
// so a different limit has to be edited in each of them.
QString removeSignInEmailWarning() {
  return pick({.en = "You won't be able to sign in with this email. The sign-in email can be "
                     "changed up to 3 times a day.",
               .ko = "해제하면 이 이메일로 로그인할 수 없습니다. 로그인 이메일은 하루 3번까지 바꿀 "
                     "수 있습니다.",
               .ja = "解除すると、このメールアドレスではログインできなくなります。ログイン用メール"
                     "の変更は 1 日 3 回までです。",
               .zh = "解绑后不能再用这个邮箱登录。登录邮箱每天最多改 3 次。"});
}

QString signInEmailSaved() {
  return pick({.en = "Sign-in email saved.",
               .ko = "로그인 이메일을 연결했습니다.",
               .ja = "ログイン用メールを設定しました。",
               .zh = "已绑定登录邮箱。"});
}

QString signInEmailRemoved() {
  return pick({.en = "Sign-in email removed.",
               .ko = "로그인 이메일을 해제했습니다.",
               .ja = "ログイン用メールを解除しました。",
               .zh = "已解绑登录邮箱。"});
}

// Picks the label by whether an address is already linked: true offers to change it, false to add
// the first one.
QString changeOrAddSignInEmail(bool hasSignInEmail) {
  if (hasSignInEmail) {
    return pick({.en = "Change sign-in email",
                 .ko = "로그인 이메일 변경",
                 .ja = "ログイン用メールを変更",
                 .zh = "更换登录邮箱"});
  }
  return pick({.en = "Add a sign-in email",
               .ko = "로그인 이메일 연결",
               .ja = "ログイン用メールを設定",
               .zh = "绑定登录邮箱"});
}

// Uses the same words as account::resend() with the remaining time added, so 30 seconds reads
// "Resend (30s)" in English. The text does not count by itself; the caller asks for a new one as
// the time runs down and changes to the plain label at the end.
QString resendCountdown(qint64 seconds) {
  const QString n = number(seconds);
  return pick({.en = "Resend (" + n + "s)",
               .ko = "다시 보내기(" + n + "초)",
               .ja = "再送信（" + n + " 秒）",
               .zh = "重新发送（" + n + " 秒）"});
}

// Korean and Japanese put the address first, so each language builds its own sentence around it.
// The Korean (으)로 covers both forms of the particle, because the last sound of an address is not
// known beforehand. The 10 minutes are fixed wording and have to agree with how long a code is
// really valid.
QString codeSentTo(const QString& address) {
  return pick({.en = "We sent a code to " + address + ". It expires in 10 minutes.",
               .ko = address + "(으)로 코드를 보냈습니다. 10분 동안 유효합니다.",
               .ja = address + " に確認コードを送りました。10 分間有効です。",
               .zh = "验证码已发到 " + address + "，10 分钟内有效。"});
}

// Sign-out and the running-session guard.

QString saveRecoveryCodeBeforeSignOut() {
  return pick({.en = "Save your recovery code before you sign out. Without it you can't get back "
                     "into this account.",
               .ko = "로그아웃하기 전에 복구 코드를 저장하세요. 없으면 이 계정으로 돌아올 수 "
                     "없습니다.",
               .ja = "ログアウトする前に復元コードを保存してください。ないとこのアカウントに戻れ"
                     "ません。",
               .zh = "退出前请先保存恢复码。没有它就登不回这个账号。"});
}

// Takes the place of saveRecoveryCodeBeforeSignOut() when there is no code to save yet: one has to
// be created first.
QString noRecoveryCodeCreateOne() {
  return pick(
      {.en = "There's no recovery code on this computer yet. Create one and keep it safe first.",
       .ko = "이 컴퓨터에는 아직 복구 코드가 없습니다. 먼저 만들어 안전하게 보관하세요.",
       .ja = "このコンピューターにはまだ復元コードがありません。先に作成して保管してください。",
       .zh = "这台电脑上还没有恢复码，先生成一个并保存好。"});
}

// Written in the first person because ticking the box makes it the user's own statement.
QString recoveryCodeSavedCheckbox() {
  return pick({.en = "I've saved the recovery code somewhere safe",
               .ko = "복구 코드를 다른 곳에 저장했습니다",
               .ja = "復元コードを別の場所に保存しました",
               .zh = "我已把恢复码保存在别处"});
}

QString signOutKeepsAccount() {
  return pick({.en = "Your account stays on the server. Sign back in any time with your recovery "
                     "code.",
               .ko = "계정은 서버에 남아 있습니다. 언제든 복구 코드로 다시 로그인할 수 있습니다.",
               .ja = "アカウントはサーバーに残ります。復元コードでいつでもログインし直せます。",
               .zh = "账号会保留在服务器上，随时可以用恢复码重新登录。"});
}

// Promises that local files survive, so it fits a sign-out only as long as signing out leaves them
// alone.
QString localFilesStayNotice() {
  return pick(
      {.en = "Profiles, interview records and other files on this computer are not deleted.",
       .ko = "이 컴퓨터에 있는 프로필, 면접 기록 등 파일은 삭제되지 않습니다.",
       .ja = "このコンピューターにあるプロフィールや面接記録などのファイルは削除されません。",
       .zh = "这台电脑上的人设、面试记录等文件不会删除。"});
}

// Names both ways back in, matching signInWithAccountNumber() and signInWithEmail(). The second
// helps only users who linked an address earlier, as emailSignInLinkedOnly() explains.
QString signedOutConfirmation() {
  return pick({.en = "Signed out. Sign back in with your account number and recovery code, or "
                     "with your sign-in email.",
               .ko =
                   "로그아웃했습니다. 계정 번호와 복구 코드 또는 로그인 이메일로 다시 로그인할 수 "
                   "있습니다.",
               .ja = "ログアウトしました。アカウント番号と復元コード、またはログイン用メールでログ"
                     "インし直せます。",
               .zh = "已退出登录。可以用账号号码和恢复码，或用登录邮箱重新登录。"});
}

// Names interviews and briefings together, so the guard needs no separate text for each kind of
// session.
QString endRunningSessionFirst() {
  return pick({.en = "End the interview or briefing that's running first.",
               .ko = "진행 중인 면접 또는 설명회를 먼저 끝내 주세요.",
               .ja = "進行中の面接または説明会を先に終了してください。",
               .zh = "请先结束进行中的面试或说明会。"});
}

// Deletion.

QString deletedAccountCannotBeRestored() {
  return pick({.en = "A deleted account can't be restored, and its recovery code stops working.",
               .ko = "삭제한 계정은 복원할 수 없으며 복구 코드도 무효가 됩니다.",
               .ja = "削除したアカウントは復元できず、復元コードも使えなくなります。",
               .zh = "删除后不能找回，恢复码也会失效。"});
}

QString deleteAccountPermanently() {
  return pick({.en = "Delete account permanently",
               .ko = "계정 영구 삭제",
               .ja = "アカウントを完全に削除",
               .zh = "永久删除账号"});
}

QString accountDeleted() {
  return pick({.en = "Your account has been deleted.",
               .ko = "계정이 삭제되었습니다.",
               .ja = "アカウントを削除しました。",
               .zh = "账号已删除。"});
}

// The word comes from the caller, so the prompt can show exactly what the input is compared with;
// account::deleteConfirmationWord() gives "Type "DELETE" to confirm." in English. The Korean
// sentence has the particle 를, which fits a word ending in a vowel such as 삭제. The Chinese one
// speaks of confirming a deletion, so this text does not suit other confirmations.
QString typeToConfirm(const QString& word) {
  return pick({.en = "Type \"" + word + "\" to confirm.",
               .ko = "확인하려면 '" + word + "'를 입력하세요.",
               .ja = "確認のため「" + word + "」と入力してください。",
               .zh = "请输入「" + word + "」确认删除。"});
}

}  // namespace orvane::UIText
