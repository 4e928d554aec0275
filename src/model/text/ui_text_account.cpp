#include "model/text/ui_text_account.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::number;
using ui_text::pick;

// The cloud client.

QString signedOutNotice() {
  return pick({.en = "This computer is signed out. Sign in with your recovery code or create a new "
                     "account in Settings → Account.",
               .ko = "이 컴퓨터는 로그아웃되었습니다. 설정 → 계정에서 복구 코드로 로그인하거나 새 "
                     "계정을 만드세요.",
               .ja = "このコンピューターはサインアウトしています。設定 → アカウントで、リカバリー"
                     "コードでサインインするか、新しいアカウントを作成してください。",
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

QString noRecoveryCodeYet() {
  return pick({.en = "No recovery code on this computer yet",
               .ko = "이 컴퓨터에는 아직 복구 코드가 없습니다",
               .ja = "このコンピューターにはまだリカバリーコードがありません",
               .zh = "这台电脑上还没有恢复码"});
}

QString restoreWithRecoveryCode() {
  return pick({.en = "Restore with a recovery code",
               .ko = "복구 코드로 복원",
               .ja = "リカバリーコードで復元",
               .zh = "用恢复码恢复"});
}

QString renewRecoveryCodeQuestion() {
  return pick({.en = "Renew the recovery code?",
               .ko = "복구 코드를 새로 만들까요?",
               .ja = "リカバリーコードを更新しますか？",
               .zh = "更新恢复码？"});
}

QString renewRecoveryCodeConfirm() {
  return pick({.en = "Renew; the old code stops working",
               .ko = "새로 만들기(이전 코드는 더 이상 쓸 수 없음)",
               .ja = "更新する（古いコードは使えなくなります）",
               .zh = "更新，旧恢复码随即失效"});
}

QString renewRecoveryCodeWarning() {
  return pick(
      {.en = "The old code stops working immediately; keep the new one safe. Your other "
             "computers will need the new recovery code to sign in again.",
       .ko = "이전 코드는 즉시 쓸 수 없게 됩니다. 새 코드를 안전하게 보관하세요. 다른 "
             "컴퓨터에서 다시 로그인하려면 새 복구 코드가 필요합니다.",
       .ja = "古いコードはすぐに使えなくなります。新しいコードは大切に保管してください。"
             "ほかのコンピューターで再びサインインするには、新しいリカバリーコードが必要"
             "です。",
       .zh = "旧恢复码会立即失效，请妥善保存新的恢复码。其他电脑重新登录时需要新的恢复码。"});
}

QString restoreWithThisCodeQuestion() {
  return pick({.en = "Restore with this recovery code?",
               .ko = "이 복구 코드로 복원할까요?",
               .ja = "このリカバリーコードで復元しますか？",
               .zh = "用这个恢复码恢复？"});
}

QString restoreDropsCurrentAccount() {
  return pick({.en = "Restore and give up the account on this computer",
               .ko = "복원하고 이 컴퓨터의 현재 계정은 포기",
               .ja = "復元して、このコンピューターの現在のアカウントを手放す",
               .zh = "恢复，并放弃这台电脑上的当前账号"});
}

QString signOutOldEmailAccount() {
  return pick({.en = "Sign out of old email account",
               .ko = "이전 이메일 계정에서 로그아웃",
               .ja = "古いメールアカウントからサインアウト",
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
               .zh = "无法读取这台电脑上的账号"});
}

// The account is kept in the desktop keyring (Secret Service), not a macOS keychain.
QString keyringNotResponding() {
  return pick({.en = "The system keyring isn't responding. Your account is not lost.",
               .ko = "시스템 키링이 응답하지 않습니다. 계정이 사라진 것은 아닙니다.",
               .ja = "システムのキーリングが応答していません。アカウントが失われたわけではありま"
                     "せん。",
               .zh = "系统密钥环没有响应。你的账号并没有丢失。"});
}

QString restoreOrNewAccount() {
  return pick({.en = "Restore / new account",
               .ko = "복원 / 새 계정",
               .ja = "復元 / 新しいアカウント",
               .zh = "恢复 / 新账号"});
}

QString whenAccountCannotBeRead() {
  return pick({.en = "When the account can't be read",
               .ko = "계정을 읽을 수 없을 때",
               .ja = "アカウントを読み込めないとき",
               .zh = "读取不到账号时"});
}

QString newAccountExplanation() {
  return pick({.en = "New account (the old one stays on the server; restore it with a recovery "
                     "code)",
               .ko = "새 계정(이전 계정은 서버에 남아 있으며 복구 코드로 복원할 수 있습니다)",
               .ja = "新しいアカウント（古いアカウントはサーバーに残り、リカバリーコードで復元でき"
                     "ます）",
               .zh = "新账号（旧账号仍留在服务器上，可以用恢复码恢复）"});
}

QString restoreOrNewAccountHelp() {
  return pick({.en = "If you have a recovery code, enter it under More and choose Restore. "
                     "Without one, you can only create a new account.",
               .ko = "복구 코드가 있으면 더 보기에서 입력하고 복원을 선택하세요. 없으면 새 계정만 "
                     "만들 수 있습니다.",
               .ja = "リカバリーコードがある場合は、「その他」で入力して「復元」を選んでください。"
                     "ない場合は、新しいアカウントしか作成できません。",
               .zh = "有恢复码的话，在「更多」里输入并选择「恢复」；没有的话，只能创建新账号。"});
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
               .ja = "このコンピューターでサインインしているアカウントはありません",
               .zh = "这台电脑上没有登录账号"});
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
               .ja = "アカウント番号とリカバリーコードでサインイン",
               .zh = "用账号编号和恢复码登录"});
}

