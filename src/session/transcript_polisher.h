#pragma once

#include <QCoroTask>
#include <QString>
#include <expected>

namespace orvane {

// Cleans up a saved transcript's text (typos, punctuation, sentence breaks) with a language
// model. The application fills it from the library above the session store; where no model
// exists there is none. Main thread; a failure is its description in the interface language.
class TranscriptPolisher {
 public:
  virtual ~TranscriptPolisher() = default;
  // A text that is blank gives an empty text, not a failure.
  virtual QCoro::Task<std::expected<QString, QString>> polish(QString text) = 0;
};

}  // namespace orvane
