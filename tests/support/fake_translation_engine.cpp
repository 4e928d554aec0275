/*
 * Plays a translation engine that "translates" by reversing the letters of each word, so a test
 * can predict the output from the input. The engine holds the scripts and call records, and the
 * availability and session objects it makes refer back to it, so it must outlive them. Their calls
 * record themselves, sleep on the injected scheduler, and then consult the engine's scripts.
 * Failures are kept per strategy, statuses per language pair.
 */
#include "fake_translation_engine.h"

#include "foundation/text.h"

namespace orvane::test {
namespace {

using platform::LanguagePairStatus;
using platform::TranslationEngineError;

// The tab keeps the two ids apart. Order matters, so a status set for one direction does not apply
// to the other.
QString pairKey(const QString& sourceId, const QString& targetId) {
  return sourceId + u'\t' + targetId;
}

QString reverseGraphemes(const QString& word) {
  const auto bounds = text::graphemeBoundaries(word);
  QString out;
  out.reserve(word.size());
  // Walks the boundaries backwards and copies whole clusters, so a letter keeps its combining
  // marks. With boundaries 0, 1, 2, 3, "cat" is copied as "t", "a", "c". This relies on the list
  // holding both 0 and the word's length; text outside them would be lost.
  for (qsizetype i = qsizetype(bounds.size()) - 1; i > 0; --i) {
    out += QStringView(word).mid(bounds[i - 1], bounds[i] - bounds[i - 1]);
  }
  return out;
}

class FakeAvailability : public platform::LanguageAvailability {
 public:
  FakeAvailability(FakeTranslationEngine& engine, FakeTranslationEngine::Strategy strategy)
      : engine_(engine), strategy_(strategy) {}

  QCoro::Task<std::expected<LanguagePairStatus, TranslationEngineError>> status(
      QString sourceId, QString targetId) override {
    engine_.statusCalls.push_back({sourceId, targetId, strategy_, {}});
    // The script is read after the sleep, so a status or failure changed during the delay decides
    // the answer.
    co_await engine_.scheduler().sleep(engine_.statusDelay);
    if (engine_.statusFailure) co_return std::unexpected(*engine_.statusFailure);
    co_return engine_.statusOf(sourceId, targetId);
  }

 private:
  FakeTranslationEngine& engine_;
  FakeTranslationEngine::Strategy strategy_;
};

// A session for one language pair. Cancelling is permanent: it makes isReady() false even after a
// successful preparation, and calls still sleeping report the cancellation when they wake.
class FakeSession : public platform::TranslationSession {
 public:
  FakeSession(FakeTranslationEngine& engine, QString sourceId, QString targetId,
              FakeTranslationEngine::Strategy strategy)
      : engine_(engine),
        sourceId_(std::move(sourceId)),
        targetId_(std::move(targetId)),
        strategy_(strategy) {}

  bool isReady() const override { return ready_ && !cancelled_; }

  QCoro::Task<std::expected<void, TranslationEngineError>> prepareTranslation() override {
    engine_.prepareCalls.push_back({sourceId_, targetId_, strategy_, {}});
    co_await engine_.scheduler().sleep(engine_.prepareDelay);
    // Cancellation is checked after the sleep to catch a cancel made during it, and it outranks a
    // scripted failure, which in turn outranks a missing language pack.
    if (cancelled_) co_return std::unexpected(cancelledError());
    if (auto failure = engine_.prepareFailure(strategy_)) co_return std::unexpected(*failure);
    if (engine_.statusOf(sourceId_, targetId_) != LanguagePairStatus::installed) {
      co_return std::unexpected(
          TranslationEngineError{.kind = TranslationEngineError::Kind::notInstalled,
                                 .message = QStringLiteral("not installed"),
                                 .packageHint = engine_.installHintValue.value_or(QString())});
    }
    ready_ = true;
    co_return std::expected<void, TranslationEngineError>{};
  }

  QCoro::Task<std::expected<QString, TranslationEngineError>> translate(
      platform::MarkedText text) override {
    engine_.translateCalls.push_back({sourceId_, targetId_, strategy_, text});
    // With no delay script the call still goes through the scheduler, with a zero sleep.
    // Translating does not check `ready_`, so a session can answer without having been prepared.
    const Duration delay = engine_.replyDelay ? engine_.replyDelay(text) : Duration{0};
    co_await engine_.scheduler().sleep(delay);
    if (cancelled_) co_return std::unexpected(cancelledError());
    if (auto failure = engine_.translateFailure(strategy_)) co_return std::unexpected(*failure);
    co_return engine_.reply(text);
  }

