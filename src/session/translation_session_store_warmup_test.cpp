/*
 * Runs the warmup of the translation session through a starting pipeline and checks what its
 * result may change: the status message, the fallback flag and the warmup generation. Most timing
 * is set by hand: the injected preparer parks each preparation in its own hold, a test changes or
 * stops the session meanwhile, then releases the hold and lets the event loop settle. The last two
 * tests inject no preparer, so there the translator itself prepares the pair.
 */
#include "session/translation_session_store_lifecycle_test_fixture.h"
#include "support/qt_printing.h"

namespace orvane::test {
namespace {

using Prepared = std::expected<void, QString>;

// A preparation that waits in `hold` and then answers `answer`.
QCoro::Task<Prepared> heldPreparation(HeldCalls* hold, Prepared answer) {
  // Suspends until the test releases the hold. The answer is a by-value parameter, so it lives in
  // the coroutine's frame for as long as the wait lasts.
  co_await hold->wait();
  co_return answer;
}

class TranslationSessionStoreWarmupTest : public TranslationSessionStoreLifecycleTest {
 protected:
  // Every preparation waits in its own hold; the answers come from `answers`, in order.
  void injectPreparer() {
    translationSessionPreparer = [this](LanguageOption source, LanguageOption target,
                                        IntelligenceModel) {
      preparedPairs.append({source.id, target.id});
      holds.push_back(std::make_unique<HeldCalls>());
      // Closed before the coroutine is made, because the coroutine runs as far as its wait at once
      // and has to find the hold closed.
      holds.back()->hold();
      // The last answer repeats when there are more preparations than answers: with one answer the
      // third call reads index min(3, 1) - 1 = 0. With no answers each preparation succeeds.
      const Prepared answer =
          answers.empty() ? Prepared{} : answers.at(std::min(holds.size(), answers.size()) - 1);
      return heldPreparation(holds.back().get(), answer);
    };
  }

  void TearDown() override {
    // Lets waiting preparations finish before the holds they point to are destroyed.
    for (const auto& hold : holds) hold->release();
    TranslationSessionStoreLifecycleTest::TearDown();
  }

