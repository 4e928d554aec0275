#include "model/text/ui_text_account_views.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText::account {

using ui_text::pick;

QString emailAddress() {
  return pick(
      {.en = "Email address", .ko = "이메일 주소", .ja = "メールアドレス", .zh = "邮箱地址"});
}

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

QString commercialTransactions() {
  return pick({.en = "Commercial transactions",
               .ko = "전자상거래 고지",
               .ja = "特定商取引法に基づく表記",
               .zh = "商业交易说明"});
}

QString terms() { return pick({.en = "Terms", .ko = "이용약관", .ja = "利用規約", .zh = "条款"}); }

QString privacy() {
  return pick({.en = "Privacy", .ko = "개인정보", .ja = "プライバシー", .zh = "隐私"});
}

QString resend() {
  return pick({.en = "Resend", .ko = "다시 보내기", .ja = "再送信", .zh = "重新发送"});
}

QString legalLinks() {
  const QString dot = QStringLiteral(" \u00B7 ");
  return commercialTransactions() + dot + terms() + dot + privacy();
}

}  // namespace orvane::UIText::account
