/*
 * Tests the sentence-by-sentence translator against a fake backend and a hand-driven scheduler, so
 * nothing here touches the network or a real clock. A test feeds line texts through `update`
 * (non-final) or `finish` (final). The translator splits them into sentences and puts requests to
 * the fake, which a test answers through `delta`, `succeed`, `fail` or an `autoReply`. Texts come
 * back by two ways: the task's outcome, and the apply callback, which records into `applied` per
 * line. Streamed pieces need `scheduler.runPending()` before they can be checked. The groups cover
 * shared requests, request contents, withdrawal, sentence pairs and the bounded cache.
 */
#include "translation/cloud_sentence_translator.h"

#include <gtest/gtest.h>

#include <map>

#include "foundation/text.h"

#include "support/fake_cloud_translation_backend.h"
#include "support/manual_scheduler_fixture.h"
#include "translation/translation_segments.h"

namespace orvane {
namespace {

using test::FakeCloudTranslationBackend;
using Outcome = CloudSentenceTranslator::Outcome;
using Pair = CloudSentenceTranslator::SentencePair;
using BackendOutcome = CloudTranslationBackend::Outcome;

// The default is a high-tier job, which sends requests for closed sentences but no draft of the
// open tail; tests about drafts pass the max tier instead. Background is filled in for any tier,
// so that a test can see which tiers leave it out of the request.
CloudTranslationJob jobFor(TranslationTier tier = TranslationTier::high,
                           const QString& target = QStringLiteral("en-US")) {
  CloudTranslationJob job;
  job.tier = tier;
  job.session = QStringLiteral("SESSION-1");
  job.kind = CloudSessionKind::interview;
  job.source = QStringLiteral("ja-JP");
  job.target = target;
  job.background = {QStringLiteral("Engineer"), QStringLiteral("Acme"), {QStringLiteral("Acme")}};
  if (tier == TranslationTier::max)
    job.history = {{QStringLiteral("前"), QStringLiteral("Before")}};
  return job;
}

QString translated(const QString& text) { return QStringLiteral("T(%1)").arg(text); }

class CloudSentenceTranslatorTest : public test::ManualSchedulerTest {
 protected:
  struct Applied {
    QString translation;
    QString source;
    bool operator==(const Applied&) const = default;
  };

  // The callback writes into the fixture through `this`, and `line` is captured by value because
  // the translator may call it long after `update` or `finish` has returned.
  CloudSentenceTranslator::ApplyCallback applyTo(const QUuid& line) {
    return [this, line](const QString& translation, const QString& source) {
      applied[line].append({translation, source});
    };
  }

  // A non-final update: it never waits, so its text is there at once.
  QString update(const QUuid& line, const QString& text,
                 const CloudTranslationJob& job = jobFor()) {
    auto task = translator->translateLine(line, text, false, job, backend, applyTo(line));
    EXPECT_TRUE(task.isReady()) << "a non-final update never waits";
    const auto outcome = test::runUntilDone(task, scheduler);
    // "<failed>" keeps a failure apart from an empty string, which is the valid answer while no
    // sentence has any text yet.
    return outcome && outcome->has_value() ? **outcome : QStringLiteral("<failed>");
  }

  // A final update, left running until the test has answered what it waits for.
  QCoro::Task<Outcome> finish(const QUuid& line, const QString& text,
                              const CloudTranslationJob& job = jobFor()) {
    // The task is handed back unawaited. The requests have already gone out by then, so a test can
    // answer them in the order it wants and collect the end with `result`.
    return translator->translateLine(line, text, true, job, backend, applyTo(line));
  }

  // Drives the scheduler until the task ends. When `runUntilDone` gives no outcome, the result
  // reads as a cancellation.
  Outcome result(QCoro::Task<Outcome>& task) {
    auto outcome = test::runUntilDone(task, scheduler);
    return outcome ? *outcome : std::unexpected(CloudTranslationFailure::cancelled());
  }

  // Looks up with `find` rather than `operator[]`, so asking about a line that was never applied
  // adds no entry. Such a line gives a null string.
  QString lastApplied(const QUuid& line) const {
    const auto it = applied.find(line);
    return it == applied.end() || it->second.isEmpty() ? QString() : it->second.last().translation;
  }

