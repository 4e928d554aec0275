#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/scheduler.h"
#include "platform/translation/translation_engine.h"

namespace orvane::test {

// A scripted translation engine. Its "translation" reverses every word (characters between
// white space), which is its own inverse, so a test can tell translated text from source text
// and undo it; marked spans stay as they are when the engine keeps spans. Replies and statuses
// arrive after scripted virtual delays, so calls interleave as they would with a real engine.
class FakeTranslationEngine : public platform::TranslationEngine {
 public:
  using Strategy = std::optional<platform::TranslationStrategy>;

  explicit FakeTranslationEngine(Scheduler& scheduler);

  // The transform (and its inverse): every word reversed, grapheme by grapheme.
  static QString reverseWords(const QString& text);

  // --- script ---
  platform::TranslationEngineCapabilities capabilitiesValue{
      .liveTranslation = true, .strategies = true, .keepsMarkedSpans = true};
  // Status of a pair not set below.
  platform::LanguagePairStatus defaultStatus = platform::LanguagePairStatus::installed;
  void setStatus(const QString& sourceId, const QString& targetId,
                 platform::LanguagePairStatus status);
  // Every status query fails with this while set.
  std::optional<platform::TranslationEngineError> statusFailure;
  // Preparing a session of this strategy fails with the error.
  void setPrepareFailure(Strategy strategy, std::optional<platform::TranslationEngineError> error);
  // Translations of this strategy fail with the error.
  void setTranslateFailure(Strategy strategy,
                           std::optional<platform::TranslationEngineError> error);
  // When it gives a value, that is the reply instead of the transform.
  std::function<std::optional<QString>(const platform::MarkedText&)> replyOverride;
  // Virtual time each reply takes (default zero, still asynchronous).
  std::function<Duration(const platform::MarkedText&)> replyDelay;
  Duration statusDelay{0};
  Duration prepareDelay{0};
  std::optional<QString> installHintValue;

  // --- record ---
  struct Call {
    QString sourceId;
    QString targetId;
    Strategy strategy;
    platform::MarkedText text;  // translate only
  };
  std::vector<Call> statusCalls;
  std::vector<Call> sessionsMade;
  std::vector<Call> prepareCalls;
  std::vector<Call> translateCalls;
  std::vector<Strategy> availabilitiesMade;

  // --- engine ---
  platform::TranslationEngineCapabilities capabilities() const override {
    return capabilitiesValue;
  }
  std::shared_ptr<platform::LanguageAvailability> makeAvailability(Strategy strategy) override;
  std::shared_ptr<platform::TranslationSession> makeSession(const QString& sourceId,
                                                            const QString& targetId,
                                                            Strategy strategy) override;
  std::optional<QString> installHint(const QString&, const QString&) const override {
    return installHintValue;
  }

  // Used by the fake's sessions and checkers.
  platform::LanguagePairStatus statusOf(const QString& sourceId, const QString& targetId) const;
  std::optional<platform::TranslationEngineError> prepareFailure(Strategy strategy) const;
  std::optional<platform::TranslationEngineError> translateFailure(Strategy strategy) const;
  QString reply(const platform::MarkedText& text) const;
  Scheduler& scheduler() { return scheduler_; }

 private:
  static int strategyKey(Strategy strategy) { return strategy ? int(*strategy) : -1; }

  Scheduler& scheduler_;
  QHash<QString, platform::LanguagePairStatus> statuses_;
  std::map<int, platform::TranslationEngineError> prepareFailures_;
  std::map<int, platform::TranslationEngineError> translateFailures_;
};

}  // namespace orvane::test
