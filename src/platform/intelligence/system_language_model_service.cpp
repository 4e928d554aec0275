/*
 * Answers for a system without a language model: the service reports one fixed reason, and the
 * sessions it hands out fail each request with that same text.
 */
#include "platform/intelligence/system_language_model_service.h"

namespace orvane::platform {

namespace {

LanguageModelUnavailability noModel() {
  return {.reason = LanguageModelUnavailability::Reason::noModelOnSystem,
          .detail = QStringLiteral("this system has no on-device language model")};
}

class NoModelSession final : public LanguageModelSession {
 public:
  QCoro::Task<std::expected<QString, LanguageModelError>> respond(QString) override {
    // Nothing is awaited, so the task already holds its error when the caller gets it.
    co_return std::unexpected(LanguageModelError{noModel().detail});
  }
};

}  // namespace

std::optional<LanguageModelUnavailability> SystemLanguageModelService::defaultModelUnavailability()
    const {
  return noModel();
}

std::unique_ptr<LanguageModelSession> SystemLanguageModelService::makeSession(QString) {
  return std::make_unique<NoModelSession>();
}

}  // namespace orvane::platform