  std::shared_ptr<FakeCloudTranslationBackend> backend =
      std::make_shared<FakeCloudTranslationBackend>();
  // Held by pointer so that a test can destroy the translator while calls are still running.
  std::unique_ptr<CloudSentenceTranslator> translator =
      std::make_unique<CloudSentenceTranslator>(scheduler);
  // Keeps the whole sequence of applied texts, not just the latest, so partial texts can be
  // checked in order.
  std::map<QUuid, QList<Applied>> applied;
  const QUuid first = QUuid::createUuid();
  const QUuid second = QUuid::createUuid();
};

// The check for a missing value comes first because `error()` may only be read on an outcome that
// holds an error.
bool failedWith(const Outcome& outcome, CloudTranslationError error) {
  return !outcome && outcome.error().is(error);
}

// --- Flights ----------------------------------------------------------------------------------

TEST_F(CloudSentenceTranslatorTest, TwoLinesWaitingForOneSentenceShareOneRequest) {
  // "Good morning." is closed by its full stop and is asked for; "And" is an open tail, which the
  // high tier leaves alone. The second line differs only in its tail, so it joins the request
  // already running.
  EXPECT_EQ(update(first, QStringLiteral("Good morning. And")), QString());
  EXPECT_EQ(update(second, QStringLiteral("Good morning. But")), QString());
  ASSERT_EQ(backend->calls().size(), 1u);
  const auto call = backend->call(0);
  EXPECT_EQ(call->request.text, "Good morning.");
  EXPECT_FALSE(call->request.draft);

  call->delta(QStringLiteral("Bon"));
  call->delta(QStringLiteral("jour"));
  // Pieces reach the lines through the scheduler, so nothing is applied until it runs. Both pieces
  // are then applied one after the other, and each text is the sum so far: "Bon", then "Bonjour".
  // Each line gets its own source text alongside.
  scheduler.runPending();
  EXPECT_EQ(applied[first],
            (QList<Applied>{{"Bon", "Good morning. And"}, {"Bonjour", "Good morning. And"}}));
  EXPECT_EQ(applied[second],
            (QList<Applied>{{"Bon", "Good morning. But"}, {"Bonjour", "Good morning. But"}}));

  // The complete answer replaces the streamed text instead of being added to it: "Bonjour" becomes
  // "Bonjour !".
  call->succeed(QStringLiteral("Bonjour !"));
  EXPECT_EQ(lastApplied(first), "Bonjour !");
  EXPECT_EQ(lastApplied(second), "Bonjour !");
  EXPECT_EQ(translator->stats().sentenceRequests, 1);
  EXPECT_EQ(translator->flightCount(), 0);

  // Later updates of either line find the sentence in the cache.
  EXPECT_EQ(update(second, QStringLiteral("Good morning. But then")), "Bonjour !");
  EXPECT_EQ(backend->calls().size(), 1u);
  EXPECT_EQ(translator->stats().cacheHits, 1);
}

TEST_F(CloudSentenceTranslatorTest, ANonFinalUpdateGivesWhatIsKnownAtOnce) {
  // Returning `nullopt` leaves a call pending, so "One." is answered at once while "Two." and
  // "Three." stay in flight.
  backend->autoReply = [](const CloudTranslationRequest& r) -> std::optional<BackendOutcome> {
    if (r.text != "One.") return std::nullopt;
    return CloudTranslationResult{QStringLiteral("Un."), std::nullopt};
  };
  update(first, QStringLiteral("One. Two. Three. and"));
  ASSERT_EQ(backend->pending().size(), 2u);
  EXPECT_EQ(lastApplied(first), "Un.") << "the cached sentence reached the line";

  // The third sentence gets text before the second has any. The line's text stops at the first
  // gap, so "Trois" must not show up right after "Un.".
  backend->pendingFor(QStringLiteral("Three."))->delta(QStringLiteral("Trois"));
  scheduler.runPending();
  EXPECT_EQ(update(first, QStringLiteral("One. Two. Three. and more")), "Un.")
      << "nothing after the first sentence that has no text yet";

  backend->pendingFor(QStringLiteral("Two."))->delta(QStringLiteral("De"));
  scheduler.runPending();
  // "Two." now has text but is still streaming, and the text ends with it: "Un. De", without the
  // "Trois" that is already there for the next sentence.
  EXPECT_EQ(update(first, QStringLiteral("One. Two. Three. and more")), "Un. De");
  EXPECT_EQ(backend->calls().size(), 3u) << "sentences in flight are not asked again";
  backend->answerAll();
  EXPECT_EQ(lastApplied(first), "Un. T(Two.) T(Three.)");
}

TEST_F(CloudSentenceTranslatorTest, AFinalUpdateOfCachedSentencesAsksNothing) {
  // The usage numbers are input, output and cached tokens. Two sentences at 10, 4 and 2 add up to
  // the 20, 8 and 4 checked below.
  backend->autoReply = [](const CloudTranslationRequest& r) -> std::optional<BackendOutcome> {
    return CloudTranslationResult{translated(r.text), TranslationUsage{10, 4, 2}};
  };
  auto warmUp = finish(first, QStringLiteral("One. Two."));
  ASSERT_TRUE(result(warmUp).has_value());
  EXPECT_EQ(translator->stats().inputTokens, 20);
  EXPECT_EQ(translator->stats().outputTokens, 8);
  EXPECT_EQ(translator->stats().cachedTokens, 4);

  // Another line, with extra spaces between and after the sentences. The spaces are not part of
  // the sentence, so both are found in the cache, the task is ready without waiting, and the
  // result is joined with single spaces.
  auto again = finish(second, QStringLiteral("One.  Two.  "));
  EXPECT_TRUE(again.isReady());
  EXPECT_EQ(result(again), Outcome(QStringLiteral("T(One.) T(Two.)")));
  EXPECT_EQ(backend->calls().size(), 2u);
  EXPECT_EQ(translator->stats().cacheHits, 2);
}

// One target language and how the translations "A" and "B" must look when joined for it.
struct JoinCase {
  const char* target;
  const char* joined;
};

class CloudSentenceJoinTest : public CloudSentenceTranslatorTest,
                              public ::testing::WithParamInterface<JoinCase> {};

TEST_P(CloudSentenceJoinTest, AFinalUpdateJoinsAsTheTargetWrites) {
  backend->autoReply = [](const CloudTranslationRequest& r) -> std::optional<BackendOutcome> {
    return CloudTranslationResult{
        r.text == "First one." ? QStringLiteral("A") : QStringLiteral("B"), std::nullopt};
  };
  // The source is the same for each case, so the space in the result can only depend on the target
  // language.
  auto task = finish(first, QStringLiteral("First one. Second one."),
                     jobFor(TranslationTier::high, QString::fromLatin1(GetParam().target)));
  EXPECT_EQ(result(task), Outcome(QString::fromUtf8(GetParam().joined)));
}

// Chinese, Japanese and Korean targets join without a space, the others here with one. "ZH-hans"
// shows that neither the letter case nor the part after the hyphen matters for this.
INSTANTIATE_TEST_SUITE_P(Targets, CloudSentenceJoinTest,
                         ::testing::Values(JoinCase{"ja-JP", "AB"}, JoinCase{"zh-CN", "AB"},
                                           JoinCase{"zh-TW", "AB"}, JoinCase{"ko-KR", "AB"},
                                           JoinCase{"ZH-hans", "AB"}, JoinCase{"en-US", "A B"},
                                           JoinCase{"fr-FR", "A B"}));

TEST_F(CloudSentenceTranslatorTest, AFinalUpdateWaitsForEverySentenceInOrder) {
  auto task = finish(first, QStringLiteral("One. Two."));
  ASSERT_EQ(backend->pending().size(), 2u);
  // Answered in reverse order: the final task must keep waiting for "One." and still put it first
  // in the result.
  backend->pendingFor(QStringLiteral("Two."))->succeed(QStringLiteral("Deux."));
  EXPECT_FALSE(task.isReady());
  backend->pendingFor(QStringLiteral("One."))->succeed(QStringLiteral("Un."));
  EXPECT_EQ(result(task), Outcome(QStringLiteral("Un. Deux.")));
}

TEST_F(CloudSentenceTranslatorTest, AFinalUpdateFailsWithTheFirstFailureInSentenceOrder) {
  auto task = finish(first, QStringLiteral("One. Two."));
  // "Two." fails first in time, but "One." comes first in the line, so its `skipped` is the
  // failure reported and the 401 is not.
  backend->pendingFor(QStringLiteral("Two."))->fail(CloudError::http(401));
  backend->pendingFor(QStringLiteral("One."))->fail(CloudTranslationError::skipped);
  EXPECT_TRUE(failedWith(result(task), CloudTranslationError::skipped));
  // The failed flights are gone: the next update asks again.
  update(first, QStringLiteral("One. Two. Three"));
  // "Three" has no full stop and stays an open tail, so the two pending calls are fresh requests
  // for "One." and "Two.".
  EXPECT_EQ(backend->pending().size(), 2u);
  backend->answerAll();
}

TEST_F(CloudSentenceTranslatorTest, AResetWhileAFinalUpdateWaitsMakesItSkipped) {
  backend->autoReply = [](const CloudTranslationRequest& r) -> std::optional<BackendOutcome> {
    if (r.text != "One.") return std::nullopt;
    return CloudTranslationResult{QStringLiteral("Un."), std::nullopt};
  };
  // Puts "One." in the cache and the stats above zero, so the reset has something to clear.
  update(first, QStringLiteral("One. and"));
  // The fake then keeps a cancelled call open until the test answers it. Without this the reset
  // would end the call for "Two." by itself, and the late answer could not be tried.
  backend->ignoreCancellation = true;
  auto task = finish(first, QStringLiteral("One. Two."));
  translator->resetTranslator();
  EXPECT_FALSE(task.isReady());
  backend->pendingFor(QStringLiteral("Two."))->succeed(QStringLiteral("Deux."));
  // The answer was a success, yet the wait began before the reset, so the final update ends as
  // skipped. The stats stay at zero too: a late answer must not count towards the fresh state.
  EXPECT_TRUE(failedWith(result(task), CloudTranslationError::skipped));
  EXPECT_EQ(translator->stats(), CloudSentenceTranslator::Stats{});
}

TEST_F(CloudSentenceTranslatorTest, ALineWithoutLettersOrDigitsAsksNothing) {
  // Punctuation and spaces alone give a successful empty translation, not a failure.
  auto task = finish(first, QStringLiteral("…。！ ？"));
  EXPECT_EQ(result(task), Outcome(QString()));
  EXPECT_TRUE(backend->calls().empty());
}

TEST_F(CloudSentenceTranslatorTest, LongSentencesGoOutInChunks) {
  QStringList words;
  // Three-digit padding makes each word 7 units long: 150 words, 149 spaces and the full stop come
  // to 1050 + 149 + 1 = 1200.
  for (int i = 0; i < 150; ++i) words.append(QStringLiteral("word%1").arg(i, 3, 10, QChar(u'0')));
  const QString sentence = words.join(u' ') + u'.';  // 1,200 units, cut at spaces
  const QStringList chunks = chunkTextForTranslation(sentence);
  ASSERT_GT(chunks.size(), 1);

  auto task = finish(first, sentence);
  QStringList answers;
  QString streamed;
  // Answering one chunk sends the next, so the loop ends by itself once the last chunk is
  // answered.
  while (!backend->pending().empty()) {
    ASSERT_EQ(backend->pending().size(), 1u) << "one chunk at a time";
    const auto call = backend->lastCall();
    const QString letter(QChar(char16_t(u'a' + answers.size())));
    call->delta(letter);
    scheduler.runPending();
    streamed += letter;
    EXPECT_EQ(lastApplied(first), streamed) << "the live text runs on across chunks";
    // The answer is the capital of the streamed letter, which tells the two texts apart. The live
    // text runs on from the pieces ("a", then "ab"), while the final result is made of the
    // answers, joined by line breaks ("A", "B").
    answers.append(letter.toUpper());
    call->succeed(answers.last());
  }
  QStringList sent;
  for (const auto& call : backend->calls()) sent.append(call->request.text);
  EXPECT_EQ(sent, chunks);
  EXPECT_EQ(result(task), Outcome(answers.join(u'\n')));
  // The count is per sentence, so several chunks still make one request.
  EXPECT_EQ(translator->stats().sentenceRequests, 1);
}

// --- Requests ---------------------------------------------------------------------------------

TEST_F(CloudSentenceTranslatorTest, TheRequestCarriesTheJob) {
  const CloudTranslationJob high = jobFor(TranslationTier::high);
  const CloudTranslationJob mid = jobFor(TranslationTier::mid);
  // Both lines hold the same closed sentence in the same language pair, so the tier is the one
  // thing that can keep them from sharing a request.
  update(first, QStringLiteral("Same words. x"), high);
  update(second, QStringLiteral("Same words. x"), mid);
  ASSERT_EQ(backend->calls().size(), 2u) << "the tier is part of the sentence key";
  const CloudTranslationRequest& sent = backend->call(0)->request;
  EXPECT_EQ(sent.tier, TranslationTier::high);
  EXPECT_EQ(sent.session, "SESSION-1");
  EXPECT_EQ(sent.source, "ja-JP");
  EXPECT_EQ(sent.target, "en-US");
  EXPECT_EQ(sent.persona, "Engineer");
  EXPECT_EQ(sent.company, "Acme");
  EXPECT_EQ(sent.terms, QStringList{"Acme"});
  // Both jobs carry the same background; at the mid tier it is left out of the request.
  const CloudTranslationRequest& plain = backend->call(1)->request;
  EXPECT_EQ(plain.persona, std::nullopt);
  EXPECT_EQ(plain.company, std::nullopt);
  EXPECT_TRUE(plain.terms.isEmpty());
  // The key is tier, source, target and sentence, split by "|". Two jobs that agree on these four
  // share cache entries and flights.
  EXPECT_EQ(CloudSentenceTranslator::sentenceKey(high, QStringLiteral("S")), "high|ja-JP|en-US|S");
  backend->answerAll();
}

// --- Withdrawal -------------------------------------------------------------------------------

TEST_F(CloudSentenceTranslatorTest, CancellingALineWithdrawsTheFlightsItWaitsFor) {
  update(first, QStringLiteral("Shared one. a"));
  auto waiting = finish(second, QStringLiteral("Shared one."));
  ASSERT_EQ(backend->calls().size(), 1u);
  // Cancelling a line withdraws the shared flight even though another line still waits for it.
  // That line's final update then ends as cancelled rather than hanging.
  translator->cancelLine(first);
  EXPECT_TRUE(backend->call(0)->cancellation.isCancelled());
  const Outcome outcome = result(waiting);
  ASSERT_FALSE(outcome.has_value());
  EXPECT_TRUE(outcome.error().isCancelled());
  // Tried again by the next update that reaches it.
  update(first, QStringLiteral("Shared one. ab"));
  EXPECT_EQ(backend->calls().size(), 2u);
  backend->answerAll();
}

TEST_F(CloudSentenceTranslatorTest, AWithdrawnFlightThatStillAnswersIsCachedWithoutRendering) {
  // Lets the call answer after it was withdrawn. The translation is kept for later use, but no
  // line may show it, since the lines were told to stop.
  backend->ignoreCancellation = true;
  update(first, QStringLiteral("Late one. a"));
  translator->cancelAllTranslations();
  backend->call(0)->succeed(QStringLiteral("Tard."));
  EXPECT_TRUE(applied[first].isEmpty());
  EXPECT_EQ(translator->cachedTranslation(
                CloudSentenceTranslator::sentenceKey(jobFor(), QStringLiteral("Late one."))),
            "Tard.");
}

TEST_F(CloudSentenceTranslatorTest, TheNinthLineEvictsTheOldestOne) {
  const CloudTranslationJob max = jobFor(TranslationTier::max);
  // At the max tier the open tail is sent as well, as a draft. This gives two calls: the closed
  // sentence first, then the draft.
  update(first, QStringLiteral("Closed one. an open tail here"), max);
  ASSERT_EQ(backend->calls().size(), 2u);
  const auto flight = backend->call(0);
  const auto draft = backend->call(1);
  ASSERT_TRUE(draft->request.draft);
  // `sentencesForLine` creates line state without asking the backend. Together with `first` these
  // lines reach the limit exactly, so nothing is evicted yet; the one added after the loop pushes
  // `first` out.
  for (int i = 0; i < CloudSentenceTranslator::kMaximumLineStates - 1; ++i) {
    translator->sentencesForLine(QUuid::createUuid(), QStringLiteral("text"), false);
  }
  EXPECT_FALSE(draft->cancellation.isCancelled());
  translator->sentencesForLine(QUuid::createUuid(), QStringLiteral("text"), false);
  EXPECT_EQ(translator->lineStateCount(), CloudSentenceTranslator::kMaximumLineStates);
  // Eviction withdraws the draft, which belongs to that line alone, but leaves the closed sentence
  // running, as its answer is worth caching for other lines too.
  EXPECT_TRUE(draft->cancellation.isCancelled());
  EXPECT_FALSE(flight->cancellation.isCancelled());
  EXPECT_EQ(translator->sentencePairs(first), std::nullopt);
  flight->succeed(QStringLiteral("Fermé."));
}

TEST_F(CloudSentenceTranslatorTest, DestroyingTheTranslatorWithdrawsEverything) {
  const CloudTranslationJob max = jobFor(TranslationTier::max);
  update(first, QStringLiteral("One. Two. three four five six"), max);
  // "One." joins the flight that the first line started, so the total is three calls: "One.",
  // "Two." and the draft of the tail.
  auto waiting = finish(second, QStringLiteral("One."), max);
  const auto calls = backend->calls();
  ASSERT_EQ(calls.size(), 3u);
  translator.reset();
  for (const auto& call : calls) EXPECT_TRUE(call->cancellation.isCancelled());
  // The waiting task outlives the translator and must still end, with a cancellation.
  const Outcome outcome = result(waiting);
  ASSERT_FALSE(outcome.has_value());
  EXPECT_TRUE(outcome.error().isCancelled());
  // Runs whatever is still queued now that the translator is gone; it must not reach back into it.
  scheduler.runPending();
}

// --- Sentence pairs ---------------------------------------------------------------------------

TEST_F(CloudSentenceTranslatorTest, SentencePairsFollowWhatTheLineShows) {
  // No pairs at all (`nullopt`) differs from an empty list. A line has none until an update has
  // brought a job; a blank line with a job has an empty list.
  EXPECT_EQ(translator->sentencePairs(first), std::nullopt);
  translator->sentencesForLine(first, QStringLiteral("One."), false);
  EXPECT_EQ(translator->sentencePairs(first), std::nullopt) << "no job yet";
  update(first, QStringLiteral("  "));
  EXPECT_EQ(translator->sentencePairs(first), QList<Pair>());
  update(first, QStringLiteral("One. Two. th"));
  backend->pendingFor(QStringLiteral("One."))->succeed(QStringLiteral("Un."));
  backend->pendingFor(QStringLiteral("Two."))->delta(QStringLiteral("De"));
  scheduler.runPending();
  // A sentence still streaming is paired with its text so far, and the open tail "th" has no pair.
  EXPECT_EQ(translator->sentencePairs(first), (QList<Pair>{{"One.", "Un."}, {"Two.", "De"}}));
  backend->answerAll();
}

// --- The cache bound --------------------------------------------------------------------------

class CloudSentenceCacheTest : public CloudSentenceTranslatorTest {
 protected:
  // Answers each call as soon as it is made, so hundreds of sentences need no manual steps. Tests
  // that need pending calls set `autoReply` to null first.
  CloudSentenceCacheTest() {
    backend->autoReply = [](const CloudTranslationRequest& r) -> std::optional<BackendOutcome> {
      return CloudTranslationResult{translated(r.text), std::nullopt};
    };
  }

