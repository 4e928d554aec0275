/*
 * Supplies the short labels of the account views, such as buttons, field names and connection
 * states, together with the update notices. Nearly all are a single pick() among four languages,
 * while legalLinks() joins three of the other labels into one line. The nested namespace account
 * keeps general names such as confirm, back and remove apart from the rest of UIText. The header
 * is not listed in ui_text.h, so include it directly. Longer texts in ui_text_account.cpp quote
 * some of these labels, so rename them together.
 */
#include "model/text/ui_text_account_views.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText::account {

using ui_text::pick;

QString emailAddress() {
  return pick(
      {.en = "Email address", .ko = "이메일 주소", .ja = "メールアドレス", .zh = "邮箱地址"});
}

// Means the verification code sent by email, as the Chinese wording says; createCode() is about
// the recovery code.
QString sendCode() {
  return pick({.en = "Send code", .ko = "코드 보내기", .ja = "コードを送信", .zh = "发送验证码"});
}

QString sixDigitCode() {
  return pick({.en = "6-digit code", .ko = "6자리 코드", .ja = "6 桁のコード", .zh = "6 位验证码"});
}

QString confirm() { return pick({.en = "Confirm", .ko = "확인", .ja = "確認", .zh = "确认"}); }

QString cancel() { return pick({.en = "Cancel", .ko = "취소", .ja = "キャンセル", .zh = "取消"}); }

QString signIn() { return pick({.en = "Sign in", .ko = "로그인", .ja = "ログイン", .zh = "登录"}); }

QString back() { return pick({.en = "Back", .ko = "뒤로", .ja = "戻る", .zh = "返回"}); }

QString accountNumber() {
  return pick(
      {.en = "Account number", .ko = "계정 번호", .ja = "アカウント番号", .zh = "账号号码"});
}

QString copy() { return pick({.en = "Copy", .ko = "복사", .ja = "コピー", .zh = "复制"}); }

QString signInEmail() {
  return pick(
      {.en = "Sign-in email", .ko = "로그인 이메일", .ja = "ログイン用メール", .zh = "登录邮箱"});
}

QString addEmail() {
  return pick({.en = "Add email", .ko = "이메일 연결", .ja = "メールを設定", .zh = "绑定邮箱"});
}

QString change() { return pick({.en = "Change", .ko = "변경", .ja = "変更", .zh = "更换"}); }

// The Korean, Japanese and Chinese words mean unlinking, which suits the sign-in email but not a
// general button for removing things.
QString remove() { return pick({.en = "Remove", .ko = "해제", .ja = "解除", .zh = "解绑"}); }

QString notConnected() {
  return pick({.en = "Not connected", .ko = "연결 안 됨", .ja = "未接続", .zh = "未连接"});
}

QString reconnect() {
  return pick({.en = "Reconnect", .ko = "다시 연결", .ja = "再接続", .zh = "重新连接"});
}

QString connecting() {
  return pick({.en = "Connecting…", .ko = "연결 중…", .ja = "接続中…", .zh = "连接中…"});
}

QString tryAgain() {
  return pick({.en = "Try again", .ko = "다시 시도", .ja = "再試行", .zh = "再试一次"});
}

// The Chinese entry equals the Japanese one on purpose: it is the name of a Japanese law, not text
// left untranslated.
QString commercialTransactions() {
  return pick({.en = "Commercial transactions",
               .ko = "특정상거래법",
               .ja = "特定商取引法",
               .zh = "特定商取引法"});
}

QString terms() { return pick({.en = "Terms", .ko = "이용약관", .ja = "利用規約", .zh = "条款"}); }

QString privacy() {
  return pick({.en = "Privacy", .ko = "개인정보", .ja = "プライバシー", .zh = "隐私"});
}

// resendCountdown() begins with the same words, so the label loses only its bracketed seconds when
// the wait is over.
QString resend() {
  return pick({.en = "Resend", .ko = "다시 보내기", .ja = "再送信", .zh = "重新发送"});
}

// Gives "Commercial transactions · Terms · Privacy" in English. The result is plain text without
// link markup.
QString legalLinks() {
  const QString dot = QStringLiteral(" \u00B7 ");
  return commercialTransactions() + dot + terms() + dot + privacy();
}

QString more() { return pick({.en = "More", .ko = "더 보기", .ja = "その他", .zh = "更多"}); }

QString recoveryCode() {
  return pick({.en = "Recovery code", .ko = "복구 코드", .ja = "復元コード", .zh = "恢复码"});
}

