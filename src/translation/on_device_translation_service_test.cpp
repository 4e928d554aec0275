/*
 * Checks the service against a fake engine. Each test sets the engine's capabilities, failures,
 * replies or delays where needed, runs the coroutines to their end, and compares the results and
 * often the calls the engine recorded. The fake's usual reply reverses each word and leaves marked
 * spans alone, so "Hello world" comes back as "olleH dlrow" and expected texts can be written by
 * hand.
 */
#include "translation/on_device_translation_service.h"

#include <gtest/gtest.h>

#include "model/text/ui_text.h"
#include "support/fake_translation_engine.h"
#include "support/manual_scheduler_fixture.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using platform::LanguagePairStatus;
using platform::TranslationEngineError;
using platform::TranslationStrategy;
using test::FakeTranslationEngine;
using Quality = TranslationQuality;

// An unknown id marks the test as failed and gives a default option, so the mistake shows up by
// name.
LanguageOption language(const char* id) {
  for (const LanguageOption& option : LanguageOption::all()) {
    if (option.id == QLatin1String(id)) return option;
  }
  ADD_FAILURE() << "no language " << id;
  return {};
}

// The default kind is an ordinary failure, which permits a fall-back; alreadyCancelled is passed
// where none may happen.
TranslationEngineError failure(
    TranslationEngineError::Kind kind = TranslationEngineError::Kind::failed) {
  return {.kind = kind, .message = QStringLiteral("scripted"), .packageHint = {}};
}

// The engine is declared before the service because the service keeps a reference to it: members
// are built in this order and destroyed in reverse.
class ServiceTest : public test::ManualSchedulerTest {
 protected:
  template <class T>
  T run(QCoro::Task<T>&& task) {
    auto result = test::runUntilDone(task, scheduler);
    // EXPECT is used because ASSERT macros return without a value and so cannot stand in a
    // function that returns T.
    EXPECT_TRUE(result.has_value());
    return std::move(*result);
  }

  // With the default options a caption asks for real-time quality and has no protected terms.
  QCoro::Task<OnDeviceTranslationService::Result<OnDeviceTranslationService::CaptionTranslation>>
  caption(const QString& text, OnDeviceTranslationOptions options = {}) {
    return service.translateForCaption(text, en, es, IntelligenceModel::onDeviceTranslation,
                                       options);
  }

  FakeTranslationEngine engine{scheduler};
  OnDeviceTranslationService service{engine};
  LanguageOption en = language("en-US");
  LanguageOption es = language("es-ES");
};

TEST_F(ServiceTest, EmptyTextAndTranscribeOnlyModelLeaveTheEngineAlone) {
  EXPECT_EQ(run(service.translate(QString(), en, es, IntelligenceModel::onDeviceTranslation,
                                  Quality::realtime, {})),
            QString());
  EXPECT_EQ(run(service.translate(QStringLiteral("Hello there"), en, es,
                                  IntelligenceModel::transcriptionOnly, Quality::realtime, {})),
            QStringLiteral("Hello there"));
  // Both early returns come before any question to the engine, so neither a status check nor a
  // session is recorded.
  EXPECT_TRUE(engine.statusCalls.empty());
  EXPECT_TRUE(engine.sessionsMade.empty());
}

TEST_F(ServiceTest, TheFirstCallChecksSupportAndLaterCallsReuseSessionAndAnswer) {
  EXPECT_EQ(run(service.translate(QStringLiteral("Hello world"), en, es,
                                  IntelligenceModel::onDeviceTranslation, Quality::realtime, {})),
            QStringLiteral("olleH dlrow"));
  EXPECT_EQ(run(service.translate(QStringLiteral("Good day"), en, es,
                                  IntelligenceModel::onDeviceTranslation, Quality::realtime, {})),
            QStringLiteral("dooG yad"));
  // The second call finds the pair among the supported ones and its session ready, so each of
  // these steps happened once for two translations.
  EXPECT_EQ(engine.statusCalls.size(), 1u);
  EXPECT_EQ(engine.sessionsMade.size(), 1u);
  EXPECT_EQ(engine.prepareCalls.size(), 1u);
  EXPECT_EQ(engine.availabilitiesMade.size(), 1u);
  EXPECT_EQ(engine.sessionsMade[0].strategy, TranslationStrategy::lowLatency);
}

TEST_F(ServiceTest, AnUnsupportedPairNamesBothLanguagesAndIsCheckedAgainNextTime) {
  const LanguageOption ja = language("ja-JP");
  const LanguageOption de = language("de-DE");
  engine.setStatus(ja.id, de.id, LanguagePairStatus::unsupported);
  for (int i = 0; i < 2; ++i) {
    const auto result =
        run(service.translate(QStringLiteral("こんにちは"), ja, de,
                              IntelligenceModel::onDeviceTranslation, Quality::realtime, {}));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), TranslationServiceError::unsupportedPair(
                                  LanguageOption::displayName(ja.id, ja.title),
                                  LanguageOption::displayName(de.id, de.title)));
    EXPECT_EQ(result.error().localizedDescription(),
              UIText::ultraUnsupportedPair(LanguageOption::displayName(ja.id, ja.title),
                                           LanguageOption::displayName(de.id, de.title)));
  }
  // The negative answer is not cached, hence one status call per round. The support check comes
  // before a session is made, so there are no sessions.
  EXPECT_EQ(engine.statusCalls.size(), 2u);
  EXPECT_TRUE(engine.sessionsMade.empty());
}

