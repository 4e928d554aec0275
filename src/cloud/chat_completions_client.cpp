/*
 * Sends one chat request and puts the streamed answer together on a separate thread while the
 * caller waits for it up to a deadline. streamChat() obtains the key, starts runTransfer() and
 * shares a Receiver with it. The transfer feeds the received bytes to splitLines(), which parses
 * them line by line and returns snapshots of the growing text for the callback. The caller joins
 * the thread before reading the outcome, so no callback runs after streamChat() has returned. The
 * failure class words each outcome once for the user and once for the log.
 */
#include "cloud/chat_completions_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "cloud/chat_api_key_store.h"
#include "cloud/cloud_failure.h"
#include "foundation/json.h"
#include "foundation/text.h"
#include "model/text/ui_text_support.h"
#include "platform/net/curl_http_transport.h"

namespace orvane {

namespace {

using ClientError = ChatCompletionsFailure::ClientError;
using Clock = std::chrono::steady_clock;

// Characters of an error body shown to the user.
constexpr qsizetype kShownBodyLength = 200;

ClientError clientError(ClientError::Kind kind) { return ClientError{kind, 0, {}}; }

// What the transfer thread and the waiting caller share; every field under `mutex`.
struct Receiver {
  std::mutex mutex;
  std::condition_variable changed;
  // Set last, after the final snapshots were delivered.
  bool done = false;
  // 0 until a status of at least 100 has arrived; streamChat() uses that to tell a transport
  // failure from an HTTP one.
  int status = 0;
  // Bytes not yet ended by a newline. They are decoded a line at a time, so a UTF-8 character
  // split between two reads is whole again by then.
  QByteArray buffer;
  QByteArray errorBody;
  QString text;
  std::optional<platform::TransportError> failure;