QString show() { return pick({.en = "Show", .ko = "보기", .ja = "表示", .zh = "显示"}); }

QString hide() { return pick({.en = "Hide", .ko = "숨기기", .ja = "隠す", .zh = "隐藏"}); }

QString renew() { return pick({.en = "Renew", .ko = "재발급", .ja = "再発行", .zh = "换新"}); }

QString createCode() {
  return pick({.en = "Create code", .ko = "코드 만들기", .ja = "コードを作成", .zh = "生成恢复码"});
}

QString restore() { return pick({.en = "Restore", .ko = "복원", .ja = "復元", .zh = "找回"}); }

QString signOut() {
  return pick({.en = "Sign out", .ko = "로그아웃", .ja = "ログアウト", .zh = "退出登录"});
}

QString deleteAccount() {
  return pick(
      {.en = "Delete account", .ko = "계정 삭제", .ja = "アカウントを削除", .zh = "删除账号"});
}

// The suffix is needed because continue is a C++ keyword.
QString continueLabel() {
  return pick({.en = "Continue", .ko = "계속", .ja = "続ける", .zh = "继续"});
}

// The word changes with the interface language. Show and compare the same value, or a language
// switch in between would reject what the prompt asked for.
QString deleteConfirmationWord() {
  return pick({.en = "DELETE", .ko = "삭제", .ja = "削除", .zh = "删除"});
}

// Warns that features may stop working, whereas updateAvailable() only announces a newer version.
// The literal after the version starts with its own comma or space, so pass the bare version.
QString updateRequired(const QString& version) {
  return pick({.en = "This version is out of date. Update to " + version +
                     ", or some features may stop working",
               .ko = "이 버전은 오래되었습니다. " + version +
                     "(으)로 업데이트하지 않으면 일부 기능이 작동하지 않을 수 있습니다",
               .ja = "このバージョンは古くなっています。" + version +
                     " に更新してください。一部の機能が使えなくなる場合があります",
               .zh = "这个版本太旧了，请更新到 " + version + "，否则部分功能可能用不了"});
}

QString updateAvailable(const QString& version) {
  return pick({.en = "New version " + version + " is available",
               .ko = "새 버전 " + version + "이 있습니다",
               .ja = "新しいバージョン " + version + " があります",
               .zh = "有新版本 " + version});
}

QString download() {
  return pick({.en = "Download", .ko = "다운로드", .ja = "ダウンロード", .zh = "下载"});
}

QString dismissUpdate() {
  return pick({.en = "Dismiss", .ko = "닫기", .ja = "閉じる", .zh = "关闭提示"});
}

QString tryingAgain() {
  return pick({.en = "Trying again…",
               .ko = "다시 시도하는 중…",
               .ja = "もう一度試しています…",
               .zh = "正在重试…"});
}

// Says "just now", so it is true only right after a failed attempt; tryingAgain() covers the time
// while one is running.
QString stillNotConnected() {
  return pick({.en = "Tried again just now: still not connected.",
               .ko = "방금 다시 시도했지만 아직 연결되지 않았습니다.",
               .ja = "もう一度試しましたが、まだ接続できません。",
               .zh = "刚刚重试过，仍未连接。"});
}

// States that nothing was changed, so it may be shown only if the attempt stopped before altering
// the account.
QString keyringStillUnavailable() {
  return pick(
      {.en = "The keyring still isn't answering, so nothing was changed. Unlock or start "
             "it, then try again.",
       .ko = "키링이 여전히 응답하지 않아 아무것도 바꾸지 않았습니다. 키링을 잠금 해제하거나 "
             "시작한 뒤 다시 시도해 주세요.",
       .ja = "キーリングがまだ応答しないため、何も変更していません。キーリングのロックを解除"
             "するか起動してから、もう一度お試しください。",
       .zh = "密钥环仍然没有响应，所以没有做任何更改。请解锁或启动密钥环后再试。"});
}

// Explains the expected form by its prefix alone. It does not say whether a code with the right
// prefix is valid.
QString recoveryCodeFormHint() {
  return pick({.en = "This isn't a recovery code: recovery codes begin with “VRX-”.",
               .ko = "복구 코드가 아닙니다. 복구 코드는 “VRX-”로 시작합니다.",
               .ja = "復元コードではありません。復元コードは「VRX-」で始まります。",
               .zh = "这不是恢复码：恢复码以“VRX-”开头。"});
}

}  // namespace orvane::UIText::account