QString accountNumberWhereToFind() {
  return pick({.en = "On your other computer, the account number is at the top of the account "
                     "page and the recovery code is under More.",
               .ko = "다른 컴퓨터에서 계정 번호는 계정 페이지 맨 위에, 복구 코드는 더 보기에 "
                     "있습니다.",
               .ja = "もう一台のコンピューターでは、アカウント番号はアカウントページの一番上に、"
                     "リカバリーコードは「その他」にあります。",
               .zh = "在你的另一台电脑上，账号编号在账号页顶部，恢复码在「更多」里。"});
}

QString accountNumberPlaceholder() {
  return pick({.en = "Account number (XXXX-XXXX)",
               .ko = "계정 번호(XXXX-XXXX)",
               .ja = "アカウント番号（XXXX-XXXX）",
               .zh = "账号编号（XXXX-XXXX）"});
}

QString recoveryCodePlaceholder() {
  return pick({.en = "Recovery code (VRX-…)",
               .ko = "복구 코드(VRX-…)",
               .ja = "リカバリーコード（VRX-…）",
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
               .ko = "이 이메일이 연결된 계정에만 로그인합니다. 새 계정을 만들지는 않습니다.",
               .ja = "このメールが紐づいたアカウントにだけサインインします。アカウントが新しく作ら"
                     "れることはありません。",
               .zh = "只会登录绑定了这个邮箱的账号，不会创建新账号。"});
}

QString emailSignInUnavailable() {
  return pick({.en = "Email sign-in isn't available right now",
               .ko = "지금은 이메일 로그인을 사용할 수 없습니다",
               .ja = "現在、メールでのサインインは利用できません",
               .zh = "邮箱登录暂时不可用"});
}

QString emailCodeSentIfLinked() {
  return pick({.en = "If this email is linked to an account, a code is on its way.",
               .ko = "이 이메일이 계정에 연결되어 있다면 코드가 곧 도착합니다.",
               .ja = "このメールがアカウントに紐づいていれば、まもなくコードが届きます。",
               .zh = "如果这个邮箱绑定了账号，验证码很快就会送达。"});
}

// E-mail binding sheet.

QString signInEmailNotSet() {
  return pick(
      {.en = "Not set. Add one to sign in by email on another computer.",
       .ko = "설정되지 않음. 추가하면 다른 컴퓨터에서 이메일로 로그인할 수 있습니다.",
       .ja = "未設定です。設定すると、別のコンピューターでメールを使ってサインインできます。",
       .zh = "未设置。绑定后可在另一台电脑上用邮箱登录。"});
}

QString emailUsePolicy() {
  return pick({.en = "Your email is used only for sign-in and account notices. We'll send a "
                     "6-digit code.",
               .ko = "이메일은 로그인과 계정 알림에만 사용됩니다. 6자리 코드를 보내 드립니다.",
               .ja = "メールはサインインとアカウントのお知らせにのみ使います。6 桁のコードをお送り"
                     "します。",
               .zh = "邮箱只用于登录和账号通知。我们会发送 6 位验证码。"});
}

