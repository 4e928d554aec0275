#include "cloud/cloud_error_messages.h"

#include <gtest/gtest.h>

#include "cloud/cloud_failure.h"
#include "model/text/traditional_chinese.h"
#include "model/text/ui_text_account.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using test::UiLanguage;

const char16_t* const kBusyEn = u"The server is busy. Please try again.";
const char16_t* const kBusyJa = u"サーバーが混み合っています。もう一度押してください。";

struct MessageCase {
  int status;
  std::optional<const char*> code;
  const char16_t* english;
  const char16_t* japanese;
};

std::optional<QString> codeOf(const MessageCase& c) {
  return c.code ? std::optional<QString>(QString::fromUtf8(*c.code)) : std::nullopt;
}

class CloudErrorMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(CloudErrorMessageTest, PicksTheTextOfTheFirstMatchingRule) {
  const MessageCase& c = GetParam();
  EXPECT_EQ(cloudErrorMessage(c.status, codeOf(c), AppLanguage::english),
            QString::fromUtf16(c.english));
  EXPECT_EQ(cloudErrorMessage(c.status, codeOf(c), AppLanguage::japanese),
            QString::fromUtf16(c.japanese));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CloudErrorMessageTest,
    ::testing::Values(
        MessageCase{401, "invalid_otp", u"The code is wrong or expired. Please request a new one.",
                    u"認証コードが違うか期限切れです。もう一度取得してください。"},
        MessageCase{401, "device_revoked",
                    u"This computer is signed out. Sign in with your recovery code, or create a "
                    u"new account.",
                    u"このコンピューターはログアウトしています。復元コードでログインするか、新しい"
                    u"アカウントを作成してください。"},
        MessageCase{401, std::nullopt,
                    u"You were signed out. Try again shortly; if it keeps happening, tap refresh "
                    u"in Settings → Account.",
                    u"ログインが切れました。しばらくしてからやり直し、直らなければ「設定 → "
                    u"アカウント」で更新してください。"},
        // A 401 never shows the busy text.
        MessageCase{401, "service_busy",
                    u"You were signed out. Try again shortly; if it keeps happening, tap refresh "
                    u"in Settings → Account.",
                    u"ログインが切れました。しばらくしてからやり直し、直らなければ「設定 → "
                    u"アカウント」で更新してください。"},
        MessageCase{
            429, "email_busy", u"Too many codes have been sent today. Please try again later.",
            u"本日送信できる確認コードの上限に達しました。しばらくしてからお試しください。"},
        MessageCase{429, "email_change_limit",
                    u"You can change the sign-in email up to 3 times a day. Please try again "
                    u"tomorrow.",
                    u"ログイン用メールの変更は 1 日 3 回までです。明日もう一度お試しください。"},
        MessageCase{429, "email_locked",
                    u"Too many wrong codes for this email. Try again in an hour.",
                    u"このメールアドレスで間違ったコードが多すぎます。1 時間後にもう一度お試しくだ"
                    u"さい。"},
        MessageCase{429, "too_many_failures",
                    u"Too many requests failed recently. Please wait a while and try again.",
                    u"最近失敗が多すぎます。しばらくしてからもう一度お試しください。"},
        MessageCase{429, "ai_unavailable", u"Too many requests. Please try again shortly.",
                    u"リクエストが多すぎます。しばらくしてからお試しください。"},
        MessageCase{429, std::nullopt, u"Too many requests. Please try again shortly.",
                    u"リクエストが多すぎます。しばらくしてからお試しください。"},
        MessageCase{400, "invalid_code",
                    u"That code is wrong or has expired. Check it, or send a new one.",
                    u"コードが違うか、有効期限が切れています。確認するか、新しいコードを送信して"
                    u"ください。"},
        MessageCase{400, "invalid_input", u"That input isn't in the right format. Please check it.",
                    u"入力の形式が正しくありません。確認してください。"},
        MessageCase{403, "account_blocked",
                    u"This account has been suspended. If you have questions, please contact "
                    u"support.",
                    u"このアカウントは停止されています。ご不明な点はサポートまでお問い合わせくだ"
                    u"さい。"},
        MessageCase{403, "device_mismatch",
                    u"This computer can't confirm the account. Tap refresh in Settings → "
                    u"Account, then try again.",
                    u"このコンピューターではアカウントを確認できません。「設定 → アカウント」で"
                    u"更新してからやり直してください。"},
        MessageCase{404, "invalid_recovery_code",
                    u"That recovery code (or account number) is not right. Please check it and "
                    u"try again.",
                    u"復元コード（またはアカウント番号）が違います。確認してもう一度お試しくださ"
                    u"い。"},
        MessageCase{409, "session_running",
                    u"An interview or briefing is still running. End it first.",
                    u"面接または説明会がまだ進行中です。先に終了してください。"},
        MessageCase{409, "email_taken", u"This email is already linked to another account.",
                    u"このメールアドレスはすでに別のアカウントに登録されています。"},
        MessageCase{409, "email_same", u"This email is already this account's sign-in email.",
                    u"このメールアドレスはすでにこのアカウントのログイン用メールです。"},
        MessageCase{422, "company_url_required",
                    u"No public info was found for this company. Enter its official https site "
                    u"in Prepare and try again.",
                    u"この会社の公開情報が見つかりませんでした。「準備」で公式サイト（https）を"
                    u"入力してからお試しください。"},
        MessageCase{503, "email_unavailable",
                    u"Email sign-in isn't available right now. Please try again later or use "
                    u"your account number and recovery code.",
                    u"メールでのログインは現在ご利用いただけません。後でお試しいただくか、アカウ"
                    u"ント番号と復元コードをお使いください。"},
        // Busy codes, whatever the status but 401 and 429.
        MessageCase{409, "service_busy", kBusyEn, kBusyJa},
        MessageCase{500, "ai_unavailable", kBusyEn, kBusyJa},
        MessageCase{400, "translate_unavailable", kBusyEn, kBusyJa},
        MessageCase{503, "service_unavailable", kBusyEn, kBusyJa},
        MessageCase{0, "database_unavailable", kBusyEn, kBusyJa},
        MessageCase{502, std::nullopt, kBusyEn, kBusyJa},
        MessageCase{503, std::nullopt, kBusyEn, kBusyJa},
        MessageCase{504, std::nullopt, kBusyEn, kBusyJa},
        // Everything else: the fallback with its label.
        MessageCase{
            503, "mystery", u"Something went wrong. Please try again later (error 503 · mystery).",
            u"問題が発生しました。しばらくしてからお試しください（エラー 503 · mystery）。"},
        MessageCase{500, std::nullopt, u"Something went wrong. Please try again later (error 500).",
                    u"問題が発生しました。しばらくしてからお試しください（エラー 500）。"},
        MessageCase{
            409, "Email_Taken",
            u"Something went wrong. Please try again later (error 409 · Email_Taken).",
            u"問題が発生しました。しばらくしてからお試しください（エラー 409 · Email_Taken）。"},
        MessageCase{
            400, "email_taken",
            u"Something went wrong. Please try again later (error 400 · email_taken).",
            u"問題が発生しました。しばらくしてからお試しください（エラー 400 · email_taken）。"},
        MessageCase{
            0, "machine_unavailable",
            u"Something went wrong. Please try again later (error 0 · machine_unavailable).",
            u"問題が発生しました。しばらくしてからお試しください（エラー 0 · "
            u"machine_unavailable）。"}));