  void cancel() override { cancelled_ = true; }

 private:
  static TranslationEngineError cancelledError() {
    return {.kind = TranslationEngineError::Kind::alreadyCancelled,
            .message = QStringLiteral("cancelled"),
            .packageHint = {}};
  }

  FakeTranslationEngine& engine_;
  QString sourceId_;
  QString targetId_;
  FakeTranslationEngine::Strategy strategy_;
  bool ready_ = false;
  bool cancelled_ = false;
};

}  // namespace

FakeTranslationEngine::FakeTranslationEngine(Scheduler& scheduler) : scheduler_(scheduler) {}

QString FakeTranslationEngine::reverseWords(const QString& text) {
  QString out;
  out.reserve(text.size());
  qsizetype i = 0;
  while (i < text.size()) {
    qsizetype end = i;
    // Each pass takes the longest run of either spaces or non-spaces. Spaces are copied as they
    // are, so "ab  cd" becomes "ba  dc" with both spaces kept.
    const bool space = text[i].isSpace();
    while (end < text.size() && text[end].isSpace() == space) ++end;
    const QString run = text.mid(i, end - i);
    out += space ? run : reverseGraphemes(run);
    i = end;
  }
  return out;
}

void FakeTranslationEngine::setStatus(const QString& sourceId, const QString& targetId,
                                      LanguagePairStatus status) {
  statuses_.insert(pairKey(sourceId, targetId), status);
}

void FakeTranslationEngine::setPrepareFailure(Strategy strategy,
                                              std::optional<TranslationEngineError> error) {
  if (error) {
    prepareFailures_[strategyKey(strategy)] = *error;
  } else {
    // Passing no error removes the script, so later preparations with this strategy can succeed
    // again.
    prepareFailures_.erase(strategyKey(strategy));
  }
}

void FakeTranslationEngine::setTranslateFailure(Strategy strategy,
                                                std::optional<TranslationEngineError> error) {
  if (error) {
    translateFailures_[strategyKey(strategy)] = *error;
  } else {
    translateFailures_.erase(strategyKey(strategy));
  }
}

std::shared_ptr<platform::LanguageAvailability> FakeTranslationEngine::makeAvailability(
    Strategy strategy) {
  availabilitiesMade.push_back(strategy);
  return std::make_shared<FakeAvailability>(*this, strategy);
}

std::shared_ptr<platform::TranslationSession> FakeTranslationEngine::makeSession(
    const QString& sourceId, const QString& targetId, Strategy strategy) {
  sessionsMade.push_back({sourceId, targetId, strategy, {}});
  return std::make_shared<FakeSession>(*this, sourceId, targetId, strategy);
}

LanguagePairStatus FakeTranslationEngine::statusOf(const QString& sourceId,
                                                   const QString& targetId) const {
  // Pairs without a status of their own follow `defaultStatus` as it is at the time of the call.
  return statuses_.value(pairKey(sourceId, targetId), defaultStatus);
}

std::optional<TranslationEngineError> FakeTranslationEngine::prepareFailure(
    Strategy strategy) const {
  const auto found = prepareFailures_.find(strategyKey(strategy));
  if (found == prepareFailures_.end()) return std::nullopt;
  return found->second;
}

std::optional<TranslationEngineError> FakeTranslationEngine::translateFailure(
    Strategy strategy) const {
  const auto found = translateFailures_.find(strategyKey(strategy));
  if (found == translateFailures_.end()) return std::nullopt;
  return found->second;
}

QString FakeTranslationEngine::reply(const platform::MarkedText& marked) const {
  if (replyOverride) {
    // An override may return nothing to decline a text, which then gets the normal reversed reply.
    if (auto custom = replyOverride(marked)) return *custom;
  }
  if (!capabilitiesValue.keepsMarkedSpans) return reverseWords(marked.text);
  QString out;
  qsizetype position = 0;
  // Reverses the text between kept spans and copies the spans unchanged. For "hi Bob ok" with span
  // 3 to 6 the pieces are "ih ", "Bob" and " ko". Spans must be in ascending order without
  // overlap, because `position` marks how far the text has been consumed.
  for (const platform::TextSpan& span : marked.keep) {
    out += reverseWords(marked.text.mid(position, span.start - position));
    out += marked.text.mid(span.start, span.end - span.start);
    position = span.end;
  }
  // Handles the text after the last span, or the whole text when there are no spans.
  out += reverseWords(marked.text.mid(position));
  return out;
}

}  // namespace orvane::test