  static constexpr const char* kListening = "Listening to computer audio, waiting for speech...";
  // Held by pointer so that a hold keeps its address when the vector grows; the coroutines keep
  // that raw address.
  std::vector<std::unique_ptr<HeldCalls>> holds;
  std::vector<Prepared> answers;
  QList<QPair<QString, QString>> preparedPairs;
};

TEST_F(TranslationSessionStoreWarmupTest, ASuccessfulPreparationLeavesTheStatusAndTheFallbackFlag) {
  injectPreparer();
  TranslationSessionStore& s = startRunning();
  // Set by hand to a value that a translator result could overwrite; it must still be true at the
  // end, since an injected preparer does not touch the flag.
  s.setIsUsingRealtimeFallback(true);
  ASSERT_EQ(holds.size(), 1u);
  EXPECT_EQ(preparedPairs,
            (QList<QPair<QString, QString>>{{s.sourceLanguage().id, s.targetLanguage().id}}));
  // The preparation is still held here, so the warmup carries the generation of the pipeline that
  // started it.
  EXPECT_EQ(s.translationSessionWarmupGeneration(), s.pipelineLifecycle().generation);
  holds[0]->release();
  settle();
  EXPECT_EQ(s.translationSessionWarmupGeneration(), std::nullopt);
  EXPECT_EQ(s.statusMessage(), QString::fromLatin1(kListening));
  EXPECT_TRUE(s.isUsingRealtimeFallback());
  EXPECT_FALSE(s.holdsAnyTask());
}

// One change made while the preparation waits, and whether the failure that follows may still
// reach the status message.
struct FailureRow {
  const char* name;
  std::function<void(TranslationSessionStore&)> meanwhile;
  bool shown;
};

TEST_F(TranslationSessionStoreWarmupTest, AFailureIsShownOnlyWhileThePipelineRunsUnchanged) {
  // One answer is enough for the three rows, because the preparer repeats its last one.
  answers = {std::unexpected(QStringLiteral("pack missing"))};
  injectPreparer();
  const FailureRow rows[] = {
      {"unchanged", [](TranslationSessionStore&) {}, true},
      {"target changed",
       [](TranslationSessionStore& s) { s.assignTargetLanguage(builtInLanguage("en-US")); }, false},
      {"microphone changed",
       [this](TranslationSessionStore& s) { chooseMicrophone(s, QStringLiteral("usb-mic")); },
       false},
  };
  for (const FailureRow& row : rows) {
    SCOPED_TRACE(row.name);
    TranslationSessionStore& s = startRunning();
    const std::uint64_t generation = s.pipelineLifecycle().generation;
    row.meanwhile(s);
    // The vector keeps the holds of earlier rows, so the one for this row's store is at the back.
    holds.back()->release();
    settle();
    EXPECT_TRUE(s.isRunning());
    EXPECT_EQ(s.statusMessage(),
              row.shown ? QStringLiteral("pack missing") : QString::fromLatin1(kListening));
    EXPECT_EQ(s.captureStartFailureMessage(), std::nullopt);
    // A refused report leaves the fields for the next cancel.
    EXPECT_EQ(s.translationSessionWarmupGeneration(),
              row.shown ? std::nullopt : std::optional<std::uint64_t>(generation));
    // Each row starts from a new store; stopping and settling first keeps work of the old one from
    // running into the next row.
    store->stopIfActive();
    settle();
    store.reset();
    settle();
  }
}

// The first answer is released only after a second warmup has begun, so it meets fields that
// belong to another generation. Only the second failure may be shown and may clear the generation.
TEST_F(TranslationSessionStoreWarmupTest, AStopCancelsTheWarmupAndALateAnswerChangesNothing) {
  answers = {std::unexpected(QStringLiteral("first failed")),
             std::unexpected(QStringLiteral("second failed"))};
  injectPreparer();
  TranslationSessionStore& s = startRunning();
  s.stopIfActive();
  EXPECT_EQ(s.translationSessionWarmupGeneration(), std::nullopt);
  s.startSession();
  settle();
  ASSERT_TRUE(s.isRunning());
  ASSERT_EQ(holds.size(), 2u);
  const std::uint64_t second = s.pipelineLifecycle().generation;

  holds[0]->release();
  settle();
  EXPECT_EQ(s.statusMessage(), QString::fromLatin1(kListening));
  EXPECT_EQ(s.translationSessionWarmupGeneration(), second);

  holds[1]->release();
  settle();
  EXPECT_EQ(s.statusMessage(), QStringLiteral("second failed"));
  EXPECT_EQ(s.translationSessionWarmupGeneration(), std::nullopt);
}

TEST_F(TranslationSessionStoreWarmupTest, TheTranslatorsFallbackPairIsPublished) {
  // A high-quality preparation of the pair failed earlier, so the pair runs in real time.
  engine.setPrepareFailure(
      platform::TranslationStrategy::highFidelity,
      platform::TranslationEngineError{.kind = platform::TranslationEngineError::Kind::failed,
                                       .message = QStringLiteral("no model"),
                                       .packageHint = QString()});
  TranslationSessionStore& s = makeReadyStore();
  OnDeviceTranslationOptions highQuality;
  highQuality.quality = TranslationQuality::highQuality;
  // Asked of the translator directly, before the session starts, so that it already knows the pair
  // as a fallback when the warmup prepares it.
  auto earlier =
      translator.prepare(s.sourceLanguage(), s.targetLanguage(), s.selectedModel(), highQuality);
  settle();
  ASSERT_TRUE(earlier.isReady());
  ASSERT_TRUE(translator.isRealtimeFallbackPair(s.sourceLanguage(), s.targetLanguage()));

  s.startSession();
  settle();
  ASSERT_TRUE(s.isRunning());
  EXPECT_TRUE(s.isUsingRealtimeFallback());
  EXPECT_EQ(s.translationSessionWarmupGeneration(), std::nullopt);
  EXPECT_EQ(s.statusMessage(), QString::fromLatin1(kListening));
}

// The wording is the translator's own, so the test asks only that the status is filled in and is
// no longer the listening text. The pipeline keeps running in spite of the failure.
TEST_F(TranslationSessionStoreWarmupTest, TheTranslatorsFailureBecomesTheStatus) {
  engine.capabilitiesValue.liveTranslation = false;
  TranslationSessionStore& s = startRunning();
  settle();
  EXPECT_TRUE(s.isRunning());
  EXPECT_NE(s.statusMessage(), QString::fromLatin1(kListening));
  EXPECT_FALSE(s.statusMessage().isEmpty());
  EXPECT_EQ(s.translationSessionWarmupGeneration(), std::nullopt);
  EXPECT_FALSE(s.isUsingRealtimeFallback());
}

}  // namespace
}  // namespace orvane::test