TEST(CloudErrorMessageTest, KoreanAndChineseFollowTheSameRules) {
  EXPECT_EQ(cloudErrorMessage(409, QStringLiteral("service_busy"), AppLanguage::korean),
            serverBusyMessage(AppLanguage::korean));
  EXPECT_EQ(cloudErrorMessage(500, std::nullopt, AppLanguage::korean),
            QStringLiteral("문제가 발생했습니다. 나중에 다시 시도해 주세요(오류 500)."));
  EXPECT_EQ(cloudErrorMessage(500, QStringLiteral("x"), AppLanguage::simplifiedChinese),
            QStringLiteral("出了点问题，请稍后再试（错误码 500 · x）。"));
}

TEST(CloudErrorMessageTest, TraditionalChineseIsTheConvertedSimplifiedText) {
  for (const auto& [status, code] : std::vector<std::pair<int, std::optional<QString>>>{
           {401, std::nullopt},
           {503, std::nullopt},
           {500, QStringLiteral("boom")},
           {404, QStringLiteral("invalid_recovery_code")},
           {429, QStringLiteral("email_busy")}}) {
    EXPECT_EQ(cloudErrorMessage(status, code, AppLanguage::traditionalChinese),
              convertToTraditionalChinese(
                  cloudErrorMessage(status, code, AppLanguage::simplifiedChinese)));
  }
}

TEST(CloudErrorMessageTest, ErrorCodeLabelJoinsStatusAndCode) {
  EXPECT_EQ(errorCodeLabel(QStringLiteral("x_y"), 418), QStringLiteral("418 \u00B7 x_y"));
  EXPECT_EQ(errorCodeLabel(std::nullopt, 418), std::nullopt);
}

TEST(StreamFailureMessageTest, BusyCodesAndOthers) {
  EXPECT_EQ(streamFailureMessage(QStringLiteral("ai_unavailable"), AppLanguage::english),
            QStringLiteral("The AI service is busy. Please try again."));
  EXPECT_EQ(streamFailureMessage(QStringLiteral("service_busy"), AppLanguage::japanese),
            QStringLiteral("AIサービスが混み合っています。もう一度お試しください。"));
  EXPECT_EQ(streamFailureMessage(QStringLiteral("bad_prompt"), AppLanguage::english),
            QStringLiteral("Generation failed (bad_prompt)."));
  EXPECT_EQ(streamFailureMessage(QStringLiteral("bad_prompt"), AppLanguage::japanese),
            QStringLiteral("生成に失敗しました。（bad_prompt）。"));
  EXPECT_EQ(streamFailureMessage(QStringLiteral("bad_prompt"), AppLanguage::korean),
            QStringLiteral("생성에 실패했습니다. (bad_prompt)."));
  EXPECT_EQ(streamFailureMessage(QStringLiteral("bad_prompt"), AppLanguage::simplifiedChinese),
            QStringLiteral("云端生成失败（bad_prompt）。"));
  EXPECT_EQ(incompleteStreamMessage(AppLanguage::english),
            QStringLiteral("The connection dropped before the result arrived."));
}

