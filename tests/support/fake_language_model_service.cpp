/*
 * Answers prompts from a scripted list that all sessions share. Each session only carries its
 * instructions and number and passes them with the prompt to the service, which logs the request
 * and picks the reply by its place in the log.
 */
#include "support/fake_language_model_service.h"

#include <utility>

namespace orvane::test {

class FakeLanguageModelSession final : public platform::LanguageModelSession {
 public:
  FakeLanguageModelSession(FakeLanguageModelService& service, QString instructions, int number)
      : service_(service), instructions_(std::move(instructions)), number_(number) {}

  QCoro::Task<std::expected<QString, platform::LanguageModelError>> respond(
      QString prompt) override {
    co_return service_.answer(instructions_, prompt, number_);
  }

 private:
  // A plain reference: the service must outlive its sessions.
  FakeLanguageModelService& service_;
  const QString instructions_;
  const int number_;
};

std::unique_ptr<platform::LanguageModelSession> FakeLanguageModelService::makeSession(
    QString instructions) {
  return std::make_unique<FakeLanguageModelSession>(*this, std::move(instructions),
                                                    ++sessionsOpened);
}

std::expected<QString, platform::LanguageModelError> FakeLanguageModelService::answer(
    const QString& instructions, const QString& prompt, int session) {
  requests.push_back({instructions, prompt, session});
  const int number = static_cast<int>(requests.size());
  // An unset failAtRequest equals no number. A failing request still uses its place: with replies
  // a, b and a failure at 1, request 2 gets b.
  if (failAtRequest == number) return std::unexpected(platform::LanguageModelError{failure});
  return number <= replies.size() ? replies[number - 1] : QString();
}

}  // namespace orvane::test
