#pragma once

#include <QCoroTask>
#include <QString>
#include <expected>
#include <memory>
#include <optional>

namespace orvane::platform {

// Why the system's default language model cannot be used now.
struct LanguageModelUnavailability {
  enum class Reason {
    noModelOnSystem,  // this system ships no on-device language model at all
    other,            // `detail` is the back-end's own description
  };

  Reason reason = Reason::other;
  QString detail;  // in English; for `other` it is what the user is shown

  bool operator==(const LanguageModelUnavailability&) const = default;
};

// A request the model could not answer. `description` is the back-end's own text, shown as is.
struct LanguageModelError {
  QString description;

  bool operator==(const LanguageModelError&) const = default;
};

// One conversation with the default model under fixed instructions. Main thread; a request
// suspends the caller while the model works elsewhere. Sessions carry their context from one
// request to the next, so callers that want none open a new session per request.
class LanguageModelSession {
 public:
  virtual ~LanguageModelSession() = default;

  // The model's answer to `prompt` with default generation options (no sampling mode,
  // temperature or answer-length limit).
  virtual QCoro::Task<std::expected<QString, LanguageModelError>> respond(QString prompt) = 0;
};

// The operating system's on-device language model. Main thread only.
class LanguageModelService {
 public:
  virtual ~LanguageModelService() = default;

  // Whether this system has the language-model interface at all.
  virtual bool isFrameworkAvailable() const = 0;

  // None when the default model can answer now.
  virtual std::optional<LanguageModelUnavailability> defaultModelUnavailability() const = 0;

  // A fresh session on the default model, with no tools and these instructions. Ask only while
  // the model is available; a session opened otherwise fails every request.
  virtual std::unique_ptr<LanguageModelSession> makeSession(QString instructions) = 0;

  // True when the framework is there and the default model is available.
  bool isDefaultModelAvailable() const {
    return isFrameworkAvailable() && !defaultModelUnavailability();
  }
};

}  // namespace orvane::platform
