/*
 * Turns a failed cloud operation into two texts, one for the user in the interface language and
 * one for logs. Both descriptions ask the accessors in turn which alternative the failure holds,
 * and the decoding error is what remains when the other three checks miss. For transport and
 * decoding failures the user gets a fixed sentence, while the error's own detail goes into the log
 * text.
 */
#include "cloud/cloud_failure.h"

#include "model/text/ui_text_storage.h"
#include "model/text/ui_text_support.h"

namespace orvane {

namespace {

using ui_text::pick;

// Chooses the sentence by error.kind alone; error.detail is left to logDescription(). The switch
// has no default label, so a compiler that checks enum switches can point out a kind added later
// without a case.
QString transportMessage(const platform::TransportError& error) {
  using Kind = platform::TransportError::Kind;
  switch (error.kind) {
    case Kind::cancelled:
      return pick({.en = "The request was cancelled.",
                   .ko = "요청이 취소되었습니다.",
                   .ja = "リクエストがキャンセルされました。",
                   .zh = "请求已取消。"});
    case Kind::timedOut:
      return pick({.en = "The request timed out.",
                   .ko = "요청 시간이 초과되었습니다.",
                   .ja = "リクエストがタイムアウトしました。",
                   .zh = "请求超时。"});
    case Kind::networkConnectionLost:
      return pick({.en = "The network connection was lost.",
                   .ko = "네트워크 연결이 끊어졌습니다.",
                   .ja = "ネットワーク接続が切れました。",
                   .zh = "网络连接已中断。"});
    case Kind::cannotConnectToHost:
      return pick({.en = "Could not connect to the server.",
                   .ko = "서버에 연결할 수 없습니다.",
                   .ja = "サーバーに接続できませんでした。",
                   .zh = "无法连接到服务器。"});
    case Kind::notConnectedToInternet:
      return pick({.en = "The internet connection appears to be offline.",
                   .ko = "인터넷에 연결되어 있지 않은 것 같습니다.",
                   .ja = "インターネットに接続されていないようです。",
                   .zh = "似乎没有连接到互联网。"});
    case Kind::dnsLookupFailed:
      return pick({.en = "The server's address could not be found.",
                   .ko = "서버 주소를 찾을 수 없습니다.",
                   .ja = "サーバーのアドレスが見つかりませんでした。",
                   .zh = "找不到服务器地址。"});
    case Kind::secureConnectionFailed:
      return pick({.en = "A secure connection to the server could not be made.",
                   .ko = "서버와 보안 연결을 만들 수 없습니다.",
                   .ja = "サーバーと安全な接続を確立できませんでした。",
                   .zh = "无法与服务器建立安全连接。"});
    case Kind::replyTooLarge:
      return pick({.en = "The server's reply was too large and was not read.",
                   .ko = "서버 응답이 너무 커서 읽지 않았습니다.",
                   .ja = "サーバーの応答が大きすぎるため、読み込みませんでした。",
                   .zh = "服务器的回复过大，未读取。"});
    // These kinds have no sentence of their own and leave the switch for the general one below.
    case Kind::badRequest:
    case Kind::other:
      break;
  }
  return pick({.en = "A network error occurred.",
               .ko = "네트워크 오류가 발생했습니다.",
               .ja = "ネットワークエラーが発生しました。",
               .zh = "网络出错了。"});
}

QString decodingMessage() {
  return pick({.en = "The data couldn't be read because it isn't in the correct format.",
               .ko = "데이터 형식이 올바르지 않아 읽을 수 없습니다.",
               .ja = "データの形式が正しくないため、読み込めませんでした。",
               .zh = "数据格式不正确，无法读取。"});
}

// The file error's own text goes in brackets inside each translation, full-width ones in Japanese
// and Chinese.
QString fileMessage(const files::FileError& error) {
  const QString detail = UIText::fileErrorText(error);
  return pick(
      {.en = "The account file on this computer couldn't be changed (" + detail + ").",
       .ko = "이 컴퓨터의 계정 파일을 변경할 수 없습니다(" + detail + ").",
       .ja = "このコンピューターのアカウントファイルを変更できませんでした（" + detail + "）。",
       .zh = "无法修改这台电脑上的账号文件（" + detail + "）。"});
}

}  // namespace

QString CloudFailure::localizedDescription() const {
  if (const auto* error = cloudError()) return error->localizedDescription();
  if (const auto* error = transportError()) return transportMessage(*error);
  if (const auto* error = fileError()) return fileMessage(*error);
  // What is left here is a decoding error. A type added to the variant needs its own check above,
  // or it would be reported as badly formatted data.
  return decodingMessage();
}

QString CloudFailure::logDescription() const {
  if (const auto* error = cloudError()) {
    switch (error->kind()) {
      case CloudError::Kind::http:
        // An error without a code prints a dash in its place, so status 503 alone gives "http 503
        // -".
        return QStringLiteral("http %1 %2").arg(error->status()).arg(error->code().value_or("-"));
      case CloudError::Kind::credentialsUnavailable:
        return error->timedOut() ? QStringLiteral("credentials timed out")
                                 : QStringLiteral("credentials unavailable");
      default:
        // The enumerator's numeric value is logged, so reordering CloudError::Kind can change what
        // these lines mean.
        return QStringLiteral("cloud error %1").arg(static_cast<int>(error->kind()));
    }
  }
  if (const auto* error = transportError()) {
    return platform::TransportError::kindName(error->kind) + QStringLiteral(": ") + error->detail;
  }
  if (const auto* error = fileError()) return error->message();
  // Dereferenced without a check because the branches above have returned for the other
  // alternatives.
  return QStringLiteral("decoding: ") + decodingError()->message();
}

}  // namespace orvane
