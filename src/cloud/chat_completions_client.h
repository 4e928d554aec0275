#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "cloud/api_key_files.h"
#include "platform/net/http_transport.h"
#include "platform/net/transport_error.h"

namespace orvane {

// A failure of the DeepSeek chat client: its own error, the key store's, or the transport's
// (passed on unchanged when no reply arrived).
class ChatCompletionsFailure {
 public:
  struct ClientError {
    enum class Kind {
      http,      // the reply's status was not 200 (status, body)
      noKey,     // no usable key is configured
      timedOut,  // no complete reply within the time-out
      empty,     // status 200 but no answer text
    };
    Kind kind = Kind::noKey;
    int status = 0;
    QString body;

    bool operator==(const ClientError&) const = default;
  };

  ChatCompletionsFailure(ClientError error) : value_(std::move(error)) {}
  ChatCompletionsFailure(KeyringReadError error) : value_(std::move(error)) {}
  ChatCompletionsFailure(platform::TransportError error) : value_(std::move(error)) {}

  const ClientError* clientError() const { return std::get_if<ClientError>(&value_); }
  const KeyringReadError* keyringError() const { return std::get_if<KeyringReadError>(&value_); }
  const platform::TransportError* transportError() const {
    return std::get_if<platform::TransportError>(&value_);
  }
  bool is(ClientError::Kind kind) const {
    const ClientError* error = clientError();
    return error != nullptr && error->kind == kind;
  }

  // The text for the user in the current interface language.
  QString localizedDescription() const;
  // For logs; never holds the key or the body.
  QString logDescription() const;

  bool operator==(const ChatCompletionsFailure&) const = default;

 private:
  std::variant<ClientError, KeyringReadError, platform::TransportError> value_;
};

// A blocking, streaming client of the DeepSeek chat-completions service (an outside AI service
// reached with the user's own key). Thread-safe; never call it on the main thread.
class ChatCompletionsClient {
 public:
  static constexpr const char* kStandardEndpoint = "https://api.deepseek.com/chat/completions";
  static constexpr const char* kModel = "deepseek-flash";
  // The whole event stream of one answer, however long the model writes.
  static constexpr qsizetype kReplyLimit = 8 * 1024 * 1024;

  using KeySource = std::function<std::expected<std::optional<QString>, KeyringReadError>()>;
  using TextUpdate = std::function<void(const QString& text)>;

  ChatCompletionsClient(std::shared_ptr<platform::HttpTransport> transport, QUrl endpoint,
                        KeySource keys);
  // The standard address, the libcurl transport and the standard key store.
  static ChatCompletionsClient standard();

  // Posts one streaming chat request and gives the answer; `onText` receives the whole answer
  // so far after every line that added text, from another thread. Waits at most
  // `timeoutSeconds`; then the transfer is cancelled and timedOut reported (text already
  // delivered stays delivered, none follows).
  std::expected<QString, ChatCompletionsFailure> streamChat(const QString& system,
                                                            const QString& user,
                                                            const TextUpdate& onText,
                                                            double timeoutSeconds) const;

  // The text piece of one event-stream line: choices[0].delta.content of a "data:" line when it
  // is a non-empty string; nothing for "[DONE]", comments, other lines and other shapes.
  static std::optional<QString> parseStreamLine(QStringView line);
  // The request body.
  static QByteArray requestBody(const QString& system, const QString& user);

 private:
  std::shared_ptr<platform::HttpTransport> transport_;
  QUrl endpoint_;
  KeySource keys_;
};

}  // namespace orvane