  // Takes the complete lines out of `buffer` (and the rest too when `flush`), appending their
  // pieces to `text`; gives a snapshot of the text after each piece.
  QStringList splitLines(bool flush) {
    QStringList snapshots;
    auto handle = [&](QByteArray line) {
      if (line.endsWith('\r')) line.chop(1);
      if (auto piece = ChatCompletionsClient::parseStreamLine(QString::fromUtf8(line))) {
        text += *piece;
        snapshots.append(text);
      }
    };
    // With "data: A\nda" in the buffer, the newline is at 7: the first line is handled, start
    // becomes 8, and "da" stays for the next read.
    qsizetype start = 0;
    for (qsizetype newline = buffer.indexOf('\n'); newline >= 0;
         newline = buffer.indexOf('\n', start)) {
      handle(buffer.mid(start, newline - start));
      start = newline + 1;
    }
    buffer.remove(0, start);
    // At the end of the stream the last line may lack its newline and would otherwise be lost.
    if (flush && !buffer.isEmpty()) {
      handle(std::exchange(buffer, {}));
    }
    return snapshots;
  }
};

// Runs without the receiver's mutex. Held here, it would keep the waiting caller from waking at
// its deadline for as long as the callback takes.
void deliver(const QStringList& snapshots, const ChatCompletionsClient::TextUpdate& onText) {
  if (!onText) return;
  for (const QString& snapshot : snapshots) onText(snapshot);
}

void runTransfer(const std::shared_ptr<platform::HttpTransport>& transport,
                 const platform::HttpRequest& request, const CancellationToken& cancellation,
                 Receiver& receiver, const ChatCompletionsClient::TextUpdate& onText) {
  // Every way out of the transfer goes through here, since the caller waits for `done`. After a
  // 200 the rest of the buffer is delivered even when the stream broke off. As `done` follows the
  // delivery, a slow last callback counts against the caller's deadline.
  auto finish = [&](std::optional<platform::TransportError> failure) {
    QStringList snapshots;
    {
      std::lock_guard lock(receiver.mutex);
      receiver.failure = std::move(failure);
      if (receiver.status == 200) snapshots = receiver.splitLines(true);
    }
    deliver(snapshots, onText);
    std::lock_guard lock(receiver.mutex);
    receiver.done = true;
    receiver.changed.notify_all();
  };

  auto opened = transport->open(request, cancellation);
  if (!opened) return finish(opened.error());
  platform::HttpStream& stream = **opened;
  {
    std::lock_guard lock(receiver.mutex);
    receiver.status = stream.status() >= 100 ? stream.status() : 0;
  }
  for (;;) {
    auto piece = stream.read();
    // A read gives an error, nothing at the end of the stream, or bytes.
    if (!piece) return finish(piece.error());
    if (!*piece) return finish(std::nullopt);
    QStringList snapshots;
    {
      std::lock_guard lock(receiver.mutex);
      if (receiver.status == 200) {
        receiver.buffer += **piece;
        snapshots = receiver.splitLines(false);
      } else {
        // Any status other than 200 has its body kept unparsed, for the error message.
        receiver.errorBody += **piece;
      }
    }
    deliver(snapshots, onText);
  }
}

}  // namespace

// --- Failure ----------------------------------------------------------------------------------

QString ChatCompletionsFailure::localizedDescription() const {
  if (const ClientError* error = clientError()) {
    switch (error->kind) {
      case ClientError::Kind::http:
        // The service's own words; never converted.
        return QStringLiteral("HTTP ") + QString::number(error->status) + u'：' +
               text::graphemePrefix(error->body, kShownBodyLength);
      case ClientError::Kind::noKey:
        return ui_text::pick({.en = "No AI key is set.",
                              .ko = "AI 키가 설정되지 않았습니다.",
                              .ja = "AI キーが設定されていません。",
                              .zh = "没有设置 AI 密钥。"});
      case ClientError::Kind::timedOut:
        return ui_text::pick({.en = "The AI took too long to answer.",
                              .ko = "AI 응답이 너무 오래 걸립니다.",
                              .ja = "AI の応答に時間がかかりすぎています。",
                              .zh = "AI 太久没回应。"});
      case ClientError::Kind::empty:
        return ui_text::pick({.en = "The AI returned nothing.",
                              .ko = "AI가 아무 내용도 반환하지 않았습니다.",
                              .ja = "AI から内容が返ってきませんでした。",
                              .zh = "AI 没有返回内容。"});
    }
  }
  if (const KeyringReadError* error = keyringError()) return error->localizedDescription();
  // Reached once the two other kinds are ruled out, so the failure must be a transport error here;
  // it borrows the cloud's wording.
  return CloudFailure(*transportError()).localizedDescription();
}

QString ChatCompletionsFailure::logDescription() const {
  if (const ClientError* error = clientError()) {
    switch (error->kind) {
      case ClientError::Kind::http:
        // The status alone goes to the log; the body appears only in the user's text.
        return QStringLiteral("deepseek http %1").arg(error->status);
      case ClientError::Kind::noKey:
        return QStringLiteral("deepseek: no key");
      case ClientError::Kind::timedOut:
        return QStringLiteral("deepseek: timed out");
      case ClientError::Kind::empty:
        return QStringLiteral("deepseek: empty answer");
    }
  }
  if (const KeyringReadError* error = keyringError()) {
    return QStringLiteral("deepseek keyring: ") + error->detail;
  }
  return QStringLiteral("deepseek transport: ") +
         platform::TransportError::kindName(transportError()->kind);
}

// --- Client -----------------------------------------------------------------------------------

ChatCompletionsClient::ChatCompletionsClient(std::shared_ptr<platform::HttpTransport> transport,
                                             QUrl endpoint, KeySource keys)
    : transport_(std::move(transport)), endpoint_(std::move(endpoint)), keys_(std::move(keys)) {}

ChatCompletionsClient ChatCompletionsClient::standard() {
  return ChatCompletionsClient(platform::CurlHttpTransport::shared(),
                               QUrl(QString::fromLatin1(kStandardEndpoint)),
                               [] { return ChatApiKeyStore::standard().load(); });
}

QByteArray ChatCompletionsClient::requestBody(const QString& system, const QString& user) {
  // Built as JSON values, so quotes and line breaks in the prompts are escaped.
  const QJsonObject body{
      {QStringLiteral("model"), QString::fromLatin1(kModel)},
      {QStringLiteral("stream"), true},
      {QStringLiteral("thinking"),
       QJsonObject{{QStringLiteral("type"), QStringLiteral("disabled")}}},
      {QStringLiteral("messages"),
       QJsonArray{QJsonObject{{QStringLiteral("role"), QStringLiteral("system")},
                              {QStringLiteral("content"), system}},
                  QJsonObject{{QStringLiteral("role"), QStringLiteral("user")},
                              {QStringLiteral("content"), user}}}},
  };
  return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// The line data: {"choices":[{"delta":{"content":"Hi"}}]} gives "Hi". Blank lines, malformed JSON
// and chunks without content give nothing and are skipped without failing the stream.
std::optional<QString> ChatCompletionsClient::parseStreamLine(QStringView line) {
  if (!line.startsWith(u"data:")) return std::nullopt;
  QStringView payload = line.mid(5);
  while (!payload.isEmpty() && (payload.front() == u' ' || payload.front() == u'\t')) {
    payload = payload.mid(1);
  }
  while (!payload.isEmpty() && (payload.back() == u' ' || payload.back() == u'\t')) {
    payload.chop(1);
  }
  // Not treated as the end of the answer: the transfer goes on until the stream itself closes.
  if (payload == u"[DONE]") return std::nullopt;
  const QJsonDocument document = QJsonDocument::fromJson(payload.toUtf8());
  if (!document.isObject()) return std::nullopt;
  const QJsonValue choices = document.object().value(QStringLiteral("choices"));
  if (!choices.isArray() || choices.toArray().isEmpty()) return std::nullopt;
  const QJsonValue first = choices.toArray().first();
  if (!first.isObject()) return std::nullopt;
  const QJsonValue delta = first.toObject().value(QStringLiteral("delta"));
  if (!delta.isObject()) return std::nullopt;
  const QJsonValue content = delta.toObject().value(QStringLiteral("content"));
  if (!content.isString() || content.toString().isEmpty()) return std::nullopt;
  return content.toString();
}

std::expected<QString, ChatCompletionsFailure> ChatCompletionsClient::streamChat(
    const QString& system, const QString& user, const TextUpdate& onText,
    double timeoutSeconds) const {
  // Starts as "no key", so a client without a key source fails with noKey, while a keyring that
  // cannot be read keeps its own error.
  std::expected<std::optional<QString>, KeyringReadError> loaded = std::optional<QString>();
  if (keys_) loaded = keys_();
  if (!loaded) return std::unexpected(ChatCompletionsFailure(loaded.error()));
  const std::optional<QString> key = *loaded ? usableAPIKey(**loaded) : std::nullopt;
  if (!key) return std::unexpected(ChatCompletionsFailure(clientError(ClientError::Kind::noKey)));

  const Duration timeout = secondsToDuration(timeoutSeconds);
  platform::HttpRequest request;
  request.method = "POST";
  request.url = endpoint_;
  request.idleTimeout = timeout;
  request.bodyLimit = kReplyLimit;
  request.setHeader("Authorization", "Bearer " + key->toUtf8());
  request.setHeader("Content-Type", "application/json");
  request.body = requestBody(system, user);

  auto receiver = std::make_shared<Receiver>();
  const CancellationToken cancellation;
  // The thread holds its own copies and a share of the receiver. Its token is a copy of the
  // caller's, so the cancel() below reaches the transfer.
  std::thread transfer([transport = transport_, request, cancellation, receiver, onText] {
    runTransfer(transport, request, cancellation, *receiver, onText);
  });

  bool finished = false;
  {
    std::unique_lock lock(receiver->mutex);
    // The deadline is counted from here, so the time spent loading the key does not shorten it.
    finished =
        receiver->changed.wait_until(lock, Clock::now() + timeout, [&] { return receiver->done; });
  }
  // Cancelled before the join, which would otherwise last as long as the stream does. The mutex is
  // free by now, as the transfer needs it to finish.
  if (!finished) cancellation.cancel();
  transfer.join();
  // A missed deadline is a time-out even when part of the answer has already been delivered.
  if (!finished)
    return std::unexpected(ChatCompletionsFailure(clientError(ClientError::Kind::timedOut)));

  std::lock_guard lock(receiver->mutex);
  // The transfer's idle time-out equals the deadline; whichever fires first, it is a time-out.
  if (receiver->failure && receiver->failure->kind == platform::TransportError::Kind::timedOut) {
    return std::unexpected(ChatCompletionsFailure(clientError(ClientError::Kind::timedOut)));
  }
  if (receiver->status == 200) {
    // An answer that broke off is a failure: the partial text reached the callback but is not
    // returned.
    if (receiver->failure) return std::unexpected(ChatCompletionsFailure(*receiver->failure));
    if (!receiver->text.isEmpty()) return receiver->text;
    return std::unexpected(ChatCompletionsFailure(clientError(ClientError::Kind::empty)));
  }
  // Only without a status does the transport error count. A 500 whose body broke off is still
  // reported as HTTP 500, with the part of the body that arrived.
  if (receiver->status == 0 && receiver->failure) {
    return std::unexpected(ChatCompletionsFailure(*receiver->failure));
  }
  return std::unexpected(ChatCompletionsFailure(ClientError{
      ClientError::Kind::http, receiver->status, QString::fromUtf8(receiver->errorBody)}));
}

}  // namespace orvane
