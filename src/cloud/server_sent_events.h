#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <expected>
#include <optional>

#include "cloud/cloud_failure.h"

namespace orvane {

// The event parser of the AI stream (text/event-stream): lines in, answer text out. Only "data"
// fields count; each event's data is one JSON payload {"delta", "done", "error"}. One per
// streaming call, never shared.
class ServerSentEvents {
 public:
  // The JSON object of one event. Absent or null keys read as nothing; a key of another type
  // fails to decode; other keys are ignored.
  struct Payload {
    std::optional<QString> delta;
    std::optional<bool> done;
    std::optional<QString> error;

    static std::expected<Payload, json::JsonError> decode(const QByteArray& utf8);
  };

  // One line without its line ending. Gives the whole answer so far when this line completed
  // an event that added text; fails with the payload's decoding error, or stream(code) for a
  // closing event that carries an error.
  std::expected<std::optional<QString>, CloudFailure> consume(QStringView line);
  // The empty-line part of consume(): decodes and applies the event assembled so far.
  std::expected<std::optional<QString>, CloudFailure> dispatchEvent();
  // The answer once the closing event was accepted and the text is not blank; else
  // incompleteStream.
  std::expected<QString, CloudFailure> finish() const;

  const QString& text() const { return text_; }
  bool completed() const { return completed_; }

 private:
  QString text_;
  QStringList data_;
  bool completed_ = false;
};

// True when `text` holds something besides white space and line breaks.
bool hasVisibleText(const QString& text);

}  // namespace orvane