// Two captions in flight at once: the first loses its protected term, the second keeps it.
// Each result tells only about its own call.
TEST_F(ServiceTest, KeptOriginalIsReportedPerCallWhenCallsInterleave) {
  const OnDeviceTranslationOptions options{Quality::realtime, {QStringLiteral("Acme")}};
  const QString losing = QStringLiteral("Meet Acme today");
  const QString good = QStringLiteral("Acme is great");
  engine.replyOverride = [&](const platform::MarkedText& marked) -> std::optional<QString> {
    if (marked.text == losing) return QStringLiteral("Rencontrez ACME aujourd'hui");
    // No override means the fake's usual word-reversing reply.
    return std::nullopt;
  };
  // The delays differ so that the first reply arrives while the second call is still waiting,
  // which is where a shared flag would mix them up.
  engine.replyDelay = [&](const platform::MarkedText& marked) {
    return marked.text == losing ? Duration(100ms) : Duration(200ms);
  };

  // A QCoro task starts running when it is called, so both captions are already waiting on the
  // engine before the first run().
  auto first = caption(losing, options);
  auto second = caption(good, options);
  const auto firstResult = run(std::move(first));
  const auto secondResult = run(std::move(second));

  ASSERT_TRUE(firstResult.has_value());
  // The reply holds "ACME", which differs from the source's "Acme" in case only; that is enough to
  // bring back the source text.
  EXPECT_EQ(firstResult->text, losing);
  EXPECT_TRUE(firstResult->keptOriginalForProtectedTerms);
  ASSERT_TRUE(secondResult.has_value());
  // The marked term stays as it is, while "is great" is reversed word by word.
  EXPECT_EQ(secondResult->text, QStringLiteral("Acme si taerg"));
  EXPECT_FALSE(secondResult->keptOriginalForProtectedTerms);
  // The term was sent marked.
  ASSERT_EQ(engine.translateCalls.size(), 2u);
  // "Acme" opens the text, so its span runs from offset 0 up to, but not including, 4.
  EXPECT_EQ(engine.translateCalls[1].text.keep, (QList<platform::TextSpan>{{0, 4}}));
}

TEST_F(ServiceTest, AHighQualityPrepareFailureMovesThePairToRealtime) {
  // Only high fidelity is scripted to fail, so the low-latency retry can succeed.
  engine.setPrepareFailure(TranslationStrategy::highFidelity, failure());
  const OnDeviceTranslationOptions options{Quality::highQuality, {QStringLiteral("Acme")}};
  // Before a failure is recorded the options come back unchanged, which shows that the later
  // change stems from the failed prepare.
  EXPECT_EQ(service.effectiveOptions(options, en, es), options);

  const auto prepared =
      run(service.prepare(en, es, IntelligenceModel::onDeviceTranslation, options));
  EXPECT_TRUE(prepared.has_value());
  EXPECT_TRUE(service.isRealtimeFallbackPair(en, es));
  EXPECT_EQ(service.effectiveOptions(options, en, es),
            (OnDeviceTranslationOptions{Quality::realtime, {QStringLiteral("Acme")}}));
  // One failed attempt in high fidelity, then one in low latency, inside a single prepare() call.
  ASSERT_EQ(engine.prepareCalls.size(), 2u);
  EXPECT_EQ(engine.prepareCalls[0].strategy, TranslationStrategy::highFidelity);
  EXPECT_EQ(engine.prepareCalls[1].strategy, TranslationStrategy::lowLatency);

  // Later captions of the pair go straight to real time and say so.
  const auto result = run(caption(QStringLiteral("Hello"), options));
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->isUsingRealtimeFallback);
  // The options still ask for high quality; effectiveOptions lowers them before the engine is
  // reached, so no further high-fidelity attempt is made.
  EXPECT_EQ(engine.translateCalls.back().strategy, TranslationStrategy::lowLatency);
}

