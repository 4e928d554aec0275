#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/intelligence/language_model_service.h"

namespace orvane::test {

// A scripted on-device language model. Every request of every session counts as one, from 1;
// answers come at once, without suspending.
class FakeLanguageModelService : public platform::LanguageModelService {
 public:
  // --- script ---
  bool frameworkAvailable = true;
  std::optional<platform::LanguageModelUnavailability> unavailability;  // none: available
  // Answers in request order; once they run out every answer is empty.
  QStringList replies;
  // The request (1-based) that fails with `failure` instead of answering.
  std::optional<int> failAtRequest;
  QString failure = QStringLiteral("The model could not answer.");

  // --- record ---
  struct Request {
    QString instructions;
    QString prompt;
    int session = 0;  // which session asked, from 1

    bool operator==(const Request&) const = default;
  };
  std::vector<Request> requests;
  int sessionsOpened = 0;

  // --- service ---
  bool isFrameworkAvailable() const override { return frameworkAvailable; }
  std::optional<platform::LanguageModelUnavailability> defaultModelUnavailability() const override {
    return unavailability;
  }
  std::unique_ptr<platform::LanguageModelSession> makeSession(QString instructions) override;

 private:
  friend class FakeLanguageModelSession;
  std::expected<QString, platform::LanguageModelError> answer(const QString& instructions,
                                                              const QString& prompt, int session);
};

}  // namespace orvane::test