  // Finished lines of one sentence each, on four lines that take turns (or on a new line
  // each, which pushes every older line state out).
  void translateSentences(int from, int to, bool newLines = false) {
    // Line states hold on to their sentences, so the number of lines in use affects what the cache
    // may drop. Four lines, picked by `i % 4`, stay under the line limit and leave the states of
    // other lines alone.
    const QList<QUuid> lines{QUuid::createUuid(), QUuid::createUuid(), QUuid::createUuid(),
                             QUuid::createUuid()};
    for (int i = from; i < to; ++i) {
      const QUuid line = newLines ? QUuid::createUuid() : lines[i % lines.size()];
      auto task = finish(line, QStringLiteral("Sentence %1.").arg(i));
      ASSERT_TRUE(result(task).has_value());
    }
  }

  // Builds keys for the default high-tier job, the one `finish` uses here, so lookups match what
  // was cached.
  static QString key(const QString& sentence) {
    return CloudSentenceTranslator::sentenceKey(jobFor(), sentence);
  }
};

TEST_F(CloudSentenceCacheTest, TheLeastRecentlyUsedSentenceLeavesFirst) {
  // Sentences 0 to 399 fill the cache exactly; one more would have to push another out.
  translateSentences(0, CloudSentenceTranslator::kCacheCapacity);
  EXPECT_EQ(translator->cacheCount(), 400);
  // A hit makes sentence 0 recent; sentence 1 is then the oldest that no line shows.
  auto hit = finish(QUuid::createUuid(), QStringLiteral("Sentence 0."));
  ASSERT_TRUE(result(hit).has_value());
  // Adds sentences 400 and 401, so two must leave. Those are 1 and 2, because the hit moved 0 to
  // the recent end.
  translateSentences(400, 402);
  EXPECT_EQ(translator->cacheCount(), 400);
  EXPECT_TRUE(translator->cachedTranslation(key(QStringLiteral("Sentence 0."))).has_value());
  EXPECT_FALSE(translator->cachedTranslation(key(QStringLiteral("Sentence 1."))).has_value());
  EXPECT_FALSE(translator->cachedTranslation(key(QStringLiteral("Sentence 2."))).has_value());
  EXPECT_TRUE(translator->cachedTranslation(key(QStringLiteral("Sentence 401."))).has_value());
}

TEST_F(CloudSentenceCacheTest, FinishedSentencesStayWithTheirLinePastTheBound) {
  update(first, QStringLiteral("Kept one. Kept two. and the tail"));
  EXPECT_EQ(lastApplied(first), "T(Kept one.) T(Kept two.)");
  // 500 sentences exceed the capacity of 400, but on four lines, so the state of `first` is not
  // evicted and keeps its two finished sentences.
  translateSentences(0, 500);
  EXPECT_EQ(translator->cacheCount(), 400);
  EXPECT_EQ(translator->sentencePairs(first),
            (QList<Pair>{{"Kept one.", "T(Kept one.)"}, {"Kept two.", "T(Kept two.)"}}));

  const size_t asked = backend->calls().size();
  // The added full stop closes the tail. It was open before and never asked for at this tier, so
  // it is the single new request.
  auto final = finish(first, QStringLiteral("Kept one. Kept two. and the tail."));
  EXPECT_EQ(result(final), Outcome(QStringLiteral("T(Kept one.) T(Kept two.) T(and the tail.)")));
  EXPECT_EQ(backend->calls().size(), asked + 1) << "only the closed tail was asked for";
}

TEST_F(CloudSentenceCacheTest, AFinalLineOf500SentencesDoesNotFail) {
  backend->autoReply = nullptr;
  QStringList sentences;
  for (int i = 0; i < 500; ++i) sentences.append(QStringLiteral("Line %1.").arg(i));
  auto task = finish(first, sentences.join(u' '));
  // More sentences than the cache can hold, all in flight together. The final text must not depend
  // on finding them all in the cache afterwards.
  ASSERT_EQ(backend->pending().size(), 500u);
  backend->answerAll();
  const Outcome outcome = result(task);
  ASSERT_TRUE(outcome.has_value()) << outcome.error().logDescription().toStdString();
  QStringList expected;
  for (const QString& sentence : sentences) expected.append(translated(sentence));
  EXPECT_EQ(*outcome, expected.join(u' '));
}

TEST_F(CloudSentenceCacheTest, AFinalLineIsAssembledFromItsFlightsWhenTheCacheLetGo) {
  backend->autoReply = nullptr;
  auto task = finish(first, QStringLiteral("Mine one. Mine two."));
  backend->pendingFor(QStringLiteral("Mine one."))->succeed(QStringLiteral("M1"));
  // Newer lines push this one's state out, then fill the cache past its bound.
  backend->autoReply = [](const CloudTranslationRequest& r) -> std::optional<BackendOutcome> {
    return CloudTranslationResult{translated(r.text), std::nullopt};
  };
  // A new line for each sentence evicts the state of `first`, and 450 sentences exceed the cache.
  // Neither place can then still supply "M1", which the check on the next line confirms for the
  // cache.
  translateSentences(0, 450, true);
  EXPECT_FALSE(translator->cachedTranslation(key(QStringLiteral("Mine one."))).has_value());
  EXPECT_FALSE(task.isReady());
  backend->pendingFor(QStringLiteral("Mine two."))->succeed(QStringLiteral("M2"));
  // The waiting update keeps the answers of its own flights, so "M1" is still there when "M2"
  // arrives.
  EXPECT_EQ(result(task), Outcome(QStringLiteral("M1 M2")));
}

}  // namespace
}  // namespace orvane