// Covers both sources of a cancellation: the engine reporting one, and the caller's token being
// cancelled during the wait.
TEST_F(ServiceTest, ACancelledPrepareNeitherFallsBackNorRetries) {
  engine.setPrepareFailure(TranslationStrategy::highFidelity,
                           failure(TranslationEngineError::Kind::alreadyCancelled));
  const auto prepared = run(
      service.prepare(en, es, IntelligenceModel::onDeviceTranslation, {Quality::highQuality, {}}));
  ASSERT_FALSE(prepared.has_value());
  EXPECT_TRUE(prepared.error().isCancelled());
  EXPECT_FALSE(service.isRealtimeFallbackPair(en, es));
  EXPECT_EQ(engine.prepareCalls.size(), 1u);

  CancellationToken token;
  // An ordinary failure now replaces the cancellation. By itself it would cause a fall-back, so
  // the test passes only if the token is examined first.
  engine.setPrepareFailure(TranslationStrategy::highFidelity, failure());
  engine.prepareDelay = 100ms;
  auto task = service.prepare(en, es, IntelligenceModel::onDeviceTranslation,
                              {Quality::highQuality, {}}, token);
  // The task has started and waits out the 100 ms delay. It holds its own copy of the token, which
  // sees this cancel as well.
  token.cancel();
  const auto cancelled = run(std::move(task));
  ASSERT_FALSE(cancelled.has_value());
  EXPECT_EQ(cancelled.error(), TranslationServiceError::cancelled());
  EXPECT_FALSE(service.isRealtimeFallbackPair(en, es));
}

// Joins two mechanisms in one call: high fidelity fails, and the real-time reply then loses the
// term. Both flags must be set and the source text shown, so the retry's result has to pass the
// term check too.
TEST_F(ServiceTest, AHighQualityTranslationFailureRetriesInRealtimeWithTheCheck) {
  engine.setTranslateFailure(TranslationStrategy::highFidelity, failure());
  engine.replyOverride = [](const platform::MarkedText& marked) -> std::optional<QString> {
    if (marked.text.contains(QStringLiteral("Acme"))) return QStringLiteral("something else");
    return std::nullopt;
  };
  const auto result =
      run(caption(QStringLiteral("Acme rocks"), {Quality::highQuality, {QStringLiteral("Acme")}}));
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->isUsingRealtimeFallback);
  EXPECT_TRUE(result->keptOriginalForProtectedTerms);
  EXPECT_EQ(result->text, QStringLiteral("Acme rocks"));
}

TEST_F(ServiceTest, WithoutStrategiesEverySessionIsRealtimeAndNothingFallsBack) {
  engine.capabilitiesValue.strategies = false;
  // The failure is scripted for sessions without a strategy, the only kind the service asks for
  // here.
  engine.setPrepareFailure(std::nullopt, failure());
  const auto prepared = run(
      service.prepare(en, es, IntelligenceModel::onDeviceTranslation, {Quality::highQuality, {}}));
  EXPECT_FALSE(prepared.has_value());
  EXPECT_FALSE(service.isRealtimeFallbackPair(en, es));
  // A single session shows that the failed prepare was not repeated, although high quality was
  // requested.
  ASSERT_EQ(engine.sessionsMade.size(), 1u);
  EXPECT_EQ(engine.sessionsMade[0].strategy, std::nullopt);
  EXPECT_EQ(engine.availabilitiesMade,
            (std::vector<FakeTranslationEngine::Strategy>{std::nullopt}));
}

TEST_F(ServiceTest, WithoutKeptSpansTermsAreNeitherMarkedNorChecked) {
  engine.capabilitiesValue.keepsMarkedSpans = false;
  const auto result =
      run(caption(QStringLiteral("Meet Acme"), {Quality::realtime, {QStringLiteral("Acme")}}));
  ASSERT_TRUE(result.has_value());
  // The term was reversed along with the rest, yet the translation is shown: without kept spans
  // the check is skipped.
  EXPECT_EQ(result->text, QStringLiteral("teeM emcA"));
  EXPECT_FALSE(result->keptOriginalForProtectedTerms);
  EXPECT_TRUE(engine.translateCalls[0].text.keep.isEmpty());
}

TEST_F(ServiceTest, WithoutAnOnDeviceTranslatorTheLivePathSaysSo) {
  engine.capabilitiesValue.liveTranslation = false;
  const auto result = run(caption(QStringLiteral("Hello")));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), TranslationServiceError::engineUnavailable());
  // The transcribe-only model would otherwise succeed at once, so this error shows that the
  // capability is tested first.
  const auto prepared =
      run(service.prepare(en, es, IntelligenceModel::transcriptionOnly, {Quality::realtime, {}}));
  EXPECT_EQ(prepared, std::unexpected(TranslationServiceError::engineUnavailable()));
  EXPECT_TRUE(engine.statusCalls.empty());
}

TEST_F(ServiceTest, EngineFailuresPassThrough) {
  engine.setTranslateFailure(TranslationStrategy::lowLatency, failure());
  const auto result = run(caption(QStringLiteral("Hello")));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), TranslationServiceError::engine(failure()));
  // The failing call was already in real time, so there was no lower quality to try and the pair
  // is not recorded.
  EXPECT_FALSE(service.isRealtimeFallbackPair(en, es));
}

}  // namespace
}  // namespace orvane