QString removeSignInEmailQuestion() {
  return pick({.en = "Remove the sign-in email?",
               .ko = "로그인 이메일을 삭제할까요?",
               .ja = "ログイン用メールを削除しますか？",
               .zh = "移除登录邮箱？"});
}

QString removeSignInEmailWarning() {
  return pick(
      {.en = "You won't be able to sign in with this email. The sign-in email can be "
             "changed up to 3 times a day.",
       .ko = "이 이메일로는 로그인할 수 없게 됩니다. 로그인 이메일은 하루에 최대 3번까지 바꿀 "
             "수 있습니다.",
       .ja = "このメールではサインインできなくなります。ログイン用メールの変更は 1 日 3 回"
             "までです。",
       .zh = "之后将无法用这个邮箱登录。登录邮箱每天最多可更改 3 次。"});
}

QString signInEmailSaved() {
  return pick({.en = "Sign-in email saved.",
               .ko = "로그인 이메일을 저장했습니다.",
               .ja = "ログイン用メールを保存しました。",
               .zh = "登录邮箱已保存。"});
}

QString signInEmailRemoved() {
  return pick({.en = "Sign-in email removed.",
               .ko = "로그인 이메일을 삭제했습니다.",
               .ja = "ログイン用メールを削除しました。",
               .zh = "登录邮箱已移除。"});
}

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

QString resendCountdown(qint64 seconds) {
  const QString n = number(seconds);
  return pick({.en = "Resend (" + n + "s)",
               .ko = "다시 보내기(" + n + "초)",
               .ja = "再送信（" + n + " 秒）",
               .zh = "重新发送（" + n + " 秒）"});
}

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

QString noRecoveryCodeCreateOne() {
  return pick({.en = "There's no recovery code on this computer yet. Create one and keep it safe "
                     "first.",
               .ko = "이 컴퓨터에는 아직 복구 코드가 없습니다. 먼저 하나 만들어 안전하게 "
                     "보관하세요.",
               .ja =
                   "このコンピューターにはまだ復元コードがありません。先に作成して保管してください"
                   "。",
               .zh = "这台电脑上还没有恢复码。请先创建一个并妥善保存。"});
}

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

QString localFilesStayNotice() {
  return pick({.en = "Profiles, interview records and other files on this computer are not "
                     "deleted.",
               .ko = "이 컴퓨터에 있는 프로필, 면접 기록 등의 파일은 삭제되지 않습니다.",
               .ja = "このコンピューター上のプロフィール、面接記録などのファイルは削除されません。",
               .zh = "这台电脑上的个人资料、面试记录等文件不会被删除。"});
}

QString signedOutConfirmation() {
  return pick({.en = "Signed out. Sign back in with your account number and recovery code, or "
                     "with your sign-in email.",
               .ko =
                   "로그아웃했습니다. 계정 번호와 복구 코드 또는 로그인 이메일로 다시 로그인할 수 "
                   "있습니다.",
               .ja = "サインアウトしました。アカウント番号とリカバリーコード、またはログイン用"
                     "メールでサインインし直せます。",
               .zh = "已退出登录。可以用账号编号和恢复码，或用登录邮箱重新登录。"});
}

QString endRunningSessionFirst() {
  return pick({.en = "End the interview or briefing that's running first.",
               .ko = "진행 중인 면접 또는 설명회를 먼저 끝내 주세요.",
               .ja = "進行中の面接または説明会を先に終了してください。",
               .zh = "请先结束进行中的面试或说明会。"});
}

// Deletion.

QString deletedAccountCannotBeRestored() {
  return pick({.en = "A deleted account can't be restored, and its recovery code stops working.",
               .ko = "삭제한 계정은 복원할 수 없으며, 복구 코드도 더 이상 쓸 수 없습니다.",
               .ja = "削除したアカウントは復元できず、リカバリーコードも使えなくなります。",
               .zh = "账号删除后无法恢复，恢复码也会失效。"});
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

QString typeToConfirm(const QString& word) {
  return pick({.en = "Type \"" + word + "\" to confirm.",
               .ko = "확인하려면 '" + word + "'를 입력하세요.",
               .ja = "確認のため「" + word + "」と入力してください。",
               .zh = "请输入「" + word + "」确认删除。"});
}

}  // namespace orvane::UIText
