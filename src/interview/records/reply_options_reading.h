#pragma once

// Reading the reply options the model writes as a JSON array: the final reply strictly, the
// text streamed so far leniently. Pure functions, any thread.

#include <QList>
#include <QString>
#include <expected>
#include <functional>
#include <optional>

#include "cloud/assist_model_router.h"
#include "interview/records/reply_option.h"

namespace orvane {

namespace LegacyAssistResponse {

// A model reply that could not be read. Carries the whole raw reply.
class CLIError {
 public:
  enum class Kind { unreadable };

  static CLIError unreadable(QString raw) { return CLIError(Kind::unreadable, std::move(raw)); }

  Kind kind() const { return kind_; }
  const QString& raw() const { return raw_; }

  // "无法解析模型响应：" (in the interface language) and the first 200 characters of the reply.
  QString localizedDescription() const;

  bool operator==(const CLIError&) const = default;

 private:
  CLIError(Kind kind, QString raw) : kind_(kind), raw_(std::move(raw)) {}

  Kind kind_;
  QString raw_;
};

}  // namespace LegacyAssistResponse

// The options of a final reply: the JSON array from its first "[" to its last "]", non-empty,
// every element with "ja" and "zh".
std::expected<QList<ReplyOption>, LegacyAssistResponse::CLIError> parseReplyOptions(
    const QString& text);

// The complete objects of the array streamed so far, then the unfinished object's "ja" value
// so far when it is not empty (with an empty "zh"). Broken objects are skipped.
QList<ReplyOption> parsePartialReplyOptions(const QString& text);

using ReplyPartialSink = std::function<void(QList<ReplyOption>)>;

// Reads the streamed text and, when some option results, hands them all to `sink` stamped with
// `provider`. Nothing without a sink.
void forwardPartialReplyOptions(const QString& text, AssistProvider provider,
                                const std::optional<ReplyPartialSink>& sink);

}  // namespace orvane
