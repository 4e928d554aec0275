#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <expected>
#include <memory>
#include <optional>

namespace orvane::platform {

// How a session trades speed for fidelity, for engines that offer a choice.
enum class TranslationStrategy { lowLatency, highFidelity };

// Whether an engine can translate a language pair on this machine.
enum class LanguagePairStatus {
  installed,    // ready to translate
  supported,    // possible once its language pack is installed
  unsupported,  // no language pack exists for it
};

struct TranslationEngineError {
  enum class Kind {
    alreadyCancelled,  // the session was cancelled
    notInstalled,      // the pair's language pack is missing; packageHint names it
    failed,            // the engine could not start or stopped while translating
    internalError,     // anything else
  };

  Kind kind = Kind::internalError;
  QString message;      // for the log, not for the user
  QString packageHint;  // the package that provides the pair, when known

  bool operator==(const TranslationEngineError&) const = default;
};

// A half-open span of UTF-16 offsets.
struct TextSpan {
  qsizetype start = 0;
  qsizetype end = 0;

  bool operator==(const TextSpan&) const = default;
};

// Text for translation whose `keep` spans must come through untouched (names, products).
// Spans are ascending and do not overlap.
struct MarkedText {
  QString text;
  QList<TextSpan> keep;

  bool operator==(const MarkedText&) const = default;
};

// What an engine offers; these stand where the system version decides elsewhere.
struct TranslationEngineCapabilities {
  bool liveTranslation = false;   // can translate at all
  bool strategies = false;        // low-latency and high-fidelity sessions differ
  bool keepsMarkedSpans = false;  // honours MarkedText::keep
};

// One language pair (and strategy). Main thread only.
class TranslationSession {
 public:
  virtual ~TranslationSession() = default;

  virtual bool isReady() const = 0;
  // Makes the session ready; fails with notInstalled when the pair's pack is missing.
  virtual QCoro::Task<std::expected<void, TranslationEngineError>> prepareTranslation() = 0;
  virtual QCoro::Task<std::expected<QString, TranslationEngineError>> translate(
      MarkedText text) = 0;
  // Work still running and later calls fail with alreadyCancelled.
  virtual void cancel() = 0;
};

// Answers whether pairs can be translated. Main thread only.
class LanguageAvailability {
 public:
  virtual ~LanguageAvailability() = default;
  virtual QCoro::Task<std::expected<LanguagePairStatus, TranslationEngineError>> status(
      QString sourceId, QString targetId) = 0;
};

// The machine's translator. Language ids are BCP-47 tags ("ja-JP"). Main thread only.
class TranslationEngine {
 public:
  virtual ~TranslationEngine() = default;

  virtual TranslationEngineCapabilities capabilities() const = 0;
  // No strategy: the engine's default one.
  virtual std::shared_ptr<LanguageAvailability> makeAvailability(
      std::optional<TranslationStrategy> strategy) = 0;
  virtual std::shared_ptr<TranslationSession> makeSession(
      const QString& sourceId, const QString& targetId,
      std::optional<TranslationStrategy> strategy) = 0;
  // The package a person installs to add the pair, when the engine knows one.
  virtual std::optional<QString> installHint(const QString& sourceId,
                                             const QString& targetId) const = 0;
};

}  // namespace orvane::platform