struct DescriptionCase {
  CloudError error;
  QString (*expected)(AppLanguage);
};

TEST(CloudErrorTest, DescriptionsFollowTheInterfaceLanguage) {
  const std::vector<DescriptionCase> cases = {
      {CloudError::credentialsUnavailable(true), credentialsUnavailableMessage},
      {CloudError::credentialsUnavailable(false), credentialsUnavailableMessage},
      {CloudError::invalidEndpoint(), invalidEndpointMessage},
      {CloudError::signInRequired(), signInRequiredMessage},
      {CloudError::invalidResponse(), invalidResponseMessage},
      {CloudError::incompleteStream(), incompleteStreamMessage},
      {CloudError::cloudUnsupported(), cloudUnsupportedMessage},
  };
  const std::vector<std::pair<const char*, AppLanguage>> languages = {
      {"en-US", AppLanguage::english},
      {"ko-KR", AppLanguage::korean},
      {"ja-JP", AppLanguage::japanese},
      {"zh-CN", AppLanguage::simplifiedChinese},
      {"zh-TW", AppLanguage::traditionalChinese}};
  for (const auto& [tag, language] : languages) {
    UiLanguage ui(tag);
    for (const DescriptionCase& c : cases) {
      const QString text = c.error.localizedDescription();
      EXPECT_FALSE(text.isEmpty());
      EXPECT_EQ(text, c.expected(language)) << tag;
    }
    EXPECT_EQ(CloudError::http(503).localizedDescription(), serverBusyMessage(language));
    EXPECT_EQ(CloudError::stream(QStringLiteral("x")).localizedDescription(),
              streamFailureMessage(QStringLiteral("x"), language));
    EXPECT_EQ(CloudError::signedOut().localizedDescription(), UIText::signedOutNotice());
  }
  UiLanguage traditional("zh-Hant");
  EXPECT_EQ(CloudError::invalidResponse().localizedDescription(),
            convertToTraditionalChinese(invalidResponseMessage(AppLanguage::simplifiedChinese)));
  UiLanguage english("en");
  EXPECT_EQ(CloudError::credentialsUnavailable(true).localizedDescription(),
            QStringLiteral("Can't read the account saved on this computer. The system keyring may "
                           "be waiting for your approval, locked, or not running."));
}

TEST(CloudFailureTest, TransportAndFileFailuresHaveTextsToo) {
  UiLanguage english("en");
  EXPECT_EQ(CloudFailure(platform::TransportError{platform::TransportError::Kind::timedOut, {}})
                .localizedDescription(),
            QStringLiteral("The request timed out."));
  EXPECT_EQ(CloudFailure(json::JsonError{}).localizedDescription(),
            QStringLiteral("The data couldn't be read because it isn't in the correct format."));
  const files::FileError fileError{
      files::FileError::Kind::writeFailed, EACCES, QStringLiteral("/x/y.token"), {}};
  EXPECT_TRUE(
      CloudFailure(fileError).localizedDescription().contains(QStringLiteral("/x/y.token")));
}

struct TransientCase {
  const char* name;
  CloudFailure failure;
  bool transient;
};

TEST(IsTransientCloudErrorTest, PassingConditionsOnly) {
  using Kind = platform::TransportError::Kind;
  const std::vector<TransientCase> cases = {
      {"500", CloudError::http(500), false},
      {"501", CloudError::http(501), false},
      {"502", CloudError::http(502), true},
      {"503 with code", CloudError::http(503, QStringLiteral("service_busy")), true},
      {"504", CloudError::http(504), true},
      {"505", CloudError::http(505), false},
      {"401", CloudError::http(401), false},
      {"incomplete stream", CloudError::incompleteStream(), true},
      {"stream error", CloudError::stream(QStringLiteral("ai_unavailable")), false},
      {"signed out", CloudError::signedOut(), false},
      {"credentials", CloudError::credentialsUnavailable(true), false},
      {"connection lost", platform::TransportError{Kind::networkConnectionLost, {}}, true},
      {"timed out", platform::TransportError{Kind::timedOut, {}}, true},
      {"cannot connect", platform::TransportError{Kind::cannotConnectToHost, {}}, true},
      {"offline", platform::TransportError{Kind::notConnectedToInternet, {}}, true},
      {"dns", platform::TransportError{Kind::dnsLookupFailed, {}}, true},
      {"cancelled", platform::TransportError{Kind::cancelled, {}}, false},
      {"tls", platform::TransportError{Kind::secureConnectionFailed, {}}, false},
      {"decoding", json::JsonError{}, false},
      {"file", files::FileError{}, false},
  };
  for (const TransientCase& c : cases) {
    EXPECT_EQ(isTransientCloudError(c.failure), c.transient) << c.name;
  }
}

}  // namespace
}  // namespace orvane
