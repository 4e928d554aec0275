#include "cloud/cloud_error_messages.h"

#include <array>

#include "cloud/cloud_failure.h"
#include "model/text/ui_text_support.h"

namespace orvane {

namespace {

using ui_text::pick;

QString invalidOtpMessage(AppLanguage language) {
  return pick(language, {.en = "The code is wrong or expired. Please request a new one.",
                         .ko = "인증 코드가 틀렸거나 만료되었습니다. 새로 받아 주세요.",
                         .ja = "認証コードが違うか期限切れです。もう一度取得してください。",
                         .zh = "验证码错误或已过期，请重新获取。"});
}

QString deviceRevokedMessage(AppLanguage language) {
  return pick(language,
              {.en = "This computer is signed out. Sign in with your recovery code, or create a "
                     "new account.",
               .ko = "이 컴퓨터는 로그아웃되었습니다. 복구 코드로 로그인하거나 새 계정을 만들어 "
                     "주세요.",
               .ja = "このコンピューターはログアウトしています。復元コードでログインするか、新しい"
                     "アカウントを作成してください。",
               .zh = "这台电脑已退出登录。请用恢复码登录，或新建账号。"});
}

QString signedOutMessage(AppLanguage language) {
  return pick(language,
              {.en = "You were signed out. Try again shortly; if it keeps happening, tap refresh "
                     "in Settings → Account.",
               .ko = "로그인이 만료되었습니다. 잠시 후 다시 시도하고, 계속되면 설정 → 계정에서 "
                     "새로고침을 눌러 주세요.",
               .ja = "ログインが切れました。しばらくしてからやり直し、直らなければ「設定 → "
                     "アカウント」で更新してください。",
               .zh = "登录已失效。请稍后再试；如果一直这样，请在 设置 → 账号 中点刷新。"});
}

QString accountBlockedMessage(AppLanguage language) {
  return pick(language,
              {.en = "This account has been suspended. If you have questions, please contact "
                     "support.",
               .ko = "이 계정은 이용이 정지되었습니다. 문의 사항은 고객 지원에 연락해 주세요.",
               .ja = "このアカウントは停止されています。ご不明な点はサポートまでお問い合わせくだ"
                     "さい。",
               .zh = "此账号已被停用。如有疑问请联系客服。"});
}

QString deviceMismatchMessage(AppLanguage language) {
  return pick(language,
              {.en = "This computer can't confirm the account. Tap refresh in Settings → "
                     "Account, then try again.",
               .ko = "이 컴퓨터에서 계정을 확인할 수 없습니다. 설정 → 계정에서 새로고침한 뒤 "
                     "다시 시도해 주세요.",
               .ja = "このコンピューターではアカウントを確認できません。「設定 → アカウント」で"
                     "更新してからやり直してください。",
               .zh = "这台电脑无法确认账号。请在 设置 → 账号 中点刷新，然后再试。"});
}

QString invalidCodeMessage(AppLanguage language) {
  return pick(language,
              {.en = "That code is wrong or has expired. Check it, or send a new one.",
               .ko = "코드가 틀렸거나 만료되었습니다. 확인하거나 새 코드를 받아 주세요.",
               .ja = "コードが違うか、有効期限が切れています。確認するか、新しいコードを送信して"
                     "ください。",
               .zh = "验证码不对或已失效。请检查，或重新发送一个。"});
}

QString invalidInputMessage(AppLanguage language) {
  return pick(language, {.en = "That input isn't in the right format. Please check it.",
                         .ko = "입력 형식이 올바르지 않습니다. 확인해 주세요.",
                         .ja = "入力の形式が正しくありません。確認してください。",
                         .zh = "输入的格式不对，请检查后重试。"});
}

QString invalidRecoveryCodeMessage(AppLanguage language) {
  return pick(language,
              {.en = "That recovery code (or account number) is not right. Please check it and "
                     "try again.",
               .ko = "복구 코드(또는 계정 번호)가 맞지 않습니다. 확인 후 다시 시도해 주세요.",
               .ja = "復元コード（またはアカウント番号）が違います。確認してもう一度お試しくださ"
                     "い。",
               .zh = "恢复码（或账号号码）不对，请检查后重试。"});
}

QString sessionRunningMessage(AppLanguage language) {
  return pick(language, {.en = "An interview or briefing is still running. End it first.",
                         .ko = "면접 또는 설명회가 아직 진행 중입니다. 먼저 끝내 주세요.",
                         .ja = "面接または説明会がまだ進行中です。先に終了してください。",
                         .zh = "还有一场面试或说明会没有结束，请先结束。"});
}

QString emailTakenMessage(AppLanguage language) {
  return pick(language, {.en = "This email is already linked to another account.",
                         .ko = "이 이메일은 이미 다른 계정에 연결되어 있습니다.",
                         .ja = "このメールアドレスはすでに別のアカウントに登録されています。",
                         .zh = "这个邮箱已绑定在别的账号上。"});
}

QString emailSameMessage(AppLanguage language) {
  return pick(language, {.en = "This email is already this account's sign-in email.",
                         .ko = "이 이메일은 이미 이 계정의 로그인 이메일입니다.",
                         .ja = "このメールアドレスはすでにこのアカウントのログイン用メールです。",
                         .zh = "这个邮箱已经是这个账号的登录邮箱。"});
}

QString companyUrlRequiredMessage(AppLanguage language) {
  return pick(language,
              {.en = "No public info was found for this company. Enter its official https site "
                     "in Prepare and try again.",
               .ko = "이 회사의 공개 정보를 찾지 못했습니다. 준비 화면에 공식 https 사이트를 "
                     "입력하고 다시 시도해 주세요.",
               .ja = "この会社の公開情報が見つかりませんでした。「準備」で公式サイト（https）を"
                     "入力してからお試しください。",
               .zh = "没有找到这家公司的公开信息。请在“准备”里填写它的官方 https 网站，然后再"
                     "试。"});
}

QString emailBusyMessage(AppLanguage language) {
  return pick(language,
              {.en = "Too many codes have been sent today. Please try again later.",
               .ko = "오늘 보낸 인증 코드가 너무 많습니다. 나중에 다시 시도해 주세요.",
               .ja = "本日送信できる確認コードの上限に達しました。しばらくしてからお試しください。",
               .zh = "今天发出的验证码太多了，请稍后再试。"});
}

QString emailChangeLimitMessage(AppLanguage language) {
  return pick(language,
              {.en = "You can change the sign-in email up to 3 times a day. Please try again "
                     "tomorrow.",
               .ko = "로그인 이메일은 하루에 3번까지 바꿀 수 있습니다. 내일 다시 시도해 주세요.",
               .ja = "ログイン用メールの変更は 1 日 3 回までです。明日もう一度お試しください。",
               .zh = "登录邮箱每天最多改 3 次，请明天再试。"});
}

QString emailLockedMessage(AppLanguage language) {
  return pick(language,
              {.en = "Too many wrong codes for this email. Try again in an hour.",
               .ko = "이 이메일로 틀린 코드를 너무 많이 입력했습니다. 1시간 뒤에 다시 시도해 "
                     "주세요.",
               .ja = "このメールアドレスで間違ったコードが多すぎます。1 時間後にもう一度お試しく"
                     "ださい。",
               .zh = "这个邮箱的验证码错太多次了，请 1 小时后再试。"});
}

QString tooManyFailuresMessage(AppLanguage language) {
  return pick(language,
              {.en = "Too many requests failed recently. Please wait a while and try again.",
               .ko = "최근 실패한 요청이 너무 많습니다. 잠시 후 다시 시도해 주세요.",
               .ja = "最近失敗が多すぎます。しばらくしてからもう一度お試しください。",
               .zh = "最近失败次数太多，请过一会儿再试。"});
}

QString tooManyRequestsMessage(AppLanguage language) {
  return pick(language, {.en = "Too many requests. Please try again shortly.",
                         .ko = "요청이 너무 많습니다. 잠시 후 다시 시도해 주세요.",
                         .ja = "リクエストが多すぎます。しばらくしてからお試しください。",
                         .zh = "请求太频繁，请稍后再试。"});
}

QString emailUnavailableMessage(AppLanguage language) {
  return pick(language,
              {.en = "Email sign-in isn't available right now. Please try again later or use "
                     "your account number and recovery code.",
               .ko = "지금은 이메일 로그인을 사용할 수 없습니다. 나중에 다시 시도하거나 계정 "
                     "번호와 복구 코드를 사용해 주세요.",
               .ja = "メールでのログインは現在ご利用いただけません。後でお試しいただくか、アカウ"
                     "ント番号と復元コードをお使いください。",
               .zh = "邮箱登录暂不可用。请稍后再试，或用账号号码和恢复码登录。"});
}

// Codes that mean the service is busy, whatever the status (except 401 and 429).
bool isBusyCode(const QString& code) {
  static const std::array<const char*, 5> kBusy = {"service_busy", "ai_unavailable",
                                                   "translate_unavailable", "service_unavailable",
                                                   "database_unavailable"};
  for (const char* busy : kBusy) {
    if (code == QLatin1String(busy)) return true;
  }
  return false;
}

QString fallbackMessage(int status, const std::optional<QString>& code, AppLanguage language) {
  const QString label = errorCodeLabel(code, status).value_or(QString::number(status));
  return pick(language,
              {.en = "Something went wrong. Please try again later (error " + label + ").",
               .ko = "문제가 발생했습니다. 나중에 다시 시도해 주세요(오류 " + label + ").",
               .ja = "問題が発生しました。しばらくしてからお試しください（エラー " + label + "）。",
               .zh = "出了点问题，请稍后再试（错误码 " + label + "）。"});
}

}  // namespace

QString cloudErrorMessage(int status, const std::optional<QString>& code, AppLanguage language) {
  const auto is = [&](const char* expected) {
    return code.has_value() && *code == QLatin1String(expected);
  };
  switch (status) {
    case 401:
      if (is("invalid_otp")) return invalidOtpMessage(language);
      if (is("device_revoked")) return deviceRevokedMessage(language);
      return signedOutMessage(language);
    case 429:
      if (is("email_busy")) return emailBusyMessage(language);
      if (is("email_change_limit")) return emailChangeLimitMessage(language);
      if (is("email_locked")) return emailLockedMessage(language);
      if (is("too_many_failures")) return tooManyFailuresMessage(language);
      return tooManyRequestsMessage(language);
    case 400:
      if (is("invalid_code")) return invalidCodeMessage(language);
      if (is("invalid_input")) return invalidInputMessage(language);
      break;
    case 403:
      if (is("account_blocked")) return accountBlockedMessage(language);
      if (is("device_mismatch")) return deviceMismatchMessage(language);
      break;
    case 404:
      if (is("invalid_recovery_code")) return invalidRecoveryCodeMessage(language);
      break;
    case 409:
      if (is("session_running")) return sessionRunningMessage(language);
      if (is("email_taken")) return emailTakenMessage(language);
      if (is("email_same")) return emailSameMessage(language);
      break;
    case 422:
      if (is("company_url_required")) return companyUrlRequiredMessage(language);
      break;
    case 503:
      if (is("email_unavailable")) return emailUnavailableMessage(language);
      break;
    default:
      break;
  }
  if (code && isBusyCode(*code)) return serverBusyMessage(language);
  if (!code && (status == 502 || status == 503 || status == 504)) {
    return serverBusyMessage(language);
  }
  return fallbackMessage(status, code, language);
}

QString streamFailureMessage(const QString& code, AppLanguage language) {
  if (code == u"ai_unavailable" || code == u"translate_unavailable" || code == u"service_busy") {
    return pick(language, {.en = QStringLiteral("The AI service is busy") + ". Please try again.",
                           .ko = QStringLiteral("AI 서비스가 바쁩니다.") + " 다시 시도해 주세요.",
                           .ja = QStringLiteral("AIサービスが混み合っています。") +
                                 "もう一度お試しください。",
                           .zh = QStringLiteral("AI 服务正忙") + "。请再试一次。"});
  }
  return pick(language, {.en = "Generation failed (" + code + ").",
                         .ko = "생성에 실패했습니다. (" + code + ").",
                         .ja = "生成に失敗しました。（" + code + "）。",
                         .zh = "云端生成失败（" + code + "）。"});
}

QString incompleteStreamMessage(AppLanguage language) {
  return pick(language, {.en = "The connection dropped before the result arrived.",
                         .ko = "연결이 끊겨 결과를 받지 못했습니다.",
                         .ja = "接続が切れて結果を受け取れませんでした。",
                         .zh = "连接中断，没有收到结果。"});
}

QString serverBusyMessage(AppLanguage language) {
  return pick(language, {.en = "The server is busy. Please try again.",
                         .ko = "서버가 바쁩니다. 다시 한 번 눌러 주세요.",
                         .ja = "サーバーが混み合っています。もう一度押してください。",
                         .zh = "服务器正忙，请再点一次。"});
}

std::optional<QString> errorCodeLabel(const std::optional<QString>& code, int status) {
  if (!code) return std::nullopt;
  return QString::number(status) + QStringLiteral(" \u00B7 ") + *code;
}

QString credentialsUnavailableMessage(AppLanguage language) {
  return pick(language,
              {.en = "Can't read the account saved on this computer. The system keyring may be "
                     "waiting for your approval, locked, or not running.",
               .ko = "이 컴퓨터에 저장된 계정을 읽을 수 없습니다. 시스템 키링이 승인을 기다리고 "
                     "있거나, 잠겨 있거나, 실행되고 있지 않을 수 있습니다.",
               .ja = "このコンピューターに保存されたアカウントを読み取れません。システムのキーリ"
                     "ングが承認待ちか、ロックされているか、起動していない可能性があります。",
               .zh = "读不到这台电脑上保存的账号。可能是系统密钥环在等你授权、被锁住了，或者没有"
                     "在运行。"});
}

QString invalidEndpointMessage(AppLanguage language) {
  return pick(language,
              {.en = "Enter an HTTPS address, or a loopback HTTP address for local development.",
               .ko = "HTTPS 주소를 입력하거나, 로컬 개발용 루프백 HTTP 주소를 입력해 주세요.",
               .ja = "HTTPS のアドレス、またはローカル開発用のループバック HTTP アドレスを入力し"
                     "てください。",
               .zh = "请输入 HTTPS 地址，或用于本地开发的回环 HTTP 地址。"});
}

QString signInRequiredMessage(AppLanguage language) {
  return pick(language,
              {.en = "This computer isn't connected to your Orvane cloud account yet. Check the "
                     "network, then refresh the account in Settings → Account.",
               .ko = "이 컴퓨터가 아직 Orvane 클라우드 계정에 연결되지 않았습니다. 네트워크를 "
                     "확인한 뒤 설정 → 계정에서 계정을 새로고침해 주세요.",
               .ja = "このコンピューターはまだ Orvane のクラウドアカウントに接続されていません。"
                     "ネットワークを確認してから、「設定 → アカウント」でアカウントを更新してく"
                     "ださい。",
               .zh = "这台电脑还没有连上你的 Orvane 云端账号。请检查网络，然后在 设置 → 账号 中"
                     "刷新账号。"});
}

QString invalidResponseMessage(AppLanguage language) {
  return pick(language, {.en = "The cloud service sent data in an invalid format.",
                         .ko = "클라우드에서 받은 데이터 형식이 올바르지 않습니다.",
                         .ja = "クラウドから返されたデータの形式が正しくありません。",
                         .zh = "云端返回的数据格式无效。"});
}

QString cloudUnsupportedMessage(AppLanguage language) {
  return pick(language,
              {.en = "This feature doesn't support the cloud yet. Please wait for a later "
                     "version.",
               .ko = "이 기능은 아직 클라우드를 지원하지 않습니다. 이후 버전을 기다려 주세요.",
               .ja = "この機能はまだクラウドに対応していません。今後のバージョンをお待ちください。",
               .zh = "这个功能暂不支持云端，请等待后续版本。"});
}

bool isTransientCloudError(const CloudFailure& failure) {
  if (const CloudError* error = failure.cloudError()) {
    switch (error->kind()) {
      case CloudError::Kind::http:
        return error->status() >= 502 && error->status() <= 504;
      case CloudError::Kind::incompleteStream:
        return true;
      default:
        return false;
    }
  }
  if (const platform::TransportError* error = failure.transportError()) {
    using Kind = platform::TransportError::Kind;
    switch (error->kind) {
      case Kind::networkConnectionLost:
      case Kind::timedOut:
      case Kind::cannotConnectToHost:
      case Kind::notConnectedToInternet:
      case Kind::dnsLookupFailed:
        return true;
      default:
        return false;
    }
  }
  return false;
}

}  // namespace orvane
